// A country: its index, whether its currency shows without decimals
// (parities 1), code and currency symbol.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

struct CountryModel {
    int id = 0;
    int parities = 0;
    std::string countryCode;
    std::string currencySymbol;

    ENGINE_JSON_FIELDS(CountryModel, id, parities, countryCode, currencySymbol)
};
