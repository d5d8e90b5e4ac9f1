// The game configuration document through the loader: the input stands in
// for the stored copy (the remote one goes through the same ParseDocument),
// the loader parses it, chooses this user's variant by the stored label or
// the shares, and hands it to its listeners, which read it as the game's
// parts do (every getter of IGameConfig, the stored ad configuration).
// The first line of the input, up to a newline, is the user label stored
// before the load.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/config/ConfigManager.h"
#include "game/config/GameConfig.h"

namespace {

using VeskGames::Config::ConfigManager;
using VeskGames::Config::GameConfigHelper;
using VeskGames::Config::IGameConfig;

struct Host : engine::Component {};

// Reads what the game's parts read of a delivered configuration.
size_t Read(const IGameConfig& c) {
    size_t n = c.getUserLabel().size() + size_t(c.getLabelRatio()) + size_t(c.getAdLoadInterval());
    n += c.shouldPreloadAdBeforeShow() + c.shouldPreloadAdAfterClose() + c.shouldPreLoadBeforeCheck() +
         c.shouldOpenErrorReport() + c.shouldOpenDataTracker() + c.shouldOpenTQMDataTracker() +
         c.shouldOpenNativeTips() + c.shouldOpenDataTrackerBase() + c.shouldOpenThinkingDataTracker() +
         c.shouldOpenAH() + c.shouldOpenDebugLog() + c.shouldOpenADManualLoad() + c.getShowAtadInfoParameters();
    n += size_t(c.shouldOpenDataTrackerProbability() > 0.5);
    if (const auto* p = c.getAtadInfoParameters()) n += p->size();
    n += size_t(c.getReenterAdTime()) + size_t(c.getTrackIOInit()) + size_t(c.getOpenRedTimes());
    n += c.getTrackIoConfig() != nullptr;
    if (const auto* s = c.getCloseAutoCash()) n += s->size();
    return n;
}

}  // namespace

MORVELITH_FUZZ_TARGET(game_config) {
    fuzz::GameInput input;
    fuzz::Input in(data, size);
    engine::PlayerPrefs::SetString("userLabel", std::string(in.Until('\n')));
    fuzz::WriteResource("Configs/GameConfig/GameConfig.json", in.Rest());
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    size_t seen = 0;
    ConfigManager<GameConfig>::Instance()->Init(
        host, "", [&](std::shared_ptr<GameConfig> c) { seen += Read(*c); }, [] {}, nullptr);
    fuzz::Frames(3);
    seen += Read(*GameConfigHelper::GetConfig<GameConfig>());
    GameConfigHelper::configText.reset();
    if (auto ads = GameConfigHelper::GetLocalAdConfig()) seen += ads->appID.size();
    seen += GameConfigHelper::GetLocalConfig().size();
    return seen == size_t(-1);
}
