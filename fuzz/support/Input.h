// Reading a fuzz input: numbers and choices from its first bytes, texts cut
// at a separator, so the seeds stay readable files the mutator can still
// shape byte by byte. Past the end every read gives 0 or "".
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : text_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return at_ >= text_.size(); }
    uint8_t Byte() { return empty() ? 0 : static_cast<uint8_t>(text_[at_++]); }
    // A choice among `count` (0 when count is 0).
    size_t Pick(size_t count) { return count ? Byte() % count : 0; }
    // The text up to the next `separator` (consumed), or the rest.
    std::string_view Until(char separator) {
        const size_t end = std::min(text_.find(separator, at_), text_.size());
        std::string_view part = text_.substr(std::min(at_, text_.size()), end - std::min(at_, text_.size()));
        at_ = end + 1;
        return part;
    }
    std::string_view Rest() {
        std::string_view part = empty() ? std::string_view() : text_.substr(at_);
        at_ = text_.size();
        return part;
    }

    // The input cut at `separator` (empty parts kept).
    static std::vector<std::string_view> Split(std::string_view text, char separator) {
        std::vector<std::string_view> parts;
        size_t from = 0;
        for (;;) {
            const size_t end = text.find(separator, from);
            parts.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
            if (end == std::string_view::npos) return parts;
            from = end + 1;
        }
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace fuzz
