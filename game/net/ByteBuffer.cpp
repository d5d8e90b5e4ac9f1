/*
 * Keeps bytes in a string whose size may exceed the logical length, because Flip, Clear and
 * Compact move only the counters. Readers are bounded by length_, so leftover bytes beyond it stay
 * out of Get and Data.
 */
#include "game/net/ByteBuffer.h"

#include <algorithm>
#include <cstring>

namespace VeskGames::Net {

ByteBuffer::ByteBuffer(size_t maxSize) { bytes_.reserve(maxSize); }

void ByteBuffer::Put(std::string_view data) { Put(data.data(), data.size()); }

void ByteBuffer::Put(const char* data, size_t length) {
    if (position_ + length > bytes_.size()) bytes_.resize(position_ + length);
    if (length) std::memcpy(bytes_.data() + position_, data, length);
    position_ += length;
    length_ = std::max(length_, position_);
}

void ByteBuffer::PutShort(int16_t value) {
    // Converted to unsigned so the shift works on the plain bit pattern: -2 is 0xFFFE and gives FF
    // FE.
    const auto u = static_cast<uint16_t>(value);
    const char two[2] = {char(u >> 8), char(u & 0xff)};
    Put(two, 2);
}

size_t ByteBuffer::Get(std::string& data) {
    const size_t n = std::min(data.size(), Remaining());
    if (n) std::memcpy(data.data(), bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void ByteBuffer::SetPosition(size_t position) {
    position_ = position;
    // Grows the storage but not length_; only a later Put extends that.
    if (position_ > bytes_.size()) bytes_.resize(position_);
}

void ByteBuffer::Flip() {
    length_ = position_;
    position_ = 0;
}

void ByteBuffer::Clear() {
    position_ = 0;
    length_ = 0;
}

void ByteBuffer::Compact() {
    const size_t left = Remaining();
    // Source and target can overlap, which memcpy does not allow.
    if (left) std::memmove(bytes_.data(), bytes_.data() + position_, left);
    length_ = left;
    position_ = left;
}

}  // namespace VeskGames::Net
