/*
 * Cuts a comma-separated id list in one forward scan and keeps empty pieces: "a,,b" gives "a", "",
 * "b", and "a," ends with an empty id.
 */
#include "game/config/AdConfig.h"

namespace VeskGames::Config {

std::vector<std::string> AdConfig::SplitIds(const std::string& ids) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = ids.find(',', start);
        out.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

}  // namespace VeskGames::Config
