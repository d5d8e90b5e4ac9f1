// Loads a configuration document of variants of T: from the remote address
// first, falling back to the stored copy, then retrying the remote one
// until it arrives. Listeners hear of the first document (stored or
// remote) once, and of the remote one once.
//
//   ConfigManager<GameConfig>::Instance()->Init(this, pattern, onLoaded, onFailed, nullptr, onRemote);
//   int seconds = ConfigManager<GameConfig>::Instance()->GetConfig()->popRedPacket;
//
// The remote address is a pattern: {0} the app version, {1} the time in
// epoch milliseconds. With no address (none configured, or the network
// switched off) only the stored copy is used.
//
// A document counts only once it has parsed: JSON text of an object whose
// "configs" is a non-empty array of objects, every member of the type its
// field has, within kMaxDocumentBytes. A remote document that is not is
// treated like a failed download: the stored copy serves first and the
// download is retried; it never replaces a good document. A failing
// download is logged in full once (a refused document with its first
// kLoggedChars characters); each retry that fails the same way after it
// writes one line. A missing stored copy does not stop loading: the failure
// callback runs and the whole first step is retried every 5 s.
// Everything runs on the main thread, as routines of the host component.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Text.h"
#include "engine/host/SystemInfo.h"
#include "engine/json/JsonMapping.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/config/GameConfigGroup.h"
#include "game/config/GameConfigHelper.h"
#include "game/config/ThirdPartyConfigLoader.h"
#include "game/config/detail/ConfigEvent.h"
#include "game/frame/GameUtils.h"
#include "game/frame/KivoMainThreadDispatcher.h"

namespace VeskGames::Config {

template <class T>
class ConfigManager {
public:
    using LoadedCallback = std::function<void(std::shared_ptr<T>)>;

    static constexpr size_t kMaxDocumentBytes = size_t(1) << 20;
    static constexpr int kRequestTimeoutMs = 5000;
    static constexpr float kFirstRetrySeconds = 5;
    static constexpr float kRemoteRetrySeconds = 1;
    static constexpr size_t kLoggedChars = 200;

    // Created on first use; Engine::Reset forgets it.
    static ConfigManager* Instance() {
        static const bool hooked = engine::Engine::AddResetHook(&ResetInstance);
        (void)hooked;
        if (!instance_) instance_ = new ConfigManager();
        return instance_;
    }

    std::shared_ptr<T> config;      // the chosen variant; null until a document parsed
    GameConfigGroup<T> _configGroup;  // the last good document
    std::string remoteURL;
    detail::ConfigEvent<std::shared_ptr<T>> OnConfigLoadedEvent;
    detail::ConfigEvent<> onConfigFailedEvent;
    bool configLoaded = false;  // some document (remote or stored) parsed
    bool remoteLoaded = false;  // the remote document parsed
    std::shared_ptr<ThirdPartyConfigLoader> _configLoader;
    engine::Ref<engine::Component> host;
    LoadedCallback onRemoteConfigLoadedEvent = [](std::shared_ptr<T>) {};
    // Resource name of the stored copy.
    std::string localConfigPath = GameConfigHelper::kLocalConfigPath;

    void Init(engine::Component* host, std::string remoteURL, LoadedCallback onConfigLoaded,
              std::function<void()> onConfigFailed, std::shared_ptr<ThirdPartyConfigLoader> thirdPartyConfigLoader,
              LoadedCallback onRemoteConfigLoaded = nullptr) {
        assert(host && "the loader runs on a component");
        Thread::KivoMainThreadDispatcher::Enqueue(std::function<void()>([] {}));
        _configLoader = std::move(thirdPartyConfigLoader);
        this->host = host;
        this->remoteURL = std::move(remoteURL);
        OnConfigLoadedEvent.Add(std::move(onConfigLoaded));
        if (onConfigFailed) onConfigFailedEvent.Add(std::move(onConfigFailed));
        if (onRemoteConfigLoaded)
            onRemoteConfigLoadedEvent = std::move(onRemoteConfigLoaded);
        else
            onRemoteConfigLoadedEvent = [](std::shared_ptr<T>) {};
        host->StartCoroutine(StartLoad());
    }

    // The chosen variant, or while there is none a new one with the defaults.
    std::shared_ptr<T> GetConfig() const { return config ? config : std::make_shared<T>(); }

    // The address of the next request; "" when there is nothing to ask.
    std::string RequestUrl() const {
        if (remoteURL.empty() || engine::net::Http::IsOffline()) return "";
        return engine::Format(remoteURL, engine::host::SystemInfo::appVersion, Utils::GameUtils::CurrentTimeMillis());
    }

    // Parses a document without touching the loader: the document, or none
    // after an error line naming `source` and the problem (or, given `why`,
    // the problem put there instead of logged).
    static std::optional<GameConfigGroup<T>> ParseDocument(std::string_view text, std::string_view source,
                                                           std::string* why = nullptr) {
        auto refuse = [&](std::string_view problem) {
            if (why) *why = std::string(problem);
            else engine::Log::Error(engine::Concat(source, ": ", problem));
            return std::nullopt;
        };
        if (text.size() > kMaxDocumentBytes)
            return refuse(engine::Concat("the document is ", text.size(), " bytes, over the limit of ",
                                         kMaxDocumentBytes));
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            return refuse(engine::Concat("not JSON (", e.what(), ")"));
        }
        if (!doc.is_object()) return refuse("not a JSON object");
        auto configs = doc.find("configs");
        if (configs == doc.end() || configs->is_null()) return refuse("configs is missing");
        if (!configs->is_array()) return refuse(engine::Concat("configs is not an array but ", configs->type_name()));
        if (configs->empty()) return refuse("configs is empty");
        for (size_t i = 0; i < configs->size(); ++i)
            if (!(*configs)[i].is_object())
                return refuse(engine::Concat("configs[", i, "] is not an object but ", (*configs)[i].type_name()));
        GameConfigGroup<T> group;
        engine::json::JsonReader reader(source);
        engine::json::Read(doc, group, reader);
        // A member of the wrong type ("adConfigs": "oops") is a broken
        // document, not one to run on with that member's defaults.
        if (reader.ProblemCount() > 0)
            return refuse(engine::Concat("a member has the wrong type (", reader.FirstProblem(), ")"));
        if (!group.configs || group.configs->size() != configs->size()) return refuse("configs could not be read");
        int sum = 0;
        for (size_t i = 0; i < group.configs->size(); ++i) {
            const T& variant = (*group.configs)[i];
            const int ratio = variant.getLabelRatio();
            if (ratio < 0 || ratio > 100)
                engine::Log::Warning(engine::Concat(source, ": configs[", i, "].labelRatio ", ratio,
                                                    " is outside 0..100 and counts as ",
                                                    GameConfigGroup<T>::ClampedRatio(variant)));
            sum += GameConfigGroup<T>::ClampedRatio(variant);
        }
        if (sum == 0)
            engine::Log::Warning(engine::Concat(source, ": the labelRatio shares sum to 0; a user without a "
                                                        "matching label gets the first variant"));
        return group;
    }

private:
    ConfigManager() = default;
    static void ResetInstance() {
        delete instance_;
        instance_ = nullptr;
    }
    static inline ConfigManager* instance_ = nullptr;
    std::string lastFailure_;  // how the last download failed; "" after one worked

    static const char* Flag(bool b) { return b ? "True" : "False"; }

    // Calls `call`; an exception is logged and goes no further.
    template <class F>
    static void Guarded(const char* what, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            engine::Log::Exception(engine::Concat(what, " threw: ", e.what()));
        }
    }

    engine::Routine StartLoad() {
        engine::Log::Info("Start Load Config!");
        while (!configLoaded) {
            co_await loadConfig(true);
            if (!configLoaded) co_await engine::WaitForSeconds(kFirstRetrySeconds);
        }
        engine::Log::Info("Config Loaded!");
        if (!OnConfigLoadedEvent.Empty() && config) {
            Guarded("OnConfigLoadedEvent", [&] {
                OnConfigLoadedEvent.Invoke(config);
                GameConfigHelper::onConfigLoadedEvent.Invoke(config);
            });
        }
        if (remoteLoaded) {
            GameConfigHelper::SetGameConfig(config);
            Guarded("onRemoteConfigLoadedEvent", [&] {
                onRemoteConfigLoadedEvent(config);
                GameConfigHelper::onRemoteConfigLoadedEvent.Invoke(config);
            });
            GameConfigHelper::SetGameConfig(config);
            co_return;
        }
        if (RequestUrl().empty()) {
            engine::Log::Info("No remote configuration address: the stored configuration stays in use");
            co_return;
        }
        engine::Log::Info("Start Load Remote Config!");
        for (;;) {
            co_await loadConfig(false);
            if (remoteLoaded) break;
            co_await engine::WaitForSeconds(kRemoteRetrySeconds);
        }
        engine::Log::Info("Remote Config Loaded!");
        GameConfigHelper::SetGameConfig(config);
        onRemoteConfigLoadedEvent(config);
        GameConfigHelper::onRemoteConfigLoadedEvent.Invoke(config);
    }

    engine::Routine loadConfig(bool readLocal) {
        // A retry that fails as the last one did says so in one line.
        const bool retry = !readLocal && !lastFailure_.empty();
        if (!retry) engine::Log::Info(engine::Concat("Load Config. ReadLocal=", Flag(readLocal)));
        const std::string url = RequestUrl();
        engine::net::Response response;
        if (url.empty()) {
            response.failure = engine::net::Failure::Refused;
            response.error = remoteURL.empty() ? "no remote configuration address"
                                               : "offline: the remote configuration is not requested";
        } else {
            engine::net::Request request = engine::net::Request::Get(url).Timeout(kRequestTimeoutMs);
            request.maxResponseBytes = kMaxDocumentBytes;
            try {
                response = co_await engine::net::Http::Fetch(std::move(request));
            } catch (const engine::net::HttpError& e) {
                response = e.response();
            } catch (const std::exception& e) {
                response.failure = engine::net::Failure::Transport;
                response.error = e.what();
            }
        }
        std::string error = response.error;
        if (response.ok() && response.body.empty()) error = "the reply is empty";
        if (error.empty()) {
            std::string why;
            if (std::optional<GameConfigGroup<T>> group = ParseDocument(response.body, url, &why)) {
                if (retry) engine::Log::Info("Load Config. ReadLocal=False");
                engine::Log::Info(response.body);
                lastFailure_.clear();
                co_await UseDocument(std::move(*group), response.body);
                configLoaded = true;
                remoteLoaded = true;
                co_return;
            }
            error = engine::Concat("the remote document was refused: ", why);
        }
        if (retry && error == lastFailure_) {
            engine::Log::Info(engine::Concat("Load Config. ReadLocal=False: ", error));
        } else if (url.empty()) {
            // Offline or without an address on purpose: nothing failed.
            engine::Log::Info(engine::Concat(error, ", readLocal:", Flag(readLocal)));
        } else {
            engine::Log::Info("error:" + error);
            engine::Log::Info("text:" + Excerpt(response.body));
            engine::Log::Error(engine::Concat(error, ", readLocal:", Flag(readLocal)));
        }
        lastFailure_ = error;
        if (!readLocal) {
            co_await engine::NextFrame{};
            co_return;
        }
        std::optional<std::string> local = engine::Resources::LoadText(localConfigPath);
        if (!local || local->empty()) {
            engine::Log::Error(localConfigPath + ": the stored configuration is missing or empty");
            co_await FailFirstLoad(error);
            co_return;
        }
        engine::Log::Info("use local gameconfig!");
        if (co_await ParseConfig(*local, localConfigPath)) {
            configLoaded = true;
            co_return;
        }
        co_await FailFirstLoad(error + "; the stored configuration does not parse");
    }

    engine::Routine FailFirstLoad(std::string error) {
        engine::Log::Error("load config fail!" + error);
        configLoaded = false;
        Guarded("onConfigFailedEvent", [&] { onConfigFailedEvent.Invoke(); });
        co_await engine::NextFrame{};
    }

    static std::string Excerpt(const std::string& text) {
        if (text.size() <= kLoggedChars) return text;
        size_t end = kLoggedChars;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // whole characters
        return engine::Concat(text.substr(0, end), "… (", text.size(), " bytes)");
    }

    // True once `text` parsed (else logged) and its variant was chosen.
    engine::Task<bool> ParseConfig(std::string text, std::string source) {
        if (text.empty()) co_return false;
        std::optional<GameConfigGroup<T>> group = ParseDocument(text, source);
        if (!group) co_return false;
        engine::Log::Info(text);
        co_await UseDocument(std::move(*group), text);
        co_return true;
    }

    // A parsed document (`text` its source): the external loader's, when it
    // gives one, and the variant for this user.
    engine::Routine UseDocument(GameConfigGroup<T> parsed, std::string text) {
        std::optional<GameConfigGroup<T>> group = std::move(parsed);
        if (_configLoader && group->enableConfigLoader) {
            engine::Log::Info("Start load config from thirdparty config loader!");
            auto loader = _configLoader;
            co_await loader->loadConfig(text, group->configLoaderTimeout);
            std::string other = loader->getConfig();
            engine::Log::Info("Config load from thirdparty config loader:" + other);
            if (auto replaced = ParseDocument(other, "thirdparty config loader"))
                group = std::move(replaced);
            else
                engine::Log::Warning("the thirdparty config loader's document is ignored");
        }
        _configGroup = std::move(*group);
        std::string label = Utils::GameUtils::GetUserLabel();
        engine::Log::Info("UserLabel:" + label);
        config = std::make_shared<T>(*_configGroup.GetConfigByLabel(label));
        engine::PlayerPrefs::SetString("userLabel", config->getUserLabel());
        engine::Log::Info("UserLabel:" + config->getUserLabel());
        co_await engine::NextFrame{};
    }
};

template <class T>
std::shared_ptr<T> GameConfigHelper::GetConfig() {
    return ConfigManager<T>::Instance()->GetConfig();
}

}  // namespace VeskGames::Config
