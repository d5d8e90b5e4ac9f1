// The per-build app configuration, the resource "Configs/AppConfig": SDK
// keys, the distribution channel, the configuration-server address per
// language, tracker event-name translations, the debug switch, and the
// build's secrets (the record-file key PLAYER_DATA_ENCRYPT_KEY, veskMd5Key).
// Members the build tooling alone reads are carried so the format is
// complete. Read once, on the first Instance(); null while the resource is
// missing or malformed (callers cope), and tried again at the next access.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonMapping.h"

namespace VeskGames::BuildTools::Config {

struct LocalizedConfig {
    std::string lang;       // "cn" or "en"
    std::string configURL;  // address pattern of the configuration document
    std::string logo;
    std::string iosLangName;
    std::string applicationName;
    std::string talkingDataKey;

    ENGINE_JSON_FIELDS(LocalizedConfig, lang, configURL, logo, iosLangName, applicationName, talkingDataKey)
};

struct IosInfoPlistEntry {
    std::string key;
    std::string value;

    ENGINE_JSON_FIELDS(IosInfoPlistEntry, key, value)
};

class AppConfig {
public:
    static constexpr const char* kResourcePath = "Configs/AppConfig";
    static constexpr const char* kChannelIdKey = "__CHANNEL_ID__";

    // Read at run time. Strings the file may leave null read as "".
    std::string applicationID;
    std::string version;
    std::string adLoadType;  // NONE, Percent, Composite or PercentEach
    std::string target;
    std::string adjustKey;  // empty: no Adjust, no attribution branch at start-up
    std::string channelID = "default";
    std::optional<std::vector<LocalizedConfig>> localizedConfigs;
    std::string appFlyersKey;
    std::string trackingIOKey;
    std::string thinkingdataKey;
    std::string thinkingdataAppcode;
    std::string thinkingdataUrl;
    std::string RangersAppLogId;
    std::vector<std::string> thinkingdatEvent;  // must be empty in the file
    std::string umengKey;
    bool trackingIOManualInit = true;
    std::vector<std::string> trackingIOEvent;   // pairs: game name, tracker name
    std::vector<std::string> adjustTrackEvent;  // pairs: game name, event token
    bool isPercentADChose = false;
    bool debug = false;
    // The key of the local record files: 10 decimal digits, set per build.
    std::string PLAYER_DATA_ENCRYPT_KEY;
    // The report server's base address, ending in "/" (the paths are
    // appended as they are: "//report/login"), and the error-report host
    // ("/MusicError" is appended); "" sends nothing. Both follow --server.
    std::string reportServerUrl;
    std::string errorReportUrl;
    // Which cash economy starts: "overseas" (the cash-out manager) or
    // "domestic" (the red-envelope manager). The game's --economy overrides it.
    std::string economy = "overseas";

    // Carried, read by the build tooling only.
    std::string fakeApplicationID;
    std::string applicationName;
    std::string buildNumber;
    std::vector<std::string> ads;
    std::vector<std::string> subAds;
    std::vector<std::string> libs;
    std::string showAdWhenAvailable;
    std::string downloadChannel = "default";
    std::string admobAppID;
    std::string facebookID;
    std::string haveFireBase;
    std::string talkingDataAdTrackingKey;
    std::string gdtActionKey;
    std::string gdtActionSecret;
    std::string appleAppID;
    std::string logo;
    std::string libraries;
    std::string needRemoveLib;
    std::string predefinedSymbols;
    std::string iosFrameworks;
    std::string wxAppId;
    std::string wxAppUrl;
    std::vector<IosInfoPlistEntry> iosInfoPlist;
    bool isRequestPermission = true;
    std::string gameCenterKey;
    bool isAddWeChatSDK = true;
    std::string isGooglePlay;
    std::string tqmMd5Key;
    std::string gtype;
    std::string userAgreementUrl;
    std::string privacyPolicyUrl;
    std::string veskMd5Key;  // 32 hexadecimal digits, set per build
    std::string podLib;

    // Derived by init(), not in the file.
    int adLoadTypeEnum = 0;  // an AdLoadType value: NONE 0, Percent 1, Composite 2, PercentEach 3
    std::map<std::string, std::string> trackingIOEventDict;
    std::map<std::string, std::string> thinkingdatEventDict;
    std::map<std::string, std::string> adjustTrackEventDict;

    // The ThinkingData names of the game's events (18 pairs), and the first
    // 15 of them, which the track server shares.
    static const std::vector<std::pair<std::string, std::string>>& ThinkingdatEventTable();
    static const std::map<std::string, std::string>& trackingIOEventDictShare();

    // The record, or null while the resource is missing or malformed.
    static AppConfig* Instance();
    // What a non-empty thinkingdatEvent does after its error line: quit
    // the application (Application::Quit with status 3). Tests replace it;
    // an empty function restores the default.
    static void SetQuitHook(std::function<void()> hook);
    // Tests read the record from another resource; "" restores kResourcePath.
    static void SetResourcePath(std::string path);
    // The game's --server (scheme, host and port): the report and
    // error-report addresses keep their paths and take this origin; ""
    // keeps them as the file has them.
    static void SetServerBase(std::string base);
    // `url` with its scheme, host and port replaced by `base`; `url` itself
    // when `base` is empty or `url` has no origin.
    static std::string WithServer(const std::string& url, const std::string& base);

    // Runs the derivations and early checks, in the order the format fixes.
    void init();

    // The channel id of this installation: the first one ever seen stays.
    std::string GetChannelID();
    // The entry for `langName`, else the first one; none when the list is
    // absent or empty.
    const LocalizedConfig* GetLocalizedConfig(const std::string& langName) const;
    const LocalizedConfig* GetLocalizedConfig() const { return GetLocalizedConfig(lang()); }
    // "cn" when the device language is Chinese (any form), else "en".
    static std::string lang();

    // Tracker event names; none: the event is not sent to that tracker.
    std::optional<std::string> GetThinkingdatEvent(const std::string& eventName) const;
    std::optional<std::string> GetAdjustTrackEvent(const std::string& eventName) const;
    std::optional<std::string> GetTrackingIOEvent(const std::string& eventName) const;

    ENGINE_JSON_FIELDS(AppConfig, applicationID, version, adLoadType, target, adjustKey, channelID, localizedConfigs,
                       appFlyersKey, trackingIOKey, thinkingdataKey, thinkingdataAppcode, thinkingdataUrl,
                       RangersAppLogId, thinkingdatEvent, umengKey, trackingIOManualInit, trackingIOEvent,
                       adjustTrackEvent, isPercentADChose, debug, PLAYER_DATA_ENCRYPT_KEY, reportServerUrl, errorReportUrl,
                       economy, fakeApplicationID,
                       applicationName, buildNumber, ads, subAds, libs, showAdWhenAvailable, downloadChannel,
                       admobAppID, facebookID, haveFireBase, talkingDataAdTrackingKey, gdtActionKey, gdtActionSecret,
                       appleAppID, logo, libraries, needRemoveLib, predefinedSymbols, iosFrameworks, wxAppId, wxAppUrl,
                       iosInfoPlist, isRequestPermission, gameCenterKey, isAddWeChatSDK, isGooglePlay, tqmMd5Key,
                       gtype, userAgreementUrl, privacyPolicyUrl, veskMd5Key, podLib)
};

}  // namespace VeskGames::BuildTools::Config
