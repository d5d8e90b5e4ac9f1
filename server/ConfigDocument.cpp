/*
 * Answers two questions from the game configuration: what to send the game, and how often its
 * level-pass requests may come at the soonest. Both read the file through ReadDocument, which
 * reports failure as a discarded value instead of throwing. The address rewrite touches only the
 * copy in memory, never the file.
 */
#include "server/ConfigDocument.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace morvelith::server {

ConfigDocument::ConfigDocument(std::string path, std::string baseUrl)
    : path_(std::move(path)), baseUrl_(std::move(baseUrl)) {}

namespace {

nlohmann::ordered_json ReadDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened gives the same discarded value as text that does not parse, so
    // callers test once for both.
    if (!in) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return nlohmann::ordered_json::parse(text.str(), nullptr, false);
}

}  // namespace

std::optional<int64_t> ConfigDocument::SmallestPopRedPacket(const std::string& path) {
    constexpr int64_t kGameDefault = 10;
    auto doc = ReadDocument(path);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto configs = doc.find("configs");
    if (configs == doc.end() || !configs->is_array() || configs->empty()) return kGameDefault;
    std::optional<int64_t> smallest;
    for (const auto& variant : *configs) {
        auto it = variant.is_object() ? variant.find("popRedPacket") : variant.end();
        // A negative or non-integer value also counts as the default: variants with 30, -1 and 20
        // give 30, 10 and 20, so the result is 10.
        int64_t v = it != variant.end() && it->is_number_integer() && it->get<int64_t>() >= 0 ? it->get<int64_t>()
                                                                                              : kGameDefault;
        smallest = smallest ? std::min(*smallest, v) : v;
    }
    return smallest;
}

ConfigReply ConfigDocument::Serve() const {
    auto doc = ReadDocument(path_);
    if (doc.is_discarded() || !doc.is_object())
        return {500, "configuration unreadable", path_ + ": not a readable JSON object"};
    auto configs = doc.find("configs");
    if (configs != doc.end() && configs->is_array())
        for (auto& variant : *configs) {
            if (!variant.is_object()) continue;
            auto red = variant.find("redPacketConfig");
            // The braces store an array holding one string, not a plain string.
            if (red != variant.end() && red->is_object()) (*red)["redPacketServerUrl"] = {baseUrl_};
        }
    return {200, doc.dump(2), "ok"};
}

}  // namespace morvelith::server
