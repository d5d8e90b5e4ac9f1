// The device the desktop host pretends to be, read from a JSON file with
// members of these names. Absent members keep the values below; identifiers
// absent from a given file stay empty (a device without them). The default
// profile the host writes on first start has every identifier generated.
#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/json/JsonMapping.h"
#include "engine/sdk/MaxSdkSettings.h"

namespace engine::host::desktop {

struct DeviceProfile {
    // Language tag answered by GetLanguage ("pt_BR"); null: the desktop locale.
    std::optional<std::string> language;
    std::string androidId;  // empty: the device has none
    // Null: the phone permission is missing, so reading it fails.
    std::optional<std::string> imei;
    std::string oaid;
    std::string userAgent =
        "Mozilla/5.0 (Linux; Android 13; Desktop Build/TQ3A.230901.001; wv) AppleWebKit/537.36 (KHTML, like "
        "Gecko) Version/4.0 Chrome/120.0.6099.230 Mobile Safari/537.36";
    std::string location;  // position text, "" when unknown
    // Manifest meta-data ("VKChannelID", "VKShow"); absent keys read as "".
    std::map<std::string, std::string> metaData;
    float screenDensity = 3.0f;  // screen pixels per density-independent pixel
    std::string deviceModel = "Desktop";
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string deviceUniqueIdentifier;
    std::string advertisingId;  // what the attribution SDK answers
    std::string attributionNetwork = "Organic";
    std::string installReferrer;
    float installReferrerDelay = 0.0f;  // seconds before the referrer answer
    // The web view overlay may also open the page in the desktop browser.
    bool webViewOpensBrowser = false;
    // The ad SDK's fills, errors, latency and countdown (MaxSdkSettings).
    sdk::MaxSdkSettings ads;
    // What the extra-parameter plugin's getAHParams answers (a JSON object
    // as text, or anything else a broken plugin might give).
    std::string ahParams = "{}";

    ENGINE_JSON_FIELDS(DeviceProfile, language, androidId, imei, oaid, userAgent, location, metaData, screenDensity,
                       deviceModel, operatingSystem, deviceUniqueIdentifier, advertisingId, attributionNetwork,
                       installReferrer, installReferrerDelay, webViewOpensBrowser, ads, ahParams)

    // A profile with fresh identifiers (the default device of this install).
    static DeviceProfile Generated();
};

}  // namespace engine::host::desktop
