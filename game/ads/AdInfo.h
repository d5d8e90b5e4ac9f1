// The price record of an ad that was just watched; adapters pass it with a
// close and may pass none.
#pragma once

#include <string>

namespace VeskGames::ad {

struct AdInfo {
    double ecpm = 0;
    double price = 0;
    std::string ad_source_id;
};

}  // namespace VeskGames::ad
