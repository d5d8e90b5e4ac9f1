/*
 * Runs the overseas B message family as a chain: loadConfig stores the configuration, StartServer
 * picks an address and asks for the country catalogue, the catalogue's reply sends the login, and
 * the login's reply fills the balances and informs the listener. Update drives the chain by
 * pumping replies once isInit is set. Both requests carry an in-flight flag and an error counter,
 * which together prevent parallel sends and bound the retries.
 */
#include "game/rewards/overseas/Abroad2Manager.h"

#include "engine/ComponentRegistry.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/frame/TipsManager.h"
#include "game/i18n/LanguageLocalizationManager.h"
#include "game/net/FakerPackName.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/messages/CGLogin.h"
#include "game/net/messages/b/CGInitModel.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/rewards/LoginDeviceRecord.h"

ENGINE_REGISTER_COMPONENT(Abroad2Manager);

std::shared_ptr<RedPacketListener> Abroad2Manager::redPacketListener;

namespace {

constexpr int kCountryModel = 4;
constexpr int kMaxLoginErrors = 5;

// The listener is static and would outlive an engine reset; the hook drops it. The constant exists
// only so that the hook is added during static initialisation.
const bool resetHook = engine::Engine::AddResetHook([] { Abroad2Manager::redPacketListener.reset(); });

void NetworkErrorTip() {
    TipsManager* tips = TipsManager::Instance();
    vesk::LanguageLocalizationManager* texts = vesk::LanguageLocalizationManager::GetInstance();
    if (tips && texts) tips->ShowTips(texts->GetString("abroad30"));
}

}  // namespace

void Abroad2Manager::AwakeValidly() {
    LoginDeviceRecord::Install();
    engine::Ref<Abroad2Manager> self = this;
    vesk::ServerLink link;
    // Gives an empty address until StartServer has set isInit.
    link.url = [self] { return self && self->isInit ? self->url : std::string(); };
    link.debugOn = [self] { return self && self->debugOn; };
    vesk::NetworkManager::SetServer(vesk::SendMode::B, std::move(link));
    // Captures nothing: the fly-in component is looked up at each call, and without one the call
    // does nothing. The empty actions mean that no work waits for the end of the fly-in.
    vesk::GCLogin::startFlyIn = [](bool gold) {
        Abroad2RedMoveManager* fly = Abroad2RedMoveManager::Instance();
        if (!fly) return;
        if (gold)
            fly->AddGold({});
        else
            fly->AddMoney({});
    };
}

void Abroad2Manager::loadConfig(const vesk::RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener) {
    engine::Log::Info("Abroad2Manager.loadConfig");
    // A second call keeps the first listener and configuration, because this test stands before
    // the assignments.
    if (isInit) return;
    redPacketListener = std::move(listener);
    redPacketConfig = config;
    debugOn = config.debugOn;
    // An absent address list is treated like an empty one: StartServer logs the error and still
    // sends its request.
    StartServer(config.redPacketServerUrl.value_or(std::vector<std::string>{}));
}

void Abroad2Manager::StartServer(const std::vector<std::string>& serverUrls) {
    if (isInit) return;
    vesk::NetworkManager::Init(this);
    isInit = true;
    // The index relies on Range leaving out its upper bound: with three addresses it is 0, 1 or 2.
    if (serverUrls.empty())
        engine::Log::Error("Abroad2Manager: no server address (redPacketServerUrl is empty)");
    else
        url = serverUrls[size_t(engine::Random::Range(0, int(serverUrls.size())))];
    // Added behind the isInit test, so one failure does not show the same tip several times.
    vesk::NetworkManager::errorHandlerAction.push_back([](const vesk::CGBase&) { NetworkErrorTip(); });
    SendInitModelMsg(kCountryModel);
}

void Abroad2Manager::SendInitModelMsg(int type) {
    // The country catalogue is asked for once per run; the other pages come
    // with the reward layer.
    if (type != kCountryModel || isSendingCountryModelMsg) return;
    // Stays set after a reply, which is what limits the catalogue to once per run. Only the error
    // action clears it, and must do so before asking again, or the test above would reject the
    // retry.
    isSendingCountryModelMsg = true;
    engine::Ref<Abroad2Manager> self = this;
    CGInitModel(type, 0)
        .SendBMessage(5000)
        .AddBMessageEvent([self](vesk::GCBase* reply) {
            if (self) self->ReceiveInitModelMsg(reply);
        })
        // Its reply sends the login: one lost request must not leave the
        // whole run without one. Asked again as a failed login is.
        .AddErrorAction([self] {
            if (!self) return;
            self->isSendingCountryModelMsg = false;
            // The counter rises before the comparison: failures one to five each send another
            // request, the sixth does not, so at most six go out.
            if (++self->countryModelErrorCount <= kMaxLoginErrors) self->SendInitModelMsg(kCountryModel);
        });
}

void Abroad2Manager::ReceiveInitModelMsg(vesk::GCBase* reply) {
    auto* model = dynamic_cast<GCInitModel*>(reply);
    if (!model) return;
    // Shares a copy of the reply, so the stored model does not depend on the lifetime of the
    // message object.
    GCInitModel::gcInitModel = std::make_shared<GCInitModel>(*model);
    if (model->operateType == kCountryModel) sendLogin();
}

void Abroad2Manager::sendLogin() {
    if (isSendLoading) return;
    isSendLoading = true;
    engine::Ref<Abroad2Manager> self = this;
    vesk::CGLogin()
        .SendBMessage(5000)
        .AddBMessageEvent([self](vesk::GCBase* reply) {
            if (self) self->receiveLoginMsg(reply);
        })
        .AddErrorAction([self] {
            if (!self) return;
            // Cleared before the retry, since sendLogin returns at once while the flag is set.
            self->isSendLoading = false;
            // The count covers the whole run and is not reset by a reply; the sixth failure ends
            // the automatic retries.
            if (++self->errorCount <= kMaxLoginErrors) self->sendLogin();
        });
}

void Abroad2Manager::receiveLoginMsg(vesk::GCBase* reply) {
    // Cleared ahead of the type check, so that an unsuitable reply does not block later logins.
    isSendLoading = false;
    auto* login = dynamic_cast<vesk::GCLogin*>(reply);
    if (!login || isLoginSuccess) return;  // applied once per run
    gcLogin = *login;
    vesk::CGBase::UserId(login->id);
    surplusTurntableNum = login->surplusTurntableNum;
    engine::Log::Info(engine::Concat("Abroad2Manager login, id ", login->id));
    rewardADCount = engine::PlayerPrefs::GetInt("REWARD_AD_COUNT", 0);
    isLoginSuccess = true;
    // The balances are set on the stored copy, not on the reply, because the listener receives a
    // pointer to that copy.
    gcLogin.SetCurrentMoney(login->sumCash, true, false);
    gcLogin.SetCurrentGold(login->currentGold, true, false);
    // Comes last, so the listener finds the user id, the balances and isLoginSuccess already in
    // place.
    if (redPacketListener) redPacketListener->onInitSuccess(&gcLogin);
}

// The reward context is stored before closeAction runs, so the action can already read the current
// amount.
void Abroad2Manager::receiveGamePass(const GCGamePass& reply, const std::function<void()>& closeAction) {
    gcGamePass = reply;
    engine::Log::Info(engine::Concat("receiveGamePass: unclaimedRed ", reply.unclaimedRed));
    currType = RewardType::Cash;
    unclaimedRewardNum = reply.unclaimedRed;
    VeskGames::ad::AdManager::Instance()->hideNative();
    // Abroad2GetMoneyWindow comes with the reward layer; until then the
    // window closes as soon as it opens, so the game-pass cycle goes on.
    if (closeAction) closeAction();
}

std::string Abroad2Manager::GetFakerPackName() { return vesk::FakerPackName::Get(); }

void Abroad2Manager::DebugLog(const std::string& text) const {
    if (debugOn) engine::Log::Info(text);
}

void Abroad2Manager::AddMessageEvent(const std::string& type, vesk::CGBase::Callback handler) {
    vesk::MessagePump::B().AddMessageEvent(type, std::move(handler));
}

void Abroad2Manager::RemoveMessageEvent(const std::string& type) { vesk::MessagePump::B().RemoveMessageEvent(type); }

void Abroad2Manager::Update() {
    if (isInit) vesk::MessagePump::B().Pump(debugOn);
}
