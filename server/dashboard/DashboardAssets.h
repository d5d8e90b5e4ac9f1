#pragma once
// The dashboard's page, style and script (server/dashboard/), built into
// the server by Embed.cmake, so it serves them from wherever it runs.
#include <span>
#include <string_view>

namespace morvelith::server::dashboard {

struct Asset {
    std::string_view name;         // "index.html", "dashboard.js"
    std::string_view contentType;
    std::string_view body;
};

std::span<const Asset> Assets();

}  // namespace morvelith::server::dashboard
