// One fuzz target per input kind: fuzz/targets/<name>.cpp holds
//
//   MORVELITH_FUZZ_TARGET(name) { ...feed data[0..size) to the game's own entry point...; return 0; }
//
// Built with clang and libFuzzer (the fuzz preset) it is that program's
// LLVMFuzzerTestOneInput; built into the test build's replay program it is
// registered by name, and fuzz/support/ReplayMain.cpp runs it over corpus
// files. A fault found is a sanitizer report or a Fail(), which aborts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

// The replay program's table of targets.
bool Register(std::string_view name, Entry entry);
Entry Find(std::string_view name);

// A wrong result or a broken promise of the code under test: printed, then
// abort(), which libFuzzer and the replay both report as a crash.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz

#ifdef MORVELITH_LIBFUZZER
#define MORVELITH_FUZZ_ENTRY(name)                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {       \
        return MorvelithFuzz_##name(data, size);                                    \
    }
#else
#define MORVELITH_FUZZ_ENTRY(name) \
    [[maybe_unused]] static const bool morvelith_fuzz_registered_##name = ::fuzz::Register(#name, &MorvelithFuzz_##name);
#endif

#define MORVELITH_FUZZ_TARGET(name)                                   \
    static int MorvelithFuzz_##name(const uint8_t* data, size_t size); \
    MORVELITH_FUZZ_ENTRY(name)                                        \
    static int MorvelithFuzz_##name(const uint8_t* data, size_t size)
