/*
 * Encodes a frame as a PNG held in memory, and can write it to a file. Pixels are first turned
 * into rows of RGB differences, so flat areas become runs of zeros; a greedy pass then replaces
 * repeats with matches and emits the rest as literals through the bit writer. The compressed
 * stream closes with a checksum of the uncompressed rows, and each PNG chunk gets its own CRC.
 */
#include "engine/render/detail/PngWriter.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace engine::render::detail {

namespace {

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> t = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    return t;
}

// Returns the running value without the final inversion, which Chunk applies.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    const auto& t = CrcTable();
    for (size_t i = 0; i < n; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c;
}

uint32_t Adler(const uint8_t* p, size_t n) {
    uint32_t a = 1, b = 0;
    while (n > 0) {
        size_t k = n < 5552 ? n : 5552;  // no overflow before the modulo
        n -= k;
        while (k--) {
            a += *p++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

// Between calls fewer than 8 bits wait in acc_, so a Put of up to 32 bits fits easily. Bits above
// count must be zero, or they would mix with the next value.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t bits, int count) {  // least significant bit first
        acc_ |= uint64_t(bits) << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(uint8_t(acc_));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void Code(uint32_t code, int len) {
        uint32_t r = 0;
        for (int i = 0; i < len; ++i) r |= ((code >> i) & 1u) << (len - 1 - i);
        Put(r, len);
    }
    // Pads the last byte with zero bits. The checksum after the deflate data has to start on a
    // byte boundary.
    void Flush() {
        if (used_ > 0) out_.push_back(uint8_t(acc_));
        acc_ = 0;
        used_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of each symbol, bit-reversed for the stream.
struct FixedCode {
    uint16_t bits;
    uint8_t len;
};
// Symbol 0 has the 8-bit code 0x30, 00110000, and is stored reversed as 00001100, so that Put,
// which sends the lowest bit first, emits it in the right order.
const std::array<FixedCode, 288>& LiteralCodes() {
    static const std::array<FixedCode, 288> t = [] {
        std::array<FixedCode, 288> table{};
        for (int v = 0; v < 288; ++v) {
            uint32_t code;
            int len;
            if (v < 144) code = 0x30 + uint32_t(v), len = 8;
            else if (v < 256) code = 0x190 + uint32_t(v - 144), len = 9;
            else if (v < 280) code = uint32_t(v - 256), len = 7;
            else code = 0xC0 + uint32_t(v - 280), len = 8;
            uint32_t r = 0;
            for (int i = 0; i < len; ++i) r |= ((code >> i) & 1u) << (len - 1 - i);
            table[size_t(v)] = {uint16_t(r), uint8_t(len)};
        }
        return table;
    }();
    return t;
}

void Literal(BitWriter& w, int v) {
    const FixedCode& c = LiteralCodes()[size_t(v)];
    w.Put(c.bits, c.len);
}

const int kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs len from 3 to 258. Length 20 finds base 19 at index 12, so symbol 269 goes out with 2
// extra bits holding 1. Distance 5761, one row of a 1920-pixel image, finds base 4097 at index 24,
// with 11 extra bits holding 1664.
void Match(BitWriter& w, int len, int dist) {
    int li = 28;
    while (kLenBase[li] > len) --li;
    Literal(w, 257 + li);
    if (kLenExtra[li]) w.Put(uint32_t(len - kLenBase[li]), kLenExtra[li]);
    int di = 29;
    while (kDistBase[di] > dist) --di;
    // Distance codes are plain 5-bit numbers, but still Huffman codes, so they go through Code;
    // the extra bits are ordinary values and go through Put.
    w.Code(uint32_t(di), 5);
    if (kDistExtra[di]) w.Put(uint32_t(dist - kDistBase[di]), kDistExtra[di]);
}

void Chunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t n) {
    auto be32 = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(uint8_t(v >> s));
    };
    be32(uint32_t(n));
    // The CRC covers the type and the data but not the length, so its start is noted after the
    // length is written.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data, data + n);
    be32(Crc(png.data() + start, png.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint32_t* argb, int width, int height, int pitch) {
    // Filtered scanlines: filter byte 1 (Sub), then RGB differences.
    const size_t stride = 1 + size_t(width) * 3;
    std::vector<uint8_t> raw(stride * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(argb) + size_t(y) * size_t(pitch));
        uint8_t* o = &raw[size_t(y) * stride];
        *o++ = 1;
        // Starting each row from zero stores its first pixel unchanged, as the Sub filter expects.
        uint32_t prev = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // The difference wraps modulo 256, and the cast drops the higher channels: 0x10 after
            // 0x20 gives 0xF0, which the decoder adds back to 0x10.
            o[0] = uint8_t((p >> 16) - (prev >> 16));
            o[1] = uint8_t((p >> 8) - (prev >> 8));
            o[2] = uint8_t(p - prev);
            o += 3;
            prev = p;
        }
    }

    std::vector<uint8_t> z{0x78, 0x01};
    z.reserve(raw.size() / 4 + 64);
    BitWriter w(z);
    w.Put(1, 1);  // one final block
    w.Put(1, 2);  // fixed Huffman codes
    const size_t n = raw.size();
    size_t i = 0;
    // Counts how many bytes from i equal those dist earlier. The match may run past i into bytes
    // it produces itself, so distance 1 repeats a single byte up to 258 times. Positions without
    // dist bytes before them get 0, which keeps the first row from looking above itself.
    auto run = [&](size_t dist) {
        if (i < dist) return size_t(0);
        size_t len = 0;
        while (len < 258 && i + len < n && raw[i + len] == raw[i + len - dist]) ++len;
        return len;
    };
    while (i < n) {
        size_t a = run(1), b = run(stride);
        // A tie goes to distance 1, whose code needs no extra bits.
        size_t len = a >= b ? a : b;
        if (len >= 3) {
            Match(w, int(len), int(a >= b ? 1 : stride));
            i += len;
        } else {
            Literal(w, raw[i++]);
        }
    }
    // Symbol 256 ends the block.
    Literal(w, 256);
    w.Flush();
    uint32_t ad = Adler(raw.data(), raw.size());
    for (int s = 24; s >= 0; s -= 8) z.push_back(uint8_t(ad >> s));

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // After the big-endian sizes: 8 bits per channel, colour type 2 (RGB), then the standard
    // compression and filter methods and no interlacing.
    uint8_t ihdr[13] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                        uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height),
                        8, 2, 0, 0, 0};
    Chunk(png, "IHDR", ihdr, sizeof ihdr);
    Chunk(png, "IDAT", z.data(), z.size());
    Chunk(png, "IEND", nullptr, 0);
    return png;
}

bool WritePng(const std::string& path, const uint32_t* argb, int width, int height, int pitch) {
    std::vector<uint8_t> png = EncodePng(argb, width, height, pitch);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace engine::render::detail
