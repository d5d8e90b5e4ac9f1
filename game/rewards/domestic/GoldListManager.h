// The gold rain of the domestic economy: the server issues a list of gold
// pieces, which drop onto the gold panel one at a time (one per
// abroad_GoldInterval at most, where the host asks: CheckGold); when the
// list is used up the next is asked for ("gold/list", with the count of
// pieces granted, which the server credits from its own list). The count
// and the list it belongs to are kept, so a list resumes after a restart
// at the next piece not yet granted. Plain object, made on first use.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/net/messages/GCGoldList.h"

namespace vesk {
class GCLogin;
}

class GoldListManager {
public:
    static constexpr const char* kUseCountKey = "GoldListManagerUseCount";
    static constexpr const char* kLastGoldListKey = "GoldListManagerLastGoldList";

    static GoldListManager* Instance();

    std::vector<int> remainList;
    bool isSendMsg = false;
    bool isShowReward = false;
    bool isAddingGold = false;
    engine::Vector3 endPos{};
    std::optional<int64_t> lastShowDateTime;  // wall-clock milliseconds
    std::optional<vesk::GCGoldList> gcGoldList;

    // From the login: the list it carries, resumed where the stored count
    // says when it is the stored list, else from its start with the
    // server's gold.
    void Init(const vesk::GCLogin& login);
    // One piece drops from the world position `pos` (or the next list is
    // asked for when this one is used up).
    void CheckGoldList(engine::Vector3 pos);
    // Asks for the next list; its first piece is granted on the reply.
    void SyncGoldData(bool showReward);
    void ShowGoldReward();

    // Pieces granted of the current list.
    static int UseCount();

private:
    void GoldListHandle(vesk::GCBase* reply);
    void Grant(int piece);
    uint64_t generation_ = 0;
};
