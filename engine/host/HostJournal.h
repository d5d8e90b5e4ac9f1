// The host journal: one JSON object per line for every call that crosses
// the host boundary (game to host, host to game, SDK stand-ins), for tests
// and for people reading what the game asked the device. Closed, it drops
// entries. Thread-safe: SDK stand-ins and host callbacks write from any
// thread.
//
// Every line carries "seq" (1, 2, ... per open), "ms" (wall clock), "frame"
// and "kind"; the rest depends on the kind, e.g.
//   {"seq":3,"ms":...,"frame":0,"kind":"call","class":"cn.vesk.plugin.GamePlugin",
//    "method":"GetLanguage","args":[],"result":"en_US"}
// A failed call has "error" (the Java exception text) instead of "result".
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace engine::host {

class HostJournal {
public:
    // Starts a fresh journal at `path` (truncates). False when it cannot be
    // written; the journal then stays closed.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    static std::string Path();
    // Adds seq, ms and frame in front of `entry`'s members and appends it.
    static void Write(const nlohmann::ordered_json& entry);
};

}  // namespace engine::host
