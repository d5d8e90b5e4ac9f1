/*
 * Turns records into the lines of a record file and back: the JSON text is XORed with the key and
 * then written as Base64, and decoding takes the same two steps in reverse order. The XOR can
 * produce line feeds (';' ^ '1' is 0x0A), so Base64 has to come last to keep a record on one line.
 * Add fetches the key anew for each record and writes nothing without one.
 */
#include "game/config/JsonTextUtil.h"

#include <array>

#include "game/config/AppConfig.h"

namespace VeskGames::Utils {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// XOR undoes itself, so this one function both scrambles and unscrambles. The key must not be
// empty, since the index is taken modulo its length; EncryptNew and DecryptNew check that before
// they call.
std::string Scramble(std::string_view bytes, std::string_view key) {
    std::string out(bytes);
    for (size_t i = 0; i < out.size(); ++i) out[i] = char(uint8_t(out[i]) ^ uint8_t(key[i % key.size()]));
    return out;
}

std::string Base64(std::string_view in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and '=' fills up the
    // group: the single byte 0x4A gives the indices 18 and 32, hence "Sg==".
    if (i < in.size()) {
        uint32_t v = uint32_t(uint8_t(in[i])) << 16;
        if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> FromBase64(std::string_view in) {
    // Built once, on the first call; -1 marks the bytes outside the alphabet, '=' among them.
    static const std::array<int8_t, 256> value = [] {
        std::array<int8_t, 256> v{};
        v.fill(-1);
        for (int i = 0; i < 64; ++i) v[uint8_t(kAlphabet[i])] = int8_t(i);
        return v;
    }();
    if (in.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = in[i + j];
            // Padding is accepted only in the last group: in fourth place, or in third place when
            // the fourth is '=' too.
            if (c == '=' && last && j >= 2 && (j == 3 || in[i + 3] == '=')) {
                ++pad;
                v <<= 6;
                continue;
            }
            const int8_t d = value[uint8_t(c)];
            if (d < 0 || pad) return std::nullopt;
            v = v << 6 | uint32_t(d);
        }
        out += char(v >> 16);
        // Each '=' stands for one byte less: "Skw=" gives two bytes, "Sg==" one.
        if (pad < 2) out += char((v >> 8) & 0xff);
        if (pad < 1) out += char(v & 0xff);
    }
    return out;
}

}  // namespace

std::string JsonTextUtil::Key() {
    auto* config = BuildTools::Config::AppConfig::Instance();
    if (!config || config->PLAYER_DATA_ENCRYPT_KEY.empty()) {
        engine::Log::Error("JsonTextUtil: no record-file key (PLAYER_DATA_ENCRYPT_KEY of Configs/AppConfig)");
        return "";
    }
    return config->PLAYER_DATA_ENCRYPT_KEY;
}

std::string JsonTextUtil::EncryptNew(std::string_view content, std::string_view secretKey) {
    if (secretKey.empty()) return "";
    return Base64(Scramble(content, secretKey));
}

std::optional<std::string> JsonTextUtil::DecryptNew(std::string_view content, std::string_view secretKey) {
    if (secretKey.empty()) return std::nullopt;
    std::optional<std::string> bytes = FromBase64(content);
    if (!bytes) return std::nullopt;
    return Scramble(*bytes, secretKey);
}

void JsonTextUtil::Add(const std::string& textPath, const std::string& data) {
    if (textPath.empty() || data.empty()) return;
    const std::string key = Key();
    // EncryptNew gives "" for an empty key, so going on would add empty lines and log a success.
    if (key.empty()) return;
    // The record line, then the empty line that separates records; a kill
    // between the two costs only the separator.
    if (!engine::Files::AppendLine(textPath, EncryptNew(data, key)) || !engine::Files::AppendLine(textPath, ""))
        return;  // the file module logged why
    engine::Log::Info("===========Save data success. textPath:" + textPath);
}

void JsonTextUtil::DeleteText(const std::vector<std::string>& textPaths) {
    for (const std::string& path : textPaths)
        if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

}  // namespace VeskGames::Utils
