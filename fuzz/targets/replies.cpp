// Replies of the game server, both families, through the reply registry and
// the callbacks the game registered, as a pumped sequence: both cash
// managers started (the overseas one sends its catalogue and the requests
// whose callbacks it keeps: login, turn table, the catalogue pages, a
// cash-out, a payment, a reward claim; the domestic one its login), every
// transfer refused at once (no server), and then each line of the input is
// one reply queued in the message buffer and handed out one a frame by the
// managers' pumps, which parse it into its class and call its callback.
// A line's first byte chooses the class among every class of the registry
// (ReplyRegistry::All, so classes added later are reached too) or a key
// with no class, and with its top bit the pump (the regular family's or
// the B family's); the rest of the line is the body as the server sent it.
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Input.h"
#include "fuzz/support/game/GameWorld.h"
#include "game/ads/AdShowListener.h"
#include "game/config/RedPacketConfig.h"
#include "game/net/NetworkManager.h"
#include "game/net/ReplyRegistry.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/CGBPayment.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/rewards/RedPacketListener.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "game/rewards/overseas/Abroad2Enums.h"

namespace {

constexpr const char* kUnknownKey = "vesk.GCNoSuchReply";

// The game's side of the managers: every video asked for is watched to the
// end at the next frame, so the claims a reply opens are made.
class WatchingListener : public RedPacketListener {
public:
    std::vector<std::shared_ptr<VeskGames::ad::AdShowListener>> pending;

    void onOpen() override {}
    void onInitSuccess(vesk::GCLogin*) override {}
    void onRedPacketOpenCount() override {}
    void onRedPacketCloseCount() override {}
    void onShowWaitOpen() override {}
    void onCloseWaitOpen() override {}
    bool ShowRewardAD(const std::string&, std::shared_ptr<VeskGames::ad::AdShowListener> l, bool) override {
        pending.push_back(std::move(l));
        return true;
    }
    bool ShowInterstitialAD(const std::string&, std::shared_ptr<VeskGames::ad::AdShowListener> l) override {
        pending.push_back(std::move(l));
        return true;
    }
    int GetPlayerLevel() override { return 3; }
    bool isGameSoundMute() override { return true; }

    void Watch() {
        auto shown = std::move(pending);
        pending.clear();
        for (auto& l : shown) {
            if (!l) continue;
            l->onClose("fuzz", nullptr);
            l->onDissmiss("fuzz");
        }
    }
};

void Frame(WatchingListener& listener) {
    fuzz::Frames(1);
    listener.Watch();
}

}  // namespace

MORVELITH_FUZZ_TARGET(replies) {
    fuzz::GameInput input;
    auto listener = std::make_shared<WatchingListener>();
    Abroad2Manager* overseas = Abroad2Manager::Instance();
    if (!overseas) fuzz::Fail("no overseas manager");
    overseas->redPacketConfig = vesk::RedPacketConfig{};
    Abroad2Manager::redPacketListener = listener;
    overseas->StartServer({"https://127.0.0.1:9"});
    overseas->sendLogin();
    overseas->sendTurnTableMsg();
    for (modelType t : {modelType::TurnTableModel, modelType::CashModel, modelType::BubbleModel})
        overseas->SendInitModelMsg(int(t));
    CGBCash::sendStatic(CashType::Cash, "fuzz@example.com", 1, "", "Fuzz", "12345678910", [] {});
    CGBPayment::sendStatic(1, Pay{}, [] {});
    CGReceiveReward::sendStaticMsg(RewardType::Cash, 1, [] {});
    vesk::RedPacketConfig domestic;
    domestic.isOpenRedEnvelope = true;
    domestic.redPacketServerUrl = std::vector<std::string>{"https://127.0.0.1:9"};
    vesk::RedEnvelopeManager::Instance()->Init(domestic, listener);
    Frame(*listener);  // the refusals of the requests above

    const auto classes = vesk::ReplyRegistry::All();
    size_t queued = 0;
    for (std::string_view line : fuzz::Input::Split({reinterpret_cast<const char*>(data), size}, '\n')) {
        if (line.empty()) continue;
        const auto selector = static_cast<uint8_t>(line[0]);
        const size_t index = (selector & 0x7f) % (classes.size() + 1);
        const std::string key(index < classes.size() ? classes[index].fullName : kUnknownKey);
        const vesk::SendMode mode = selector & 0x80 ? vesk::SendMode::Regular : vesk::SendMode::B;
        queued += vesk::NetworkManager::messsageBuffer->DecodeMsg(line.substr(1), key, mode, nullptr);
    }
    // One reply a frame per pump, then time for what they set going.
    for (size_t i = 0; i < queued + 2 && vesk::NetworkManager::HasBufferedMessage(); ++i) Frame(*listener);
    for (int i = 0; i < 30; ++i) Frame(*listener);
    Abroad2Manager::redPacketListener.reset();
    return 0;
}
