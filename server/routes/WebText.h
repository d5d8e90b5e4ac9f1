#pragma once
// Text as it comes over the wire, for the routes that read more than a JSON
// body: a query string taken apart, and UTF-8 checked or made valid (what
// the store keeps must be valid UTF-8 without NUL, which PostgreSQL's text
// refuses).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvelith::server {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// What follows the "?" of a request target ("" without one).
std::string_view QueryOf(std::string_view target);
// "a=1&b=x%20y+z" -> {a, 1}, {b, "x y z"}, in order; a name without "="
// has the value "". Empty when a %XX is broken or a name or value is not
// UTF-8 or holds a NUL.
std::optional<QueryPairs> ParseQuery(std::string_view query);
// The value of the first pair named `name`, "" without one.
std::string QueryValue(const QueryPairs& pairs, std::string_view name);

bool IsUtf8(std::string_view text);
// Bytes that are not UTF-8, and NUL, become U+FFFD.
std::string ToValidUtf8(std::string_view text);

}  // namespace morvelith::server
