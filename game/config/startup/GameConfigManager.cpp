#include "game/config/startup/GameConfigManager.h"

#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardAdCloseHandler.h"
#include "game/config/AppConfig.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"
#include "game/config/startup/TableRedpacketListener.h"
#include "game/net/CGBase.h"
#include "game/net/messages/CGInstallReferrer.h"
#include "game/platform/referrer/GoogleInstallPlugin.h"
#include "game/rewards/NotificationManager.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/tracking/trackers/AdjustDataTracker.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT(GameConfigManager);

using engine::PlayerPrefs;
using VeskGames::BuildTools::Config::AppConfig;
using VeskGames::Config::ConfigManager;

namespace {

std::string& ServerBase() {
    static std::string base;
    return base;
}
bool remoteConfigEnabled = true;

std::string& EconomyOverride() {
    static std::string name;
    return name;
}

// Where the scheme, host and port of an http(s) address end.
size_t OriginEnd(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return std::string::npos;
    const size_t path = url.find_first_of("/?#", scheme + 3);
    return path == std::string::npos ? url.size() : path;
}

}  // namespace

void GameConfigManager::SetRemoteConfigEnabled(bool enabled) { remoteConfigEnabled = enabled; }

void GameConfigManager::SetEconomy(std::string name) { EconomyOverride() = std::move(name); }

GameConfigManager::Economy GameConfigManager::CurrentEconomy() {
    std::string name = EconomyOverride();
    if (name.empty())
        if (AppConfig* app = AppConfig::Instance()) name = app->economy;
    if (name == "domestic") return Economy::Domestic;
    if (!name.empty() && name != "overseas") {
        static bool logged = false;
        if (!logged) engine::Log::Error("economy \"" + name + "\" is neither overseas nor domestic; overseas it is");
        logged = true;
    }
    return Economy::Overseas;
}

void GameConfigManager::SetServerBase(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    ServerBase() = std::move(base);
}

std::string GameConfigManager::WithServer(const std::string& pattern, const std::string& base) {
    const size_t end = OriginEnd(pattern);
    if (base.empty() || end == std::string::npos) return pattern;
    return base + pattern.substr(end);
}

void GameConfigManager::Init(PuzzleHooks puzzle) {
    if (initialized_) return;
    initialized_ = true;
    puzzle_ = std::move(puzzle);
    // It hears of every configuration, the first one included.
    VeskGames::ad::RewardAdCloseHandler::OnLoad();
    // The reward manager's start-up state (its own Init joins with it).
    Abroad2Manager::Instance();
    NotificationManager::Instance();
    std::string pattern;
    if (!remoteConfigEnabled) {
        engine::Log::Info("the remote game configuration is switched off; the stored configuration only");
    } else if (AppConfig* app = AppConfig::Instance()) {
        if (const auto* localized = app->GetLocalizedConfig()) pattern = localized->configURL;
        else engine::Log::Warning("Configs/AppConfig: no localizedConfigs entry; the stored configuration only");
    } else {
        engine::Log::Warning("no app configuration; the stored game configuration only");
    }
    GoogleInstallPlugin::Instance()->Init();
    engine::Ref<GameConfigManager> self = this;
    ConfigManager<GameConfig>::Instance()->Init(
        this, WithServer(pattern, ServerBase()),
        [self](std::shared_ptr<GameConfig> config) {
            if (self) self->OnConfigLoaded(std::move(config));
        },
        [self] {
            if (self) self->OnConfigLoadedFaild();
        },
        nullptr,
        [self](std::shared_ptr<GameConfig> config) {
            if (self) self->OnRemoteConfigLoad(std::move(config));
        });
}

void GameConfigManager::OnConfigLoaded(std::shared_ptr<GameConfig> config) {
    InitRedPacket(*config);
    gameConfigManagerLoadDone = true;
    LoadHandler(config);
    if (puzzle_.enableTitle) puzzle_.enableTitle();
}

void GameConfigManager::OnConfigLoadedFaild() { gameConfigManagerLoadDone = true; }

void GameConfigManager::OnRemoteConfigLoad(std::shared_ptr<GameConfig> config) {
    successLoadRemoteConfig = true;
    InitRedPacket(*config);
}

void GameConfigManager::InitRedPacket(const GameConfig& config) {
    if (config.redPacketConfig && config.redPacketConfig->isOpenRedEnvelope) InitRedEnvelope();
}

bool GameConfigManager::isOldPlayer() const { return vesk::CGBase::UserId() != 0; }

void GameConfigManager::NewUserLogin() {
    if (PlayerPrefs::GetInt(kNewUserLoginCountKey, 0) != 0) return;
    VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent("NewUserLogin", nullptr, nullptr);
    PlayerPrefs::SetInt(kNewUserLoginCountKey, 1);
}

void GameConfigManager::InitRedEnvelope() {
    if (!gameConfigManagerLoadDone) return;
    const std::shared_ptr<GameConfig> config = ConfigManager<GameConfig>::Instance()->GetConfig();
    engine::Ref<GameConfigManager> self = this;
    bool attributionRan = false;
    AppConfig* app = AppConfig::Instance();
    if (!isOldPlayer() && app && !app->adjustKey.empty()) {
        NewUserLogin();
        if (config->isOpenOrganicRedEnvelope) {
            engine::Log::Info("自然量直接开启");
            InitIsOrganicRedEnvelope();
            AdjustDataTracker::Instance()->GetInstallStatus(
                [](bool organic) { PlayerPrefs::SetInt(kIsOrganicKey, organic ? 1 : 0); });
        } else {
            const bool organicCanShow = config->isOrganicCanShowRedEnvelope;
            AdjustDataTracker::Instance()->GetInstallStatus([self, organicCanShow](bool organic) {
                PlayerPrefs::SetInt(kIsOrganicKey, organic ? 1 : 0);
                if ((!organic || organicCanShow) && self) self->InitIsOrganicRedEnvelope();
            });
        }
        attributionRan = true;
    }
    if (!isOldPlayer() && config->openInstallReferrer) {
        NewUserLogin();
        if (config->isOpenInstallReferrerOrganicRedEnvelope) {
            engine::Log::Info("自然量直接开启");
            InitIsOrganicRedEnvelope();
        } else {
            GoogleInstallPlugin::Instance()->GetInstallStatus([self](bool organic) {
                Abroad2Manager* abroad = Abroad2Manager::Instance();
                if (abroad && abroad->isConnectServer()) {
                    try {
                        vesk::CGInstallReferrer request;
                        request.SendBMessage(5000);
                    } catch (const std::exception& e) {
                        engine::Log::Exception(engine::Concat("CGInstallReferrer: ", e.what()));
                    }
                }
                if (!organic && self) self->InitIsOrganicRedEnvelope();
            });
        }
        return;
    }
    if (attributionRan) return;
    InitIsOrganicRedEnvelope();
}

void GameConfigManager::InitIsOrganicRedEnvelope() {
    if (redEnvelopeStarted_) {
        engine::Log::Info("the cash-reward system was already started in this run");
        return;
    }
    const std::shared_ptr<GameConfig> config = ConfigManager<GameConfig>::Instance()->GetConfig();
    if (!config->redPacketConfig) {
        engine::Log::Warning("the configuration has no redPacketConfig; the cash-reward system stays off");
        return;
    }
    redEnvelopeStarted_ = true;
    auto listener = std::make_shared<TableRedpacketListener>(puzzle_);
    if (IsDomestic()) {
        engine::Log::Info("the domestic economy starts");
        vesk::RedEnvelopeManager::Instance()->Init(*config->redPacketConfig, std::move(listener));
        vesk::RedEnvelopeManager::RefreshShowGlobalState(true);
    } else {
        Abroad2Manager::Instance()->loadConfig(*config->redPacketConfig, std::move(listener));
    }
    if (puzzle_.rewardLayerReady) puzzle_.rewardLayerReady();
}

void GameConfigManager::LoadHandler(std::shared_ptr<GameConfig> config) {
    auto* ads = VeskGames::ad::AdManager::Instance();
    ads->InitAd(config->adConfigs, config);
    ads->showBannerAd();
}
