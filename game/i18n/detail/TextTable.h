// Loading and look-up rules shared by the two text tables: one map per
// column (key -> text), the "String not found!" answer for absent keys, the
// line-break and "*" replacements of the plain look-up and the XXX / YYY
// placeholders of the formatting look-ups.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace i18n {

using TextMap = std::unordered_map<std::string, std::string>;

inline constexpr const char* kStringNotFound = "String not found!";

// One column to load: field `field` of every row goes into `*into`.
struct Column {
    size_t field;
    TextMap* into;
};

// Adds key -> field for each column over every row, the header row
// included. A row without one of the fields, or a key seen before, is
// logged with its key and loading stops there; the rows before it stay.
// Returns false when it stopped early.
bool LoadRows(const std::vector<std::string_view>& lines, const std::string& tableName,
              const std::vector<Column>& columns);

// The table's text resource; a missing one is an error line and nullopt.
std::optional<std::string> ReadTable(const std::string& tableName);

// Every non-overlapping `from`, left to right, replaced by `to` (the
// replacement is not searched again); an empty `from` changes nothing.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

// The plain look-up: the stored text with "\n" (backslash, n) turned into a
// line break, stored back under the key, and returned with every "*" as
// "email".
std::string LookUp(TextMap& map, const std::string& key);
// The formatting look-ups: the stored text as it is, every "XXX" replaced,
// then every "YYY".
std::string LookUp(const TextMap& map, const std::string& key, const std::string& xxx);
std::string LookUp(const TextMap& map, const std::string& key, const std::string& xxx, const std::string& yyy);

// Upper case for the scripts the tables use (Latin with its accents,
// Vietnamese, Greek, Cyrillic); other characters stay as they are.
std::string ToUpperText(std::string_view utf8);

}  // namespace i18n
