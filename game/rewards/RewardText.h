// Texts of the reward windows of both economies: the reward table's keys,
// "{0}" arguments, the toast, money and typed form fields. Numbers are
// formatted and parsed in the "C" locale whatever the device's is.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace rewards {

// The reward table's text of `key` (its "\n" as line breaks).
std::string Text(const std::string& key);
// `key`'s text with "{0}", "{1}", ... replaced by `args`.
std::string Text(const std::string& key, const std::vector<std::string>& args);
// The one-line toast; texts from the server show as they are. Logged as
// "tip: " + text.
void ShowTip(const std::string& text);

// "0" (whole units, `parities`) or "0.00". Halves round away from zero.
std::string Money(double value, bool parities);
std::string Whole(double value);
// The shortest decimal form that reads back as `value` ("1.5", "100",
// "0.3"); not a number reads "0".
std::string Shortest(double value);
// Characters of UTF-8 text, and its first `max` characters.
size_t CharCount(const std::string& text);
std::string CutChars(const std::string& text, size_t max);

// A form field as the player typed it: trimmed; at most `maxChars`
// characters (a payee field's kMaxInputChars) and no control characters,
// else refused.
constexpr size_t kMaxInputChars = 64;
enum class Input { Empty, Ok, Refused };
Input CleanInput(const std::string& typed, std::string& out, size_t maxChars = kMaxInputChars);

}  // namespace rewards
