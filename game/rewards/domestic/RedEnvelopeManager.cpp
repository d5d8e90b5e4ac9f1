/*
 * Runs the regular message family: waking hands NetworkManager a link of callbacks into this
 * component, Init picks the address and sends the first login, and Update pumps the replies. The
 * login reply sets playerId, and that turns isConnectServer true for the link. Replies are handled
 * inside Pump, so nothing arrives before Init has set isInit.
 */
#include "game/rewards/domestic/RedEnvelopeManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "game/frame/GameUtils.h"
#include "game/frame/TipsManager.h"
#include "game/net/FakerPackName.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/messages/CGLogin.h"
#include "game/rewards/LoginDeviceRecord.h"

ENGINE_REGISTER_COMPONENT_AS("vesk.RedEnvelopeManager", vesk::RedEnvelopeManager);

namespace vesk {

namespace {
constexpr int64_t kLoginInterval = 4000;
}

void RedEnvelopeManager::AwakeValidly() {
    LoginDeviceRecord::Install();
    // The link and the message callbacks can outlive the component, so each tests this reference
    // before using it.
    engine::Ref<RedEnvelopeManager> self = this;
    ServerLink link;
    link.url = [self] { return self ? self->url : std::string(); };
    link.debugOn = [self] { return self && self->debugOn; };
    // No manager, no login to wait for.
    link.isConnectServer = [self] { return !self || self->isConnectServer(); };
    link.SendLoginMsg = [self] {
        if (self) self->SendLoginMsg();
    };
    NetworkManager::SetServer(SendMode::Regular, std::move(link));
}

void RedEnvelopeManager::Init(const std::vector<std::string>& serverUrls) {
    // An empty list leaves url unchanged, and start-up still goes on.
    if (serverUrls.empty())
        engine::Log::Error("RedEnvelopeManager: no server address (redPacketServerUrl is empty)");
    else
        url = serverUrls[size_t(engine::Random::Range(0, int(serverUrls.size())))];
    // Stands after the draw: a later call may change url, but adds no second error handler and
    // sends no second login.
    if (isInit) return;
    NetworkManager::Init(this);
    isInit = true;
    NetworkManager::errorHandlerAction.push_back([](const CGBase&) {
        if (TipsManager* tips = TipsManager::Instance()) tips->ShowTips("网络连接失败!");
    });
    SendLoginMsg();
}

void RedEnvelopeManager::SendLoginMsg() {
    const int64_t now = VeskGames::Utils::GameUtils::CurrentTimeMillis();
    // The INT64_MIN test must come first, since subtracting that value from the clock would
    // overflow. After a login at 10000 ms, a call at 13999 is dropped and one at 14000 is sent.
    if (lastSendLoginTime != INT64_MIN && now - lastSendLoginTime < kLoginInterval) return;
    lastSendLoginTime = now;
    engine::Ref<RedEnvelopeManager> self = this;
    CGLogin()
        .SendMessage(5000)
        .AddMessageEvent([self](GCBase* reply) {
            if (self) self->LoginHandle(reply);
        })
        .AddErrorAction([self] {
            if (self) self->SendLoginMsg();
        });
}

void RedEnvelopeManager::LoginHandle(GCBase* reply) {
    auto* login = dynamic_cast<GCLogin*>(reply);
    // A null reply or one of another type changes nothing, so the player still counts as not
    // connected.
    if (!login) return;
    GcLogin = *login;
    playerId = login->id;
    CGBase::UserId(login->id);
    isLoginSuccess = true;
    // Cash 0 leaves the stored amount as it was.
    if (login->sumCash > 0) CGBase::SetPlayerMoney(login->sumCash);
    engine::Log::Info(engine::Concat("RedEnvelopeManager login, id ", login->id));
}

std::string RedEnvelopeManager::GetFakerPackName() { return FakerPackName::Get(); }

void RedEnvelopeManager::DebugLog(const std::string& text) const {
    if (debugOn) engine::Log::Info(text);
}

void RedEnvelopeManager::AddMessageEvent(const std::string& receiveType, CGBase::Callback callback) {
    MessagePump::Regular().AddMessageEvent(receiveType, std::move(callback));
}

void RedEnvelopeManager::RemoveMessageEvent(const std::string& msgType) {
    MessagePump::Regular().RemoveMessageEvent(msgType);
}

void RedEnvelopeManager::Update() {
    if (isInit) MessagePump::Regular().Pump(debugOn);
}

}  // namespace vesk
