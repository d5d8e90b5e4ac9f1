/*
 * Runs the client side of the rewards economy: it fetches the catalogue, logs in, keeps offers,
 * orders and balances as the server reports them, and opens the windows that show them. Start-up
 * is a chain: loadConfig picks a server, the country page is asked for, its reply sends the login,
 * and the login's reply fills in the rest. Later cash, payment and reward replies come in through
 * static hooks set in AwakeValidly. Update pumps the replies and steps both countdowns, and does
 * neither before isInit is set.
 */
#include "game/rewards/overseas/Abroad2Manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdShowListener.h"
#include "game/frame/TipsManager.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/frame/uiframework/ResourcesMgr.h"
#include "game/i18n/LanguageLocalizationManager.h"
#include "game/net/FakerPackName.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/ReplyRegistry.h"
#include "game/net/messages/CGLogin.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/CGInitModel.h"
#include "game/net/messages/b/CGTurnTable.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCBPayment.h"
#include "game/net/messages/b/GCInitModel.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/rewards/Abroad2RedMoveManager.h"
#include "game/rewards/LoginDeviceRecord.h"
#include "game/rewards/NotificationManager.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2BubblePlane.h"
#include "game/rewards/overseas/Abroad2BubbleWindow.h"
#include "game/rewards/overseas/Abroad2CashOrderWindow.h"
#include "game/rewards/overseas/Abroad2CashWindow.h"
#include "game/rewards/overseas/Abroad2CoinPlane.h"
#include "game/rewards/overseas/Abroad2GetCoinWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2MoneyPlane.h"
#include "game/rewards/overseas/Abroad2PhoneOrderWindow.h"
#include "game/rewards/overseas/Abroad2PhoneWindow.h"
#include "game/rewards/overseas/Abroad2TrueCashOrderWindow.h"
#include "game/rewards/overseas/CoinCashItem.h"
#include "game/rewards/overseas/MoneyCashItem.h"
#include "game/rewards/RedPacketSoundManager.h"
#include "game/rewards/overseas/Abroad2Text.h"

ENGINE_REGISTER_COMPONENT(Abroad2Manager, countryIconSprites, countryCashBgSprites, bubbleIcons, coinIcons, toggleBgs,
                          cashBgs);

std::shared_ptr<RedPacketListener> Abroad2Manager::redPacketListener;

using engine::PlayerPrefs;
using vesk::uiframework::GameUIManager;

namespace {

// With a counter starting at zero, both retry paths test ++count <= 5: failures one to five ask
// again and the sixth does not, which makes six requests in all.
constexpr int kMaxLoginErrors = 5;
constexpr float kPageInterval = 3;  // seconds between two page requests
// The largest balance the server keeps (10^12 units, in hundredths).
constexpr double kMaxMoney = 1e12;
// A currency symbol is a few characters; a longer one is cut for showing.
constexpr size_t kMaxSymbolChars = 8;

// The variable exists for its initializer, which registers the hook. Statics outlive the manager,
// so without this a reset engine would still hold the previous run's listener and reply hooks.
const bool resetHook = engine::Engine::AddResetHook([] {
    Abroad2Manager::redPacketListener.reset();
    GCBCash::receiveCashMsg = nullptr;
    GCBPayment::receivePaymentMsg = nullptr;
    GCReceiveReward::receiveRewardMsg = nullptr;
});

void Tip(const std::string& key) { abroad2::ShowTip(abroad2::Text(key)); }

// Parsed before anything of the login is applied: a malformed text reads
// as empty, with a log line.
template <class T, class Parse>
std::vector<T> ParseList(const std::string& text, const char* what, Parse parse) {
    // Empty text is an ordinary answer, so it returns before the parser and leaves no log line.
    if (text.empty()) return {};
    try {
        return parse(text);
    } catch (const std::exception& e) {
        engine::Log::Error(engine::Concat("Abroad2Manager login: ", what, " is not a list (", e.what(), ")"));
        return {};
    }
}

// An index outside the list gives the first sprite, not none: with 16 sprites, both 16 and -1 give
// sprite 0. An empty list gives null.
engine::ui::SpritePtr ByIndex(const std::vector<engine::ui::SpritePtr>& list, int index) {
    if (list.empty()) return nullptr;
    if (index < 0 || size_t(index) >= list.size()) return list.front();
    return list[size_t(index)];
}

// The button of the last panel listed that still lives.
template <class Plane>
engine::Transform* FlyInTarget(const std::vector<engine::Ref<Plane>>& planes) {
    // Entries can outlive their panels, so dead ones are passed over from the newest back. A panel
    // without a button offers its own transform, and with no living panel the result is null.
    for (auto it = planes.rbegin(); it != planes.rend(); ++it)
        if (Plane* p = it->get()) return p->showBtn ? p->showBtn->transform() : p->transform();
    return nullptr;
}

// Zero and the maximum itself pass; negative, NaN and infinite values do not. The replies use this
// to refuse a bad balance and keep the one held.
bool UsableMoney(double money) { return std::isfinite(money) && money >= 0 && money <= kMaxMoney; }

}  // namespace

// --- creation ---

Abroad2Manager* Abroad2Manager::Init() {
    using Base = SingletonComponent<Abroad2Manager>;
    // Built from the template so that the registered sprite lists come filled; an existing
    // instance is returned as it is, so a second call makes no second manager.
    if (IsInstantiated()) return Base::Instance();
    if (engine::TemplatePtr t = engine::Resources::LoadTemplate("Abroad2Manager"))
        engine::Instantiate(t);
    else
        engine::Log::Error("Abroad2Manager: no template \"Abroad2Manager\"; its sprites are missing");
    return Base::Instance();
}

Abroad2Manager* Abroad2Manager::Instance() {
    // Sends the first use through Init, so code that asks for the manager before start-up also
    // gets the one built from the template.
    return IsInstantiated() ? SingletonComponent<Abroad2Manager>::Instance() : Init();
}

void Abroad2Manager::AwakeValidly() {
    LoginDeviceRecord::Install();
    vesk::uiframework::ResourcesMgr::GetInstance()->SetLoadExtraPath("UI/");
    // The hooks set below are static and can outlast this component, so the lambdas that need the
    // manager hold a reference and test it before use.
    engine::Ref<Abroad2Manager> self = this;
    vesk::ServerLink link;
    // A function and not a value, because url is chosen later in StartServer; until isInit is set
    // the link reports an empty address.
    link.url = [self] { return self && self->isInit ? self->url : std::string(); };
    link.debugOn = [self] { return self && self->debugOn; };
    vesk::NetworkManager::SetServer(vesk::SendMode::B, std::move(link));
    vesk::GCLogin::startFlyIn = [self](bool gold) {
        if (self) self->FlyInStarted(gold);
    };
    Abroad2RedMoveManager::links.target = [](AbroadMoveType type) -> engine::Transform* {
        return type == AbroadMoveType::Gold ? FlyInTarget(Abroad2CoinPlane::InstanceList)
                                            : FlyInTarget(Abroad2MoneyPlane::InstanceList);
    };
    Abroad2RedMoveManager::links.money = [self] {
        return self ? self->getMoneyIconInCountriesByLanguage() : engine::ui::SpritePtr();
    };
    Abroad2RedMoveManager::links.landed = [] {
        RedPacketSoundManager::Instance().PlaySound(RedPacketSoundManager::getDiamondReward);
    };
    // The three reply hooks work alike: a reply of another type is logged and dropped, while a
    // right one that comes after the manager is gone is dropped silently.
    GCBCash::receiveCashMsg = [self](vesk::GCBase* reply) {
        auto* cash = dynamic_cast<GCBCash*>(reply);
        if (!cash) engine::Log::Error("GCBCash.receiveCashMsg: not a GCBCash");
        else if (self) self->ReceiveCash(*cash);
    };
    GCBPayment::receivePaymentMsg = [self](vesk::GCBase* reply) {
        auto* pay = dynamic_cast<GCBPayment*>(reply);
        if (!pay) engine::Log::Error("GCBPayment.receivePaymentMsg: not a GCBPayment");
        else if (self) self->ReceivePayment(*pay);
    };
    GCReceiveReward::receiveRewardMsg = [self](vesk::GCBase* reply) {
        auto* reward = dynamic_cast<GCReceiveReward*>(reply);
        if (!reward) engine::Log::Error("GCReceiveReward.receiveRewardMsg: not a GCReceiveReward");
        else if (self) self->ReceiveReward(*reward);
    };
}

// --- start-up ---

void Abroad2Manager::loadConfig(const vesk::RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener) {
    engine::Log::Info("Abroad2Manager.loadConfig");
    // Comes before the assignments, so a second call changes neither the listener nor the config.
    // Both must be in place before StartServer, since the mute switch and the login's reply read
    // them.
    if (isInit) return;
    redPacketListener = std::move(listener);
    redPacketConfig = config;
    debugOn = config.debugOn;
    if (NotificationManager::Exists()) NotificationManager::Instance()->Init(config);
    StartServer(config.redPacketServerUrl.value_or(std::vector<std::string>{}));
}

void Abroad2Manager::StartServer(const std::vector<std::string>& serverUrls) {
    if (isInit) return;
    vesk::NetworkManager::Init(this);
    // Must be set before the request at the end goes out: while it is false the server link gives
    // an empty address and Update pumps no replies.
    isInit = true;
    // The switch asks the current listener at the moment of the call, so a listener set or cleared
    // later counts; with none, sound is not muted.
    RedPacketSoundManager::Instance().SetMuteSwitch(
        [] { return redPacketListener && redPacketListener->isGameSoundMute(); });
    // One address is drawn for the whole run. The draw relies on Range leaving out its upper
    // bound: with three addresses the index must be 0, 1 or 2. An empty list is logged and
    // start-up goes on.
    if (serverUrls.empty())
        engine::Log::Error("Abroad2Manager: no server address (redPacketServerUrl is empty)");
    else
        url = serverUrls[size_t(engine::Random::Range(0, int(serverUrls.size())))];
    // Handlers are added here, not replaced; the isInit check at the top keeps a second call from
    // showing the tip twice for one error.
    vesk::NetworkManager::errorHandlerAction.push_back([](const vesk::CGBase&) { Tip("abroad30"); });
    SendInitModelMsg(int(modelType::CountryModel));
}

// Returns whether a request went out. The country page is held back by its own flag, while the
// other pages share one interval, so a bubble request within 3 s of a turn-table request is
// dropped too.
bool Abroad2Manager::SendInitModelMsg(int type) {
    engine::Ref<Abroad2Manager> self = this;
    auto reply = [self](vesk::GCBase* r) {
        if (self) self->ReceiveInitModelMsg(r);
    };
    if (type == int(modelType::CountryModel)) {
        // The error path below is what clears this flag, so once the page has been answered a
        // further call returns false.
        if (isSendingCountryModelMsg) return false;
        isSendingCountryModelMsg = true;
        // The second argument is the language. The login that tells it has not been sent yet, so 0
        // goes here and the other pages send gcLogin.language.
        CGInitModel(type, 0)
            .SendBMessage(5000)
            .AddBMessageEvent(reply)
            // Its reply sends the login: one lost request must not leave the
            // whole run without one. Asked again as a failed login is.
            .AddErrorAction([self] {
                if (!self) return;
                // Cleared before asking again, as the retry would otherwise be turned away by the
                // check at the top of this branch.
                self->isSendingCountryModelMsg = false;
                if (++self->countryModelErrorCount <= kMaxLoginErrors)
                    self->SendInitModelMsg(int(modelType::CountryModel));
            });
        return true;
    }
    const float now = engine::Time::realtimeSinceStartup;
    // The stored time is empty until a first request, which therefore passes however early it
    // comes. After a request at 10.0, one at 13.0 is dropped and one at 13.1 goes. Dropped
    // requests do not move the time, so they do not prolong the wait.
    if (lastSendInitModelTime && now - *lastSendInitModelTime <= kPageInterval) {
        DebugLog(engine::Concat("catalogue ", type, " asked for again within 3 s: dropped"));
        return false;
    }
    lastSendInitModelTime = now;
    // Remembers that somebody wants the bubble window: the reply opens it only while this is set,
    // and a failed request clears it, so a bubble page arriving unasked just updates the data.
    if (type == int(modelType::BubbleModel)) bubbleAsked_ = true;
    CGInitModel(type, gcLogin.language)
        .SendBMessage(5000)
        .AddBMessageEvent(reply)
        .AddErrorAction([self, type] {
            if (self && type == int(modelType::BubbleModel)) self->bubbleAsked_ = false;
        });
    return true;
}

void Abroad2Manager::ReceiveInitModelMsg(vesk::GCBase* reply) {
    auto* model = dynamic_cast<GCInitModel*>(reply);
    if (!model) return;
    // Set for whichever page arrives, then taken back below for the country page; receiveLoginMsg
    // tests it to decide whether the turn-table page still has to be asked for.
    isInitModels = true;
    GCInitModel::gcInitModel = std::make_shared<GCInitModel>(*model);
    // The page is stored before the login is sent, because the login's reply looks up its country
    // in countryPage.
    setModelData(*model);
    if (model->operateType == int(modelType::CountryModel)) {
        isInitModels = false;
        if (!isLoginSuccess) sendLogin();
    } else if (model->operateType == int(modelType::BubbleModel) && bubbleAsked_) {
        bubbleAsked_ = false;
        GameUIManager::GetInstance()->OpenUI<Abroad2BubbleWindow>();
    }
}

// Takes just the pages the reply carries, so replies for single pages add up; a missing page
// leaves the stored one alone, while one that is present but empty clears it.
void Abroad2Manager::setModelData(const GCInitModel& model) {
    if (model.countryPage) countryPage = *model.countryPage;
    if (model.turntablePage) turntablePage = *model.turntablePage;
    if (model.bubblePage) {
        bubblePage.clear();
        for (const BubbleModel& b : *model.bubblePage) {
            // The first card with an id wins. setBubbleModel replaces cards by id, so two with the
            // same id would both be overwritten by one claim.
            const bool duplicate = std::any_of(bubblePage.begin(), bubblePage.end(),
                                               [&](const BubbleModel& o) { return o.id == b.id; });
            if (b.id <= 0 || duplicate)
                engine::Log::Error(engine::Concat("GCInitModel.bubblePage: bubble id ", b.id, " left out"));
            else
                bubblePage.push_back(b);
        }
    }
    if (model.BPhoneTemplate) BPhoneTemplate = *model.BPhoneTemplate;
    if (model.payTypePage) payTypePage = *model.payTypePage;
    if (model.cashPage) {
        // Offers are found by their cashId: one offer per positive id.
        cashPage.clear();
        for (const BCashModel& o : *model.cashPage) {
            // FindOffer searches the page being built, so the later of two offers with one id is
            // left out. A cost of NaN has to go as well: handleCashBtn's test balance < cost is
            // false for NaN and would let the offer through.
            if (o.cashId <= 0 || FindOffer(o.cashId) || !std::isfinite(o.cashAmount) || !std::isfinite(o.cost)) {
                engine::Log::Error(engine::Concat("GCInitModel.cashPage: offer with cashId ", o.cashId, " left out"));
                continue;
            }
            cashPage.push_back(o);
        }
    }
    // Merged by cashId, unlike the pages above: an entry replaces the one with its id, and entries
    // the reply does not mention stay.
    if (model.BCashLoopTemplate)
        for (const LoopModel& l : *model.BCashLoopTemplate) BCashLoopTemplate[l.cashId] = l;
    // Rebuilt from what is stored, so a second catalogue never doubles them.
    cashMoneyPage.clear();
    cashGoldPage.clear();
    for (const BCashModel& o : cashPage) {
        // An offer of any other cashType is in neither list, so NextOffer does not propose it, but
        // it stays in cashPage where FindOffer finds it.
        if (o.cashType == 1) cashMoneyPage.push_back(o);
        else if (o.cashType == 2) cashGoldPage.push_back(o);
    }
    openPayPage.clear();
    for (const PayTypeModel& p : payTypePage)
        if (p.on == "1") openPayPage.push_back(p);
}

void Abroad2Manager::sendLogin() {
    // Lets one login be out at a time. Both endings clear the flag, receiveLoginMsg for a reply
    // and the error action for a failure, and do so before a retry, which would otherwise return
    // here.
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
            self->isSendLoading = false;
            if (++self->errorCount <= kMaxLoginErrors) self->sendLogin();
        });
}

// Applies the first usable login; later ones are dropped. The order of the steps matters: spins,
// currency and parities are settled before isLoginSuccess and loginDataEvent tell the rest of the
// game to read them.
void Abroad2Manager::receiveLoginMsg(vesk::GCBase* reply) {
    isSendLoading = false;
    auto* login = dynamic_cast<vesk::GCLogin*>(reply);
    if (!login || isLoginSuccess) return;  // applied once per run
    if (login->id <= 0) {
        engine::Log::Error(engine::Concat("Abroad2Manager login: no player id (", login->id, ")"));
        // A login without a player counts against the same errorCount as lost requests, so mixed
        // failures share one limit.
        if (++errorCount <= kMaxLoginErrors) sendLogin();
        return;
    }
    std::vector<LoopDownModel> orders =
        ParseList<LoopDownModel>(login->countDownList, "countDownList", &vesk::GCLogin::getCountDown);
    std::vector<BTurnTableExtra> extras =
        ParseList<BTurnTableExtra>(login->turntableExtraList, "turntableExtraList", &vesk::GCLogin::GetTurnTableExtras);

    // 1
    gcLogin = *login;
    vesk::CGBase::UserId(login->id);
    // Corrected in the stored copy, which CheckedSpins reads as its upper limit, so this has to
    // come before the spins are checked.
    if (login->bMaxTurntableNum < 0) {
        engine::Log::Error(engine::Concat("Abroad2Manager login: a table of ", login->bMaxTurntableNum, " spins"));
        gcLogin.bMaxTurntableNum = 0;
    }
    surplusTurntableNum = CheckedSpins(login->surplusTurntableNum, "Abroad2Manager login");
    engine::Log::Info(engine::Concat("Abroad2Manager login, id ", login->id));
    rewardADCount = PlayerPrefs::GetInt("REWARD_AD_COUNT", 0);
    // 2
    if (!isInitModels) SendInitModelMsg(int(modelType::TurnTableModel));
    // 3: the server's time of the first login; none sent, none stored.
    if (login->time > 0 && !PlayerPrefs::HasKey("NEW_USER_CREATE_TIME")) {
        // Both days are written together and under one check, so later logins do not move the
        // start or the end of the phone offer. IsPhoneOfferOver reads them back and needs both.
        const int64_t first = GetDateTime(login->time);
        PlayerPrefs::SetString("NEW_USER_CREATE_TIME", formatTime(first));
        PlayerPrefs::SetString("NEW_USER_PHONE_TIME", calcTime(first, login->phoneDuration));
    }
    // 4
    parities = false;
    // The defaults come first and stand when the country is not on the page, which also covers an
    // empty page.
    currencyCode = "$";
    auto country = std::find_if(countryPage.begin(), countryPage.end(),
                                [&](const CountryModel& c) { return c.id == login->language; });
    if (country == countryPage.end()) {
        engine::Log::Warning(engine::Concat("Abroad2Manager login: no country ", login->language, "; \"$\" it is"));
    } else {
        currencyCode = country->currencySymbol;
        // The limit counts characters, while size() in the log gives bytes: "₫" is one character
        // but three bytes in UTF-8, and cutting by bytes could split it.
        if (abroad2::CharCount(currencyCode) > kMaxSymbolChars) {
            engine::Log::Warning(engine::Concat("CountryModel ", country->id, ": a currency symbol of ",
                                                currencyCode.size(), " bytes, cut for showing"));
            currencyCode = abroad2::CutChars(currencyCode, kMaxSymbolChars);
        }
        parities = country->parities == 1;
    }
    // 5
    isLoginSuccess = true;
    // Raised after the currency and the spins are stored, because handlers may read them at once.
    loginDataEvent.BroadCastEvent();
    if (!isShowAutoWindow && redPacketConfig && redPacketConfig->isOpenRedEnvelope) {
        isShowAutoWindow = true;
        GameUIManager::GetInstance()->OpenUI<Abroad2AutoWindow>();
    }
    // 6
    if (redPacketListener) redPacketListener->onInitSuccess(&gcLogin);
    // 7
    if (!UsableMoney(login->sumCash)) {
        engine::Log::Error(engine::Concat("Abroad2Manager login: sumCash ", login->sumCash, " is no balance"));
        // Step 1 copied the bad value along with the rest of the login, so it is overwritten with
        // the balance CGBase holds; handleCashBtn compares costs with this field. The gold below
        // is treated the same way.
        gcLogin.sumCash = vesk::CGBase::GetPlayerMoney();
    } else {
        gcLogin.SetCurrentMoney(login->sumCash, true, false);
    }
    if (login->currentGold < 0) {
        engine::Log::Error(engine::Concat("Abroad2Manager login: currentGold ", login->currentGold, " is no balance"));
        gcLogin.currentGold = vesk::CGBase::GetPlayerGold();
    } else {
        gcLogin.SetCurrentGold(login->currentGold, true, false);
    }
    // 8
    InitPhoneDownTime();
    InitCashDownTime();
    // 9
    if (!orders.empty()) {
        // Replaced only by a list that has entries: malformed text reads as empty and so does not
        // wipe the orders held. refreshModelData then sorts loops into the lists by type.
        loops = std::move(orders);
        refreshModelData();
    }
    if (!extras.empty()) turnExtras = std::move(extras);
    // 10
    if (Abroad2BubblePlane* bubble = engine::FindObjectOfType<Abroad2BubblePlane>()) bubble->Init();
    if (!subscribed_) {
        // Keeps the handlers from being added twice, which would make triggerInv count one closed
        // reward as two.
        subscribed_ = true;
        refreshCashModelEvent.AddEventHandler({this, &Abroad2Manager::refreshCashPlane});
        closeRewardEvent.AddEventHandler({this, &Abroad2Manager::triggerInv});
    }
}

void Abroad2Manager::sendTurnTableMsg(std::function<void(const vesk::GCMessage::B::GCTurnTable&)> onReply,
                                      std::function<void()> onFail) {
    // The caller hears of the outcome either way: a reply of the wrong type, or one that comes
    // after the manager is gone, ends as a failure. On success the reply and the spin count are
    // stored before onReply, so the callback can read them from the manager.
    engine::Ref<Abroad2Manager> self = this;
    vesk::CGMessage::B::CGTurnTable()
        .SendBMessage(5000)
        .AddBMessageEvent([self, onReply, onFail](vesk::GCBase* reply) {
            auto* spin = dynamic_cast<vesk::GCMessage::B::GCTurnTable*>(reply);
            if (!self || !spin) {
                if (onFail) onFail();
                return;
            }
            self->gcTurnTable = *spin;
            self->surplusTurntableNum = self->CheckedSpins(spin->surplusTurntableNum, "GCTurnTable");
            if (onReply) onReply(*spin);
        })
        .AddErrorAction(onFail);
}

int Abroad2Manager::CheckedSpins(int reported, const char* where) const {
    // The lower bound of 0 keeps clamp's limits in order, as std::clamp is undefined when the low
    // one is above the high one. With a table of 10, a report of 12 is logged and becomes 10, and
    // -3 becomes 0.
    const int table = std::max(0, gcLogin.bMaxTurntableNum);
    if (reported >= 0 && reported <= table) return reported;
    engine::Log::Error(engine::Concat(where, ": ", reported, " spins left of ", gcLogin.bMaxTurntableNum));
    return std::clamp(reported, 0, table);
}

bool Abroad2Manager::IsPhoneOfferOver() const {
    const std::string last = PlayerPrefs::GetString("NEW_USER_PHONE_TIME", "");
    const std::string first = PlayerPrefs::GetString("NEW_USER_CREATE_TIME", "");
    // The days are compared as text, which follows the calendar only when both are digits of equal
    // length with the largest unit first; anything else, a missing entry included, is turned away
    // here.
    auto day = [](const std::string& d) {
        return d.size() == 8 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!day(last) || !day(first)) {
        engine::Log::Warning(engine::Concat("Abroad2Manager: the phone offer's days are unknown (\"", first, "\", \"",
                                            last, "\"); it counts as ended"));
        return true;
    }
    // The login's server time; the device's clock when the login told none.
    const int64_t now = gcLogin.updateTime > 0 ? gcLogin.updateTime : engine::WallClock::NowMilliseconds();
    // The last day itself already counts as over: with "20300105" stored, the offer still runs on
    // "20300104" and has ended on "20300105".
    return formatTime(GetDateTime(now)) >= last;
}

// --- orders ---

bool Abroad2Manager::UsableOrder(const LoopDownModel& order, const char* where) const {
    if (!IsKnownLoopDownType(order.type)) {
        engine::Log::Error(engine::Concat(where, ": order type ", order.type, " left out"));
        return false;
    }
    // A cash order must name an offer in cashPage. For the two phone types the cashId is not
    // looked up.
    const bool phone = order.type == int(LoopDownType::Phone) || order.type == int(LoopDownType::PhoneFail);
    if (!phone && !FindOffer(order.cashId)) {
        engine::Log::Error(engine::Concat(where, ": an order of the unknown offer ", order.cashId, " left out"));
        return false;
    }
    return true;
}

void Abroad2Manager::refreshModelData() {
    // With no orders loaded the sorted lists stay as they are; they are cleared only when there is
    // something to fill them from.
    if (loops.empty()) return;
    cashModels.clear();
    failModels.clear();
    trueModels.clear();
    for (const LoopDownModel& m : loops) {
        switch (m.type) {
            case int(LoopDownType::Cash): cashModels.push_back(m); break;
            case int(LoopDownType::Fail): failModels.push_back(m); break;
            case int(LoopDownType::CashTrue):
                // A paid-out order stands in both lists: HasOpenOrder finds it in cashModels and
                // tells by its type that it is closed, and NextOffer passes over its offer.
                cashModels.push_back(m);
                trueModels.push_back(m);
                break;
            case int(LoopDownType::Phone):
            // One phone order is kept, so the last in the list wins, and refreshPhoneModelEvent is
            // raised for each one met.
            case int(LoopDownType::PhoneFail): setPhoneModel(m); break;
            default: engine::Log::Error(engine::Concat("countDownList: order type ", m.type, " left out")); break;
        }
    }
}

// Keeps one cash order per cashId: the old one leaves every list before the new one is added, so
// an order that goes from Cash to Fail changes lists and does not appear twice. Phone orders in
// loops stay even when they share the id. The argument must not refer into these lists, since the
// erasing would destroy it; the callers pass copies.
void Abroad2Manager::UpsertOrder(const LoopDownModel& order) {
    auto drop = [&](std::vector<LoopDownModel>& list) {
        std::erase_if(list, [&](const LoopDownModel& m) { return m.cashId == order.cashId; });
    };
    drop(cashModels);
    drop(failModels);
    drop(trueModels);
    std::erase_if(loops, [&](const LoopDownModel& m) { return m.cashId == order.cashId && m.type != int(LoopDownType::Phone) &&
                                                          m.type != int(LoopDownType::PhoneFail); });
    loops.push_back(order);
    if (order.type == int(LoopDownType::Fail)) {
        failModels.push_back(order);
    } else {
        cashModels.push_back(order);
        if (order.type == int(LoopDownType::CashTrue)) trueModels.push_back(order);
    }
}

// The pointer leads into the caller's list and holds only until that list changes; null means no
// order with this id.
const LoopDownModel* Abroad2Manager::FindOrder(const std::vector<LoopDownModel>& list, int cashId) {
    for (const LoopDownModel& m : list)
        if (m.cashId == cashId) return &m;
    return nullptr;
}

// A failed order counts as open, and so does one in cashModels unless it is paid out. An offer
// without an order gives false.
bool Abroad2Manager::HasOpenOrder(int cashId) const {
    if (FindOrder(failModels, cashId)) return true;
    const LoopDownModel* open = FindOrder(cashModels, cashId);
    return open && open->type != int(LoopDownType::CashTrue);
}

// The result points into cashPage, which setModelData clears and refills, so it must not be kept
// across a catalogue reply.
const BCashModel* Abroad2Manager::FindOffer(int cashId) const {
    for (const BCashModel& o : cashPage)
        if (o.cashId == cashId) return &o;
    return nullptr;
}

const LoopModel* Abroad2Manager::FindLoop(int cashId) const {
    auto it = BCashLoopTemplate.find(cashId);
    return it == BCashLoopTemplate.end() ? nullptr : &it->second;
}

void Abroad2Manager::setPhoneModel(const LoopDownModel& m) {
    phoneModel = m;
    refreshPhoneModelEvent.BroadCastEvent();
}

// Stored before the event, whose handlers read cashModel; after the login refreshCashPlane is one
// of them. This does not start the countdown: ReceiveCash calls InitCashDownTime afterwards.
void Abroad2Manager::setCashModel(const LoopDownModel& m) {
    cashModel = m;
    refreshCashModelEvent.BroadCastEvent();
}

// Updates both the last card and its entry on the page, then raises the event. An id that is not
// on the page would change bubbleModel alone, which is why ReceiveReward checks for it first.
void Abroad2Manager::setBubbleModel(const BubbleModel& m) {
    bubbleModel = m;
    for (BubbleModel& b : bubblePage)
        if (b.id == m.id) b = m;
    refreshBubbleModelEvent.BroadCastEvent();
}

void Abroad2Manager::setTurnExtraModel(const BTurnTableExtra& m) {
    bExtra = m;
    for (BTurnTableExtra& e : turnExtras)
        if (e.id == m.id) e = m;
    refreshTurnExtraModelEvent.BroadCastEvent();
}

namespace {
// An order's countdown from its seconds left (none below zero; the end
// within the clock's range).
void Restart(CountData& count, engine::Component* owner, const LoopDownModel& order, CountType type) {
    // A surplus of -5 becomes 0 and the countdown ends at once. The type is 64 bits wide for the
    // multiplication below: 3,000,000 seconds are 3,000,000,000 milliseconds, more than a 32-bit
    // int holds.
    const int64_t seconds = std::max(0, order.surplus);
    count.Init(owner, std::min(engine::WallClock::NowMilliseconds() + seconds * 1000, Abroad2Manager::kMaxInstant), type, 0);
}
}  // namespace

void Abroad2Manager::InitCashDownTime() {
    if (!cashModel) return;
    engine::Log::Info("提现倒计时开始");
    Restart(cashDownTime, this, *cashModel, CountType::CashTime);
}

void Abroad2Manager::InitPhoneDownTime() {
    if (!phoneModel) return;
    engine::Log::Info("手机倒计时开始");
    Restart(phoneDownTime, this, *phoneModel, CountType::phoneTime);
}

void Abroad2Manager::refreshCashPlane() {
    if (!cashModel) return;
    // Items can be destroyed while still listed, hence the null test. Both lists are walked
    // because an order carries its offer's id and the offer may be in money or in gold.
    for (auto& item : moneyCashItems)
        if (item && item->id == cashModel->cashId) item->refreshTips();
    for (auto& item : coinCashItems)
        if (item && item->id == cashModel->cashId) item->refreshTips();
}

// --- buttons ---

void Abroad2Manager::handleCashBtn(const BCashModel& model, engine::ui::SpritePtr sprite) {
    RedPacketSoundManager::Click();
    // Type 1 is paid from money and type 2 from gold; any other type has a balance of 0 and is
    // refused as soon as it costs something. A balance equal to the cost is enough: 500 buys an
    // offer of 500, 499.99 shows the tip.
    const double balance = model.cashType == 1 ? gcLogin.sumCash : model.cashType == 2 ? gcLogin.currentGold : 0;
    if (balance < model.cost) {
        Tip("abroad31");
        return;
    }
    // OpenUI takes no arguments, so the chosen offer and its sprite are left here before a window
    // opens.
    currCashModel = model;
    currCashSprite = std::move(sprite);
    currCashId = model.cashId;
    GameUIManager* ui = GameUIManager::GetInstance();
    // The window for true cash is used when the catalogue has pay types; gold offers, and all
    // offers when there are none, go to the plain order window.
    if (!payTypePage.empty() && model.cashType != 2)
        ui->OpenUI<Abroad2TrueCashOrderWindow>();
    else
        ui->OpenUI<Abroad2CashOrderWindow>();
}

void Abroad2Manager::handleDetailBtn(const BCashModel& model, engine::ui::SpritePtr sp) {
    RedPacketSoundManager::Click();
    currCashSprite = std::move(sp);
    currCashId = model.cashId;
    // Opens no window itself: ReceiveCash does that when the reply for LookDetail brings an order.
    CGBCash::sendStatic(CashType::LookDetail, "", model.cashId, "", "", "",
                        [] { cashReplyEvent.BroadCastEvent(int(CashType::LookDetail)); });
}

// --- replies ---

void Abroad2Manager::ReceiveCash(const GCBCash& reply) {
    // Each balance is checked and applied by itself, so a bad gold value does not hold back good
    // money, and a reply that refuses the order still updates both.
    if (reply.currentGold >= 0) gcLogin.SetCurrentGold(reply.currentGold, true, true);
    else engine::Log::Error(engine::Concat("GCBCash: currentGold ", reply.currentGold, " is no balance"));
    if (UsableMoney(reply.sumCash)) gcLogin.SetCurrentMoney(reply.sumCash, true, true);
    else engine::Log::Error(engine::Concat("GCBCash: sumCash ", reply.sumCash, " is no balance"));
    std::optional<LoopDownModel> order = reply.order;
    // An order that cannot be used is dropped here, so the code below treats the reply as one
    // without an order.
    if (order && !UsableOrder(*order, "GCBCash")) order.reset();
    GameUIManager* ui = GameUIManager::GetInstance();
    // The order shown from now on; a reply without one is a refusal.
    auto take = [&](const char* refused) {
        if (!order) {
            Tip(refused);
            return false;
        }
        // The lists come first, because setCashModel raises an event whose handlers may look the
        // order up; the countdown comes last, because it reads the model just set.
        UpsertOrder(*order);
        setCashModel(*order);
        InitCashDownTime();
        return true;
    };
    switch (reply.operateType) {
        case int(CashType::Cash):
            // A refusal leaves the order window open, so the player can try again from there.
            if (!take("abroad57")) break;
            ui->CloseUI<Abroad2CashOrderWindow>();
            ui->CloseUI<Abroad2TrueCashOrderWindow>();
            ui->OpenUI<Abroad2CashWindow>();
            break;
        case int(CashType::LookDetail):
            if (take("abroad57")) ui->OpenUI<Abroad2CashWindow>();
            break;
        case int(CashType::CashNext):
            // Refreshes the order, its countdown and the items; no window is opened or closed for
            // this type.
            take("abroad2");
            break;
        case int(CashType::PhoneNext):
        case int(CashType::PhoneDetail):
            // UsableOrder accepts cash orders too, and one of those would become phoneModel and
            // drive the phone countdown.
            if (order && order->type != int(LoopDownType::Phone) && order->type != int(LoopDownType::PhoneFail)) {
                engine::Log::Error(engine::Concat("GCBCash: a phone reply with an order of type ", order->type, " left out"));
                order.reset();
            }
            if (order) {
                // A queue place below the first is none: the last one stays.
                if (reply.draw_phone_ranking >= 1) phoneRanking = reply.draw_phone_ranking;
                else if (order->id == 2)
                    engine::Log::Error(engine::Concat("GCBCash: phone ranking ", reply.draw_phone_ranking, " left out"));
                setPhoneModel(*order);
                if (reply.operateType == int(CashType::PhoneNext)) ui->CloseUI<Abroad2PhoneOrderWindow>();
                // PhoneNext and PhoneDetail can both arrive while the phone window is open, so it
                // is opened only when it is not there.
                if (!ui->GetUI<Abroad2PhoneWindow>()) ui->OpenUI<Abroad2PhoneWindow>();
            }
            InitPhoneDownTime();
            break;
        default:
            engine::Log::Error(engine::Concat("GCBCash: operateType ", reply.operateType, " not known"));
            break;
    }
    // Raised last and for refusals and unknown types too, so a window waiting for the reply is
    // told and finds the new state in place.
    cashReplyEvent.BroadCastEvent(reply.operateType);
}

void Abroad2Manager::ReceivePayment(const GCBPayment& reply) {
    // A payment that failed changes no balance and no order and just shows a tip; the order window
    // closes after either result.
    if (reply.result == int(resultType::Success)) {
        if (reply.currentGold >= 0) gcLogin.SetCurrentGold(reply.currentGold, true, true);
        if (UsableMoney(reply.sumCash)) gcLogin.SetCurrentMoney(reply.sumCash, true, true);
        else engine::Log::Error(engine::Concat("GCBPayment: sumCash ", reply.sumCash, " is no balance"));
        Tip("abroad56");
        if (reply.order && UsableOrder(*reply.order, "GCBPayment")) {
            LoopDownModel paid = *reply.order;
            UpsertOrder(paid);
            // Listed as paid out whatever its type says: the payment went through.
            if (!FindOrder(trueModels, paid.cashId)) trueModels.push_back(paid);
            setCashModel(paid);
        }
    } else {
        // The server's words, shown as they are.
        abroad2::ShowTip(reply.tip.empty() ? abroad2::Text("abroad57") : reply.tip);
    }
    GameUIManager::GetInstance()->CloseUI<Abroad2TrueCashOrderWindow>();
}

void Abroad2Manager::ReceiveReward(const GCReceiveReward& reply) {
    // The card first: the fly-in's end looks at what is taken.
    if (reply.model) {
        if (std::any_of(bubblePage.begin(), bubblePage.end(), [&](const BubbleModel& b) { return b.id == reply.model->id; }))
            setBubbleModel(*reply.model);
        else
            engine::Log::Error(engine::Concat("GCReceiveReward: bubble ", reply.model->id, " is not on the page"));
    }
    // One fly-in end for the whole reply, raised at once when nothing flies,
    // so whoever waits for it (the bubble window) is never left waiting.
    collectFlyIns_ = true;
    // While collectFlyIns_ is set, FlyInEnded counts but raises nothing. Otherwise a fly-in that
    // ends at once could bring the count to 0 after the money and again after the gold, and one
    // reply would raise the event twice.
    flyInsPending_ = 0;
    if (UsableMoney(reply.sumCash)) refreshMoney(reply.sumCash);
    else engine::Log::Error(engine::Concat("GCReceiveReward: sumCash ", reply.sumCash, " is no balance"));
    if (reply.currentGold >= 0) refreshGold(reply.currentGold);
    else engine::Log::Error(engine::Concat("GCReceiveReward: currentGold ", reply.currentGold, " is no balance"));
    collectFlyIns_ = false;
    GameUIManager* ui = GameUIManager::GetInstance();
    // The finished claim closes before ShowExtra opens the next one: the new window is of the same
    // class, so closing afterwards would shut it instead.
    ui->CloseUI<Abroad2GetMoneyWindow>();
    ui->CloseUI<Abroad2GetCoinWindow>();
    if (reply.operateType == int(RewardType::ShowExtra)) {
        // Amount and type are set before OpenUI, because the window takes its claim when it opens.
        unclaimedRewardNum = reply.bonusNum;
        currType = RewardType::TurntableAccumulate;
        ui->OpenUI<Abroad2GetMoneyWindow>();
    } else if (reply.operateType == int(RewardType::TurntableAccumulate) && reply.ExtraReward) {
        setTurnExtraModel(*reply.ExtraReward);
    }
    // Zero means that nothing flew or that all ended while the event was held back. With fly-ins
    // still in the air, the last call of FlyInEnded raises it.
    if (flyInsPending_ == 0) redMoveEndEevent.BroadCastEvent();
    rewardReplyEvent.BroadCastEvent();
}

void Abroad2Manager::FlyInStarted(bool gold) {
    // Counted before the start, because ended() can run at once, as it does below when there is no
    // move manager.
    ++flyInsPending_;
    engine::Ref<Abroad2Manager> self = this;
    auto ended = [self] {
        if (self) self->FlyInEnded();
    };
    if (Abroad2RedMoveManager* fly = Abroad2RedMoveManager::Instance()) {
        if (gold) fly->AddGold(ended);
        else fly->AddMoney(ended);
    } else {
        ended();
    }
}

void Abroad2Manager::FlyInEnded() {
    // ReceiveReward sets the count back to 0 while fly-ins of an earlier reply may still be in the
    // air; the test keeps their late endings from taking it below zero.
    if (flyInsPending_ > 0) --flyInsPending_;
    if (flyInsPending_ == 0 && !collectFlyIns_) redMoveEndEevent.BroadCastEvent();
}

// --- rewards and ads ---

void Abroad2Manager::receiveGamePass(const GCGamePass& reply, const std::function<void()>& closeAction) {
    // closeAction is accounted for on each path: where no window opens it is called at once,
    // otherwise the window gets it as its close action. A new early return must call it too, or
    // the caller waits in vain.
    gcGamePass = reply;
    engine::Log::Info(engine::Concat("receiveGamePass: unclaimedRed ", reply.unclaimedRed));
    // The claim in progress keeps its context; the server keeps this amount
    // and offers it again after the cooldown.
    if (IsClaimWindowOpen()) {
        engine::Log::Info("receiveGamePass: a claim window is open; offered again later");
        if (closeAction) closeAction();
        return;
    }
    // UsableMoney accepts 0, which is a proper balance but nothing to claim, so zero is refused
    // separately.
    if (!UsableMoney(reply.unclaimedRed) || reply.unclaimedRed <= 0) {
        engine::Log::Error(engine::Concat("receiveGamePass: nothing to claim in ", reply.unclaimedRed));
        if (closeAction) closeAction();
        return;
    }
    currType = RewardType::Cash;
    unclaimedRewardNum = reply.unclaimedRed;
    VeskGames::ad::AdManager::Instance()->hideNative();
    auto window = GameUIManager::GetInstance()->OpenUI<Abroad2GetMoneyWindow>();
    if (!window) {
        if (closeAction) closeAction();
        return;
    }
    window->AddCloseAction(closeAction);
}

// Compares exact types, so another window derived from Abroad2ClaimWindow would have to be named
// here before receiveGamePass waits for it.
bool Abroad2Manager::IsClaimWindowOpen() {
    // Asked every fixed step by the puzzle: makes no window manager.
    for (const auto& [type, window] : GameUIManager::mTypeScreens)
        if (type == typeid(Abroad2GetMoneyWindow) || type == typeid(Abroad2GetCoinWindow)) return true;
    return false;
}

void Abroad2Manager::showAD(const std::string& position, std::function<void()> action, std::function<void()> failed) {
    // Counted and stored before the decision, so the number compared is that of this claim: with
    // abroadFreeRedNum at 3, claims one to three pay without a video and the fourth needs one. A
    // claim whose video fails counts as well, and the login reads the stored number back.
    rewardADCount += 1;
    PlayerPrefs::SetInt("REWARD_AD_COUNT", rewardADCount);
    // Without a config the value comes from a default RedPacketConfig, so the default is kept in
    // one place.
    const int freeClaims = redPacketConfig ? redPacketConfig->abroadFreeRedNum : vesk::RedPacketConfig{}.abroadFreeRedNum;
    if (freeClaims >= rewardADCount) {
        if (action) action();
        return;
    }
    // One ending per video: watched to the end pays, anything else releases.
    auto ended = std::make_shared<bool>(false);
    auto listener = std::make_shared<VeskGames::ad::AdShowListener>();
    listener->onCloseListener = [ended, action](const std::string&, VeskGames::ad::AdInfo*) {
        // The callbacks share one flag through the pointer, and it is set before action runs. A
        // second report, even one raised from inside action, stops here, so one video cannot both
        // pay and fail.
        if (*ended) return;
        *ended = true;
        if (action) action();
    };
    auto notPaid = [ended, failed] {
        if (*ended) return;
        *ended = true;
        if (failed) failed();
    };
    listener->onDissmissListener = [notPaid](const std::string&) { notPaid(); };
    listener->onErrorListener = [notPaid](const std::string&, const std::string&) { notPaid(); };
    VeskGames::ad::AdManager::Instance()->hideNative();
    // When no video starts there is no callback to wait for, so false is taken as not paid. If the
    // listener has already reported an error, the flag keeps failed from running twice.
    if (!showRewardAD(position, listener, true, true)) notPaid();
}

bool Abroad2Manager::showRewardAD(const std::string& position, std::shared_ptr<VeskGames::ad::AdShowListener> listener,
                                  bool, bool) {
    if (!redPacketListener) {
        engine::Log::Error("Abroad2Manager.showRewardAD: no listener to show a video");
        return false;
    }
    // The result says whether a video was started; showAD releases the claim when it is false.
    return redPacketListener->ShowRewardAD(position, std::move(listener), true);
}

bool Abroad2Manager::ShowInterstitialAD(const std::string& position,
                                        std::shared_ptr<VeskGames::ad::AdShowListener> listener) {
    return redPacketListener && redPacketListener->ShowInterstitialAD(position, std::move(listener));
}

void Abroad2Manager::triggerInv() {
    // Runs for each closeRewardEvent after the login. With a limit of 3, the first three closes
    // just count and the fourth asks for the ad and starts again from 0, whether or not an ad was
    // shown.
    closeNum += 1;
    const int limit =
        redPacketConfig ? redPacketConfig->redPacketCloseEventNum : vesk::RedPacketConfig{}.redPacketCloseEventNum;
    if (closeNum > limit) {
        ShowInterstitialAD("closeRewardTriggerInv", nullptr);
        closeNum = 0;
    }
}

// --- small helpers ---

std::string Abroad2Manager::GetFakerPackName() {
    // The name is fetched once and kept; an empty result is not remembered, so the next call asks
    // again.
    if (fakerPackName.empty()) fakerPackName = vesk::FakerPackName::Get();
    return fakerPackName;
}

void Abroad2Manager::DebugLog(const std::string& text) const {
    if (debugOn) engine::Log::Info(text);
}

void Abroad2Manager::AddMessageEvent(const std::string& type, vesk::CGBase::Callback handler) {
    vesk::MessagePump::B().AddMessageEvent(type, std::move(handler));
}

void Abroad2Manager::RemoveMessageEvent(const std::string& type) { vesk::MessagePump::B().RemoveMessageEvent(type); }

// Hands out no class in spite of its name: it tells whether the registry knows a reply by this
// name.
bool Abroad2Manager::GetClassByName(const std::string& name) {
    return vesk::ReplyRegistry::GetClassByName(name) != nullptr;
}

std::string Abroad2Manager::MoneyText(double value) const { return abroad2::Money(value, parities); }

// A key that was not stored reads as 0, so a player counts as organic only after a 1 has been
// saved.
bool Abroad2Manager::IsOrganic() { return PlayerPrefs::GetInt("isOrganic", 0) == 1; }

// Gives the first offer without an order, or the last eligible one when all have orders, so a
// window still has something to show. With offers 10, 20, 30 and orders for 10 and 20 it gives 30,
// and with orders for all three it gives 30 too. Null means no eligible offer. The pointer leads
// into a page that setModelData rebuilds.
const BCashModel* Abroad2Manager::NextOffer(bool gold) const {
    const std::vector<BCashModel>& page = gold ? cashGoldPage : cashMoneyPage;
    const bool organic = !gold && IsOrganic();
    const BCashModel* last = nullptr;
    for (const BCashModel& o : page) {
        // Organic players are not offered money offers whose naturalOn is 0, and such an offer
        // does not become the fallback either; gold offers are not filtered.
        if (organic && o.naturalOn == 0) continue;
        last = &o;
        if (!FindOrder(cashModels, o.cashId) && !FindOrder(failModels, o.cashId)) return &o;
    }
    return last;
}

engine::ui::SpritePtr Abroad2Manager::getMoneyIconInCountriesByLanguage() const {
    return ByIndex(countryIconSprites, gcLogin.language);
}

engine::ui::SpritePtr Abroad2Manager::getMoneyBgInCountriesByLanguage() const {
    return ByIndex(countryCashBgSprites, gcLogin.language);
}

engine::ui::SpritePtr Abroad2Manager::getBubbleIconInCountriesByLanguage(int type) const {
    // Icon 1 belongs to type 2, so the languages above 0 are shifted by one place: language 0 has
    // icon 0, language 1 has icon 2, language 4 has icon 5.
    if (type == 2) return ByIndex(bubbleIcons, 1);
    if (gcLogin.language == 0) return ByIndex(bubbleIcons, 0);
    if (gcLogin.language > 0 && size_t(gcLogin.language) + 1 < bubbleIcons.size())
        return bubbleIcons[size_t(gcLogin.language) + 1];
    // Reached when the language is negative or the list has no icon for it; type 1 then gives icon
    // 0, and a type outside the list gives the first icon through ByIndex.
    return ByIndex(bubbleIcons, type - 1);
}

void Abroad2Manager::Update() {
    if (!isInit) return;
    // Replies come before the countdowns, so a countdown that a reply restarts is stepped in the
    // same frame.
    vesk::MessagePump::B().Pump(debugOn);
    cashDownTime.Step();
    phoneDownTime.Step();
}
