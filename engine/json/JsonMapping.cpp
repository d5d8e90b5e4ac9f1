/*
 * Holds the non-template helpers behind the JSON mapping: parsing with errors logged instead of
 * thrown, compact output, float formatting and the wording of integer errors.
 */
#include "engine/json/JsonMapping.h"

#include <charconv>

#include "engine/Log.h"

namespace engine::json::detail {

bool ParseText(std::string_view text, Json& out, std::string_view name) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::exception& e) {
        // parse_error, and out_of_range for numbers beyond a double (1e500).
        Log::Error(Concat(name, ": malformed JSON: ", e.what()));
        return false;
    }
}

std::string DumpCompact(const OrderedJson& j) {
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

double ShortestFloat(float value) {
    if (!std::isfinite(value)) return value;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    // Goes through the shortest text that reads back as the same float: 0.3f becomes "0.3" and
    // then the double 0.3, where a plain cast would give 0.30000001192092896.
    double out = value;
    std::from_chars(buf, written.ptr, out);
    return out;
}

bool IntegerProblem(const Json& j, const std::string& min, const std::string& max, JsonReader& reader) {
    const auto* d = j.get_ptr<const Json::number_float_t*>();
    // `d` is null unless the number is stored as a float. 2.5 truncates to 2 and is reported as a
    // fraction; 1e20 is whole, so it gets the range message.
    if (d && std::trunc(*d) != *d) return reader.Problem(Concat("expected integer, got ", j.dump()));
    return reader.Problem(Concat("expected integer from ", min, " to ", max, ", got ", j.dump()));
}

}  // namespace engine::json::detail
