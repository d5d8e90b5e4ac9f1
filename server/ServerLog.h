#pragma once
// The server's stderr: its notes ("morvelith-server: ...") and the request
// log, one whole line per write whatever thread writes it. Device ids,
// referrers and client addresses never reach it.
#include <string>
#include <string_view>

namespace morvelith::server {

void LogLine(std::string_view line);  // the newline is added
void Say(std::string_view note);      // "morvelith-server: " + note
// Where the lines go: stderr, unless a program that runs the server's parts
// by the million (the fuzz targets) hands in a writer of its own; null
// restores stderr.
void SetLogWriter(void (*writer)(std::string_view line));
// At most `max` characters of outside text, unprintable ones as '?'.
std::string Printable(std::string_view s, size_t max);

}  // namespace morvelith::server
