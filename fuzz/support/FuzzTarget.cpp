/*
 * Holds the name-to-entry table that targets register in and the replay searches, and aborts on a
 * reported failure.
 */
#include "fuzz/support/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace fuzz {

namespace {
std::map<std::string, Entry, std::less<>>& Table() {
    // Built on first use, so registration works whatever the order of static initializers.
    static auto* t = new std::map<std::string, Entry, std::less<>>();
    return *t;
}
}  // namespace

bool Register(std::string_view name, Entry entry) {
    Table()[std::string(name)] = entry;
    return true;
}

Entry Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void Fail(std::string_view what) {
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "fuzz: %.*s\n", int(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
