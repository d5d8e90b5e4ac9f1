/*
 * Turns a std::type_info into readable text: both public functions demangle the name first, then
 * either cut it to the bare class name or swap "::" for dots.
 */
#include "game/frame/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace frame {

namespace {
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangle falls back to the raw name; the text is copied before its malloc'd buffer
    // is freed.
    std::string out = status == 0 && text ? text : type.name();
    std::free(text);
    return out;
}
}  // namespace

std::string ShortTypeName(const std::type_info& type) {
    std::string name = Demangled(type);
    // Template arguments are not part of the class name.
    if (size_t angle = name.find('<'); angle != std::string::npos) name.resize(angle);
    // Must follow the template cut, since arguments can hold "::" too: "a::B<c::D>" becomes
    // "a::B", then "B".
    if (size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::string FullTypeName(const std::type_info& type) {
    std::string name = Demangled(type);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace frame
