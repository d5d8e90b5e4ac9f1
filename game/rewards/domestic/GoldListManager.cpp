/*
 * Hands out the server's gold pieces one by one and keeps the place in the list in the
 * preferences. Init rebuilds remainList from the login, CheckGoldList paces the drops, and
 * ShowGoldReward takes the front piece, which Grant adds to the gold at once or when its flight
 * lands. An empty list leads through SyncGoldData to GoldListHandle, which stores the new list and
 * grants its first piece. isSendMsg and isAddingGold keep CheckGoldList from starting a drop while
 * a request or a flight is under way.
 */
#include "game/rewards/domestic/GoldListManager.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/net/messages/CGGoldList.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/RedPacketRedMoveManager.h"
#include "game/rewards/domestic/GoldPlane.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"

using engine::PlayerPrefs;
using vesk::RedEnvelopeManager;

namespace {

// The slot itself is never destroyed, so it stays usable during static destruction; the reset hook
// only empties it.
std::unique_ptr<GoldListManager>& Slot() {
    static auto* slot = new std::unique_ptr<GoldListManager>();
    return *slot;
}
// Numbers each manager made. Callbacks compare it, so one started before a reset does not touch
// the manager made after it.
uint64_t generations = 0;
const bool resetHook = engine::Engine::AddResetHook([] { Slot().reset(); });

// Pieces are gold to add: one below zero takes nothing away.
std::vector<int> Pieces(const std::vector<int>& list, const char* what) {
    std::vector<int> out;
    out.reserve(list.size());
    for (int piece : list) {
        if (piece < 0) engine::Log::Error(engine::Concat(what, ": a piece of ", piece, " counts as 0"));
        // A negative piece stays in the list as 0 instead of being dropped, so the use count still
        // points at the right piece: [-5,20] becomes [0,20].
        out.push_back(std::max(piece, 0));
    }
    return out;
}

}  // namespace

GoldListManager* GoldListManager::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<GoldListManager>();
        Slot()->generation_ = ++generations;
    }
    return Slot().get();
}

int GoldListManager::UseCount() { return PlayerPrefs::GetInt(kUseCountKey, 0); }

void GoldListManager::Init(const vesk::GCLogin& login) {
    remainList.clear();
    std::vector<int> list;
    try {
        list = Pieces(login.GoldList(), "GCLogin.goldList");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GoldListManager: the login's goldList is not a list (") + e.what() + ")");
        // An unreadable list leaves remainList empty and the stored gold, list and count as they
        // were.
        return;
    }
    // The lists are compared as raw text. A different text means a new list: the server's gold is
    // taken and the count starts at 0.
    if (PlayerPrefs::GetString(kLastGoldListKey, "") != login.goldList) {
        if (login.currentGold >= 0) RedEnvelopeManager::SetPlayerGold(login.currentGold);
        else engine::Log::Error(engine::Concat("GCLogin: currentGold ", login.currentGold, " is no balance"));
        PlayerPrefs::SetString(kLastGoldListKey, login.goldList);
        PlayerPrefs::SetInt(kUseCountKey, 0);
    } else {
        // For the same list the stored gold wins over the login's, because it already holds the
        // pieces granted here.
        RedEnvelopeManager::SetPlayerGold(RedEnvelopeManager::GetPlayerGold());
    }
    // A stored count beyond the list, or below zero, is clamped to it.
    const int stored = UseCount();
    // For three pieces a stored 99 becomes 3, which leaves nothing, and -2 becomes 0, which leaves
    // the whole list. The bound also keeps the iterator below within the list.
    const int used = std::clamp(stored, 0, int(list.size()));
    if (used != stored) {
        engine::Log::Warning(engine::Concat("GoldListManager: a use count of ", stored, " for ", list.size(),
                                            " pieces, taken as ", used));
        PlayerPrefs::SetInt(kUseCountKey, used);
    }
    remainList.assign(list.begin() + used, list.end());
}

void GoldListManager::CheckGoldList(engine::Vector3 pos) {
    if (isSendMsg || isAddingGold) return;
    const int64_t now = VeskGames::Utils::GameUtils::CurrentTimeMillis();
    const float interval = RedEnvelopeManager::IsInstantiated()
                               ? RedEnvelopeManager::Instance()->redPacketConfig.abroad_GoldInterval
                               : vesk::RedPacketConfig{}.abroad_GoldInterval;
    // With an interval of 3 seconds, 2900 ms after the last accepted call returns and 3100 ms goes
    // on. The first call has no earlier time and passes.
    if (lastShowDateTime && double(now - *lastShowDateTime) < double(interval) * 1000) return;
    // Asking the server uses up the interval just as a drop does; a refused call returns above and
    // does not restart it.
    lastShowDateTime = now;
    endPos = pos;
    if (!remainList.empty()) {
        isShowReward = true;
        ShowGoldReward();
    } else {
        SyncGoldData(true);
    }
}

void GoldListManager::SyncGoldData(bool showReward) {
    isSendMsg = true;
    isShowReward = showReward;
    const uint64_t generation = generation_;
    auto alive = [generation] { return Slot() && Slot()->generation_ == generation; };
    vesk::CGGoldList(RedEnvelopeManager::GetPlayerGold(), UseCount())
        .SendMessage(5000)
        .AddMessageEvent([alive](vesk::GCBase* reply) {
            if (alive()) Slot()->GoldListHandle(reply);
        })
        .AddErrorAction([alive] {
            if (alive()) Slot()->isSendMsg = false;
        });
}

void GoldListManager::GoldListHandle(vesk::GCBase* reply) {
    isSendMsg = false;
    auto* list = dynamic_cast<vesk::GCGoldList*>(reply);
    if (!list) return;
    gcGoldList = *list;
    // A reply without a list counts as an empty one, so ShowGoldReward then grants nothing.
    remainList = Pieces(list->goldList.value_or(std::vector<int>{}), "GCGoldList.goldList");
    if (list->currentGold >= 0) RedEnvelopeManager::SetPlayerGold(list->currentGold);
    else engine::Log::Error(engine::Concat("GCGoldList: currentGold ", list->currentGold, " is no balance"));
    // Stored as compact JSON such as [1,2], the text Init compares with the next login's list.
    PlayerPrefs::SetString(kLastGoldListKey, nlohmann::json(list->goldList.value_or(std::vector<int>{})).dump());
    PlayerPrefs::SetInt(kUseCountKey, 0);
    ShowGoldReward();
}

void GoldListManager::ShowGoldReward() {
    if (remainList.empty()) return;
    const int piece = remainList.front();
    remainList.erase(remainList.begin());
    // Counted before it is granted, so a restart during the flight does not pay the piece a second
    // time.
    PlayerPrefs::SetInt(kUseCountKey, UseCount() + 1);
    if (RedEnvelopeManager::IsInstantiated())
        RedEnvelopeManager::Instance()->DebugLog(engine::Concat("ShowGoldReward", remainList.size(), ":", piece));
    GoldPlane* target = GoldPlane::Last();
    // A zero piece, a silent sync or a missing panel skips the flight and adds the gold directly.
    if (piece <= 0 || !isShowReward || !target) {
        Grant(piece);
        return;
    }
    isAddingGold = true;
    const uint64_t generation = generation_;
    RedPacketRedMoveManager::Instance()->Move(
        endPos, target->GetRedMoveEndTransform(),
        [generation, piece] {
            // A flight that lands after a reset belongs to an earlier manager and is dropped.
            if (!Slot() || Slot()->generation_ != generation) return;
            Slot()->isAddingGold = false;
            Slot()->Grant(piece);
        },
        RedPacketMoveType::Gold);
}

void GoldListManager::Grant(int piece) {
    // The sum is formed in 64 bits, so it cannot overflow an int before it is passed on.
    RedEnvelopeManager::SetPlayerGold(int64_t(RedEnvelopeManager::GetPlayerGold()) + piece);
}
