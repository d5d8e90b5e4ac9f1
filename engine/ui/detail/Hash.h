// FNV-style mixing of plain values into a change signature.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine::ui::detail {

// Continues from the value already in h, so one signature can cover many calls and the order of
// the bytes matters. Unsigned overflow in the multiplication wraps, as the mixing needs.
inline void HashBytes(unsigned long long& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

template <class T>
void HashOne(unsigned long long& h, const T& v) {
    // A const char* takes this branch too, so its text is hashed and not its address; it must not
    // be null.
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        std::string_view s(v);
        HashBytes(h, s.data(), s.size());
        // The closing zero byte marks where a string ends: without it "ab", "c" and "a", "bc"
        // would give the same signature.
        HashBytes(h, "\0", 1);
    } else {
        // Values are compared by their bytes, so 0.0f and -0.0f give different signatures although
        // they are equal.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        HashBytes(h, buf, sizeof(T));
    }
}

// The fold runs from left to right, so the same values in another order give another signature.
template <class... T>
void HashMix(unsigned long long& h, const T&... v) {
    (HashOne(h, v), ...);
}

}  // namespace engine::ui::detail
