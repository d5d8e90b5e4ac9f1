/*
 * Fills 16 bytes from one process-wide generator, seeded once from std::random_device, then stamps
 * the version and variant bits over them; the text forms only format those bytes.
 */
#include "engine/host/Guid.h"

#include <mutex>
#include <random>

namespace engine::host {

namespace {
std::string Hex(const uint8_t* p, int n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}
}  // namespace

Guid Guid::NewGuid() {
    // The generator changes state on each draw and is not thread-safe, so both draws happen under
    // the lock.
    static std::mutex mutex;
    static std::mt19937_64 gen = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    Guid g;
    {
        std::lock_guard lock(mutex);
        uint64_t a = gen(), b = gen();
        for (int i = 0; i < 8; ++i) {
            // Lowest byte first: a's low 8 bits go to byte 0 and its top 8 to byte 7.
            g.bytes[size_t(i)] = uint8_t(a >> (8 * i));
            g.bytes[size_t(8 + i)] = uint8_t(b >> (8 * i));
        }
    }
    // Only the high half changes: 0xab becomes 0x4b.
    g.bytes[6] = uint8_t((g.bytes[6] & 0x0f) | 0x40);  // version 4
    g.bytes[8] = uint8_t((g.bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return g;
}

std::string Guid::ToString() const {
    const uint8_t* p = bytes.data();
    return Hex(p, 4) + "-" + Hex(p + 4, 2) + "-" + Hex(p + 6, 2) + "-" + Hex(p + 8, 2) + "-" + Hex(p + 10, 6);
}

std::string Guid::ToHex() const { return Hex(bytes.data(), 16); }

}  // namespace engine::host
