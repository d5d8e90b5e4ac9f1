// Random version-4 UUIDs for identifiers that must differ between installs
// (install id, generated device ids). They come from the OS entropy source,
// not from the seeded game random, so a fixed --seed neither repeats them
// across installs nor shifts the game's random sequence.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine::host {

class Guid {
public:
    static Guid NewGuid();
    // 8-4-4-4-12 lower-case hexadecimal ("3f2c...-....").
    std::string ToString() const;
    // 32 lower-case hexadecimal digits without separators.
    std::string ToHex() const;

    std::array<uint8_t, 16> bytes{};
};

}  // namespace engine::host
