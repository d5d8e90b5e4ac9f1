// Field splitting of the text tables. A line is cut the way the pattern
//   (((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?)
// matches it repeatedly (explicit capture, the value of x per match):
//   - at a comma (or a stray CR/LF) an empty field; a comma is consumed
//   - "..." a quoted run: quotes removed, a doubled quote stays doubled,
//     commas inside are kept; it needs at least one character inside
//   - otherwise a run up to the next comma
// A trailing comma gives no trailing empty field (nothing matches at the
// end), and "" on its own is a plain two-character field.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace i18n {

std::vector<std::string> SplitFields(std::string_view line);

// Lines of a table: split at LF, one trailing CR removed, empty lines
// skipped; a leading UTF-8 byte order mark is dropped.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace i18n
