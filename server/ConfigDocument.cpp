/*
 * Serve parses the file, replaces one address in the elements of `configs` and returns the result,
 * leaving the file itself unchanged. Both paths accepted by Matches get the same document.
 */
#include "server/ConfigDocument.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace morvelith::server {

ConfigDocument::ConfigDocument(std::string path, std::string baseUrl)
    : path_(std::move(path)), baseUrl_(std::move(baseUrl)) {}

bool ConfigDocument::Matches(const std::string& path) {
    return path == "/config/en/GameConfig.json" || path == "/config/cn/GameConfig.json";
}

ConfigReply ConfigDocument::Serve() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON gives a discarded value, answered with 500 below;
    // ordered_json keeps the file's key order.
    auto doc = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object())
        return {500, "configuration unreadable", path_ + ": not a readable JSON object"};
    auto configs = doc.find("configs");
    if (configs != doc.end() && configs->is_array())
        for (auto& variant : *configs) {
            if (!variant.is_object()) continue;
            auto red = variant.find("redPacketConfig");
            // The braces make a one-element array, and the key is added if absent.
            if (red != variant.end() && red->is_object()) (*red)["redPacketServerUrl"] = {baseUrl_};
        }
    return {200, doc.dump(2), "ok"};
}

}  // namespace morvelith::server
