// Local record files (the report tracker's unsent event batches): one JSON
// record per line, each scrambled with the build's key and written as
// Base64, followed by an empty line. The key is PLAYER_DATA_ENCRYPT_KEY of
// the app configuration; without one nothing is written or read.
//
// Appends go through the engine's file module, so a killed process leaves
// at most a cut last line, which reading leaves out. A line that does not
// decode (damaged, or written with another key) is skipped with a log line;
// the rest of the file is still read.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/files/Files.h"
#include "engine/json/JsonMapping.h"

namespace VeskGames::Utils {

class JsonTextUtil {
public:
    // Appends one record (a JSON text); nothing for an empty path or record.
    static void Add(const std::string& textPath, const std::string& data);
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Add(const std::string& textPath, const T& data) {
        Add(textPath, engine::json::Serialize(data));
    }

    // The whole file as one record; none when it is missing or unreadable.
    template <class T>
    static std::optional<T> ReadText(const std::string& textPath) {
        std::string text;
        if (engine::Files::ReadAll(textPath, text) != engine::FileRead::Ok) return std::nullopt;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return Decode<T>(text, textPath, 0);
    }
    template <class T>
    static std::optional<T> ReadTextData(const std::string& textPath) {
        return ReadText<T>(textPath);
    }

    // Every record in file order; none when the file is missing.
    template <class T>
    static std::optional<std::vector<T>> ReadTextToArray(const std::string& textPath) {
        std::vector<std::string> lines;
        if (engine::Files::ReadLines(textPath, lines) != engine::FileRead::Ok) return std::nullopt;
        std::vector<T> out;
        out.reserve(lines.size() / 2 + 1);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            if (auto record = Decode<T>(lines[i], textPath, i + 1)) out.push_back(std::move(*record));
        }
        return out;
    }
    template <class T>
    static std::optional<std::vector<T>> ReadTextDataArray(const std::string& textPath) {
        return ReadTextToArray<T>(textPath);
    }

    static bool IsHas(const std::string& textPath) { return engine::Files::Exists(textPath); }
    static void DeleteText(const std::vector<std::string>& textPaths);

    // Scrambles the UTF-8 bytes with `secretKey` (byte i XOR the low 8 bits
    // of key[i mod length]) and gives the Base64 text; "" for an empty key.
    static std::string EncryptNew(std::string_view content, std::string_view secretKey);
    // The reverse; none for an empty key or text that is not Base64.
    static std::optional<std::string> DecryptNew(std::string_view content, std::string_view secretKey);

    // The build's key, "" (logged) when the app configuration has none.
    static std::string Key();

private:
    // `line` 0: the whole file.
    template <class T>
    static std::optional<T> Decode(const std::string& text, const std::string& textPath, size_t line) {
        const std::string key = Key();
        if (key.empty()) return std::nullopt;
        std::optional<std::string> json = DecryptNew(text, key);
        T record{};
        if (json && engine::json::Parse(*json, record, textPath)) return record;
        engine::Log::Warning(line ? engine::Concat(textPath, ": line ", line, " does not decode; skipped")
                                  : engine::Concat(textPath, ": the record does not decode"));
        return std::nullopt;
    }
};

}  // namespace VeskGames::Utils
