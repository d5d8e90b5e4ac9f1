// A catalogue request ("/init/template"): which pages (`operateType` 1, 3 or
// 4) and the country index the amounts are in.
#pragma once

#include "game/net/CGBase.h"

class CGInitModel : public vesk::CGBase {
    VESK_REQUEST(CGInitModel, "CGInitModel")

public:
    CGInitModel(int operateType = 0, int language = 0) : operateType(operateType), language(language) {
        path = "/init/template";
    }

    int operateType = 0;
    int language = 0;

    ENGINE_JSON_FIELDS_DERIVED(CGInitModel, vesk::CGBase, operateType, language)
};
