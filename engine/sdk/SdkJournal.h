// How the SDK stand-ins write the host journal: a call the game made
// ({"kind":"sdk","sdk":name,"method":...,"args":[...]}, with "result" when
// it answers and "ignored" with the reason when the SDK drops it) and an
// answer the SDK gives ({"kind":"sdkCallback","sdk":name,"method":..., and
// the answer's fields}). Nothing is built while the journal is closed.
#pragma once
#include <nlohmann/json.hpp>

namespace engine::sdk::detail {

void JournalCall(const char* sdk, const char* method, nlohmann::ordered_json args,
                 const nlohmann::ordered_json* result = nullptr, const char* ignored = nullptr);
void JournalCallback(const char* sdk, const char* method, const nlohmann::ordered_json& fields);

}  // namespace engine::sdk::detail
