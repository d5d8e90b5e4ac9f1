// A growable byte stream with one read/write position (the error-report
// upload assembles its body in one). Put writes at the position, growing the
// length as needed; Get reads from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace VeskGames::Net {

class ByteBuffer {
public:
    explicit ByteBuffer(size_t maxSize = 0);

    void Put(std::string_view data);
    void Put(const char* data, size_t length);
    // Two bytes, high byte first.
    void PutShort(int16_t value);
    // Reads up to data.size() bytes into `data` (fewer at the end, the rest
    // of `data` left as it was); returns how many.
    size_t Get(std::string& data);

    void SetPosition(size_t position);
    size_t Position() const { return position_; }
    size_t Length() const { return length_; }
    size_t Remaining() const { return length_ > position_ ? length_ - position_ : 0; }
    bool HasRemaining() const { return Remaining() > 0; }
    // Ready to read what was written: length = position, position = 0.
    void Flip();
    // Empty: position and length 0.
    void Clear();
    // Keeps the unread bytes at the start; the position follows them.
    void Compact();

    std::string_view Data() const { return std::string_view(bytes_).substr(0, length_); }

private:
    std::string bytes_;
    size_t position_ = 0;
    size_t length_ = 0;
};

}  // namespace VeskGames::Net
