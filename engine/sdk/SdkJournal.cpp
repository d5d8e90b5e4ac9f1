/*
 * Builds one JSON object per SDK call or answer and hands it to the host journal, with the keys in
 * the order they are set.
 */
#include "engine/sdk/SdkJournal.h"

#include "engine/host/HostJournal.h"

namespace engine::sdk::detail {

void JournalCall(const char* sdk, const char* method, nlohmann::ordered_json args,
                 const nlohmann::ordered_json* result, const char* ignored) {
    if (!host::HostJournal::IsOpen()) return;
    nlohmann::ordered_json e;
    e["kind"] = "sdk";
    e["sdk"] = sdk;
    e["method"] = method;
    e["args"] = std::move(args);
    // A null pointer leaves the key out, which differs from a result that is JSON null.
    if (result) e["result"] = *result;
    if (ignored) e["ignored"] = ignored;
    host::HostJournal::Write(e);
}

void JournalCallback(const char* sdk, const char* method, const nlohmann::ordered_json& fields) {
    if (!host::HostJournal::IsOpen()) return;
    nlohmann::ordered_json e;
    e["kind"] = "sdkCallback";
    e["sdk"] = sdk;
    e["method"] = method;
    // Copied after the fixed keys, so a field named "kind" would replace the one above.
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    host::HostJournal::Write(e);
}

}  // namespace engine::sdk::detail
