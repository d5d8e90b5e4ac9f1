// The start-up sequence around the game configuration: it starts the
// loader, gives the first configuration to the ad manager and enables the
// title screen, and decides when the cash-reward system starts: at once for
// an old player, else after the organic-install checks (attribution,
// install referrer) allow it: the overseas cash-out manager, or with the
// economy switch on "domestic" the red-envelope manager instead (the same
// reward configuration and a new game listener either way). Both
// economies have the reminders (NotificationManager), made here once. It
// calls into the ads, the reward managers,
// the trackers, the referrer bridge and the transport, above all of them,
// and reaches the puzzle above it only through the hooks GameManager hands
// in when it starts it.
#pragma once

#include <memory>
#include <string>

#include "game/config/startup/PuzzleHooks.h"
#include "game/frame/SingletonComponent.h"

class GameConfig;

class GameConfigManager : public VeskGames::Singleton::SingletonComponent<GameConfigManager> {
public:
    static constexpr const char* kIsOrganicKey = "isOrganic";
    static constexpr const char* kNewUserLoginCountKey = "NewUserLoginCount";

    bool gameConfigManagerLoadDone = false;  // the first load attempt ended
    bool successLoadRemoteConfig = false;
    bool gameAddDataTracker = false;  // never set
    bool isLoad = false;              // never set

    // The game's --server: the configuration address keeps its path and
    // query, the scheme, host and port become `base`'s ("" keeps them).
    static void SetServerBase(std::string base);
    // False: the remote document is never asked for, the stored copy is
    // the configuration (tests that start no configuration server; the
    // game's transport stays online).
    static void SetRemoteConfigEnabled(bool enabled);
    // `pattern` with its origin replaced by `base` (both http(s) addresses).
    static std::string WithServer(const std::string& pattern, const std::string& base);

    // The cash economy of this run: the game's --economy ("" keeps the app
    // configuration's `economy`); a name that is neither is logged and
    // taken as overseas.
    enum class Economy { Overseas, Domestic };
    static void SetEconomy(std::string name);
    static Economy CurrentEconomy();
    static bool IsDomestic() { return CurrentEconomy() == Economy::Domestic; }

    // Once per run; a second call is ignored.
    void Init(PuzzleHooks puzzle);
    // What the puzzle handed in (empty hooks before Init): the reward
    // listener the gate makes is given these.
    const PuzzleHooks& Hooks() const { return puzzle_; }
    void OnConfigLoaded(std::shared_ptr<GameConfig> config);
    void OnConfigLoadedFaild();
    void OnRemoteConfigLoad(std::shared_ptr<GameConfig> config);
    void InitRedPacket(const GameConfig& config);
    void InitRedEnvelope();
    bool isOldPlayer() const;
    void InitIsOrganicRedEnvelope();
    void LoadHandler(std::shared_ptr<GameConfig> config);

    // The cash-reward system was handed over in this run (at most once).
    bool RedEnvelopeStarted() const { return redEnvelopeStarted_; }

private:
    void NewUserLogin();
    PuzzleHooks puzzle_;
    bool initialized_ = false;
    bool redEnvelopeStarted_ = false;
};
