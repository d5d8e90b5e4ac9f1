#pragma once
// The server's one route table: every path it answers, with the schema of
// its request and reply and its handler.
#include <span>
#include <string>
#include <string_view>

#include "server/routes/Route.h"

namespace morvelith::server {

std::span<const Route> Routes();
// The route of a method and a path as the client sent it (any number of
// leading slashes, a query), or null.
const Route* FindRoute(std::string_view method, std::string_view target);
// The path part of a target with one leading slash: "//b/shop?x=1" -> "/b/shop".
std::string RoutePath(std::string_view target);

}  // namespace morvelith::server
