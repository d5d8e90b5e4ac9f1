// RedEnvelopeManager: creation, start-up, login, money and gold, the pump
// and the entry buttons. The envelope cycle is in RedEnvelopeFlow.cpp, the
// withdrawal in RedEnvelopeWithdrawal.cpp.
#include "game/rewards/domestic/RedEnvelopeManager.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/frame/TipsManager.h"
#include "game/frame/uiframework/ResourcesMgr.h"
#include "game/i18n/detail/SystemLanguage.h"
#include "game/net/FakerPackName.h"
#include "game/net/MessagePump.h"
#include "game/net/NetworkManager.h"
#include "game/net/ReplyRegistry.h"
#include "game/net/messages/CGLogin.h"
#include "game/platform/GamePlugin.h"
#include "game/rewards/LoginDeviceRecord.h"
#include "game/rewards/NotificationManager.h"
#include "game/rewards/RedPacketSoundManager.h"
#include "game/rewards/RewardText.h"
#include "game/rewards/RewardUi.h"
#include "game/rewards/domestic/BubblePlane.h"
#include "game/rewards/domestic/GoldListManager.h"
#include "game/rewards/domestic/GoldPlane.h"
#include "game/tracking/DataTrackingManager.h"

ENGINE_REGISTER_COMPONENT_AS(
    "vesk.RedEnvelopeManager", vesk::RedEnvelopeManager, closeBtnShowDelay, textAnimSpeed,
    getPacketEffectImgBgRotateSpeed, RedEnvelope, mask, getCash, getAD, cashNum, getADLabel, winnersBtn, cashRecordBtn, waitOpen,
    waitOpenClickButton, waitOpenClose, waitOpenDesc, abroadWaitOpenTitle, haveOne, haveOpen, currRedNum, allRedNum,
    haveOpenCashTips, haveOpenTitle, haveOpenGetCashTitle, haveOpenGetCashImg, haveOpenGetCashBtn, haveOpenClose,
    haveOpenGetCashLabel, cashTips, cashTipsObj, cashNoEnoughTips, cashTipsClose, fillInfo, SubInfo, nameInput,
    acountInput, phoneInput, fillInfoCashTips, acountText, idText, fillInfoSubmit, fillInfoClose, subInfoClose,
    fillInfoTitle, subInfoTitle, fillInfoSubmitLabel, cashRecord, recordID, recordDate, recordCashNum,
    recordInfoCashLimitTips, cashRecordTitle, cashRecordClose, getPacketEffectObj, getPacketEffectText,
    getPacketEffectImgBg);

namespace vesk {

using engine::PlayerPrefs;
using VeskGames::Utils::GameUtils;

namespace {

// Applies to all logins, including the retry after an error, as both go through SendLoginMsg.
constexpr int64_t kLoginIntervalMs = 4000;
// Above the puzzle's windows, below the reward windows (and their order).
constexpr int kBackKeyOrder = 150;

// The holder is created on first use and not deleted, so it can be asked for at any point of
// start-up or shutdown.
engine::Ref<RedEnvelopeManager>& Current() {
    static auto* r = new engine::Ref<RedEnvelopeManager>();
    return *r;
}

// Raising both gold events from either side must not raise them twice.
bool raisingGold = false;

// isShow is static and would survive an engine reset, so it is put back here. The constant exists
// to make the registration run during static initialization.
const bool resetHook = engine::Engine::AddResetHook([] { RedEnvelopeManager::isShow = false; });

// Both forms accept a missing object, so Awake also works on a manager whose fields were not
// filled from a template.
void Off(engine::GameObject* go) {
    if (go) go->SetActive(false);
}
template <class C>
void Off(const engine::Ref<C>& c) {
    if (c) c->gameObject()->SetActive(false);
}

}  // namespace

// --- creation ---

RedEnvelopeManager* RedEnvelopeManager::Instance() {
    if (RedEnvelopeManager* m = Current().get()) return m;
    if (engine::TemplatePtr t = engine::Resources::LoadTemplate(kTemplate)) {
        if (engine::GameObject* go = engine::Instantiate(t)) {
            go->name = kTemplate;
            if (RedEnvelopeManager* m = Current().get()) return m;
        }
    }
    engine::Log::Error("RedEnvelopeManager: no template \"RedEnvelopeManager\"; the overlay is missing");
    engine::GameObject* go = engine::GameObject::Create(kTemplate);
    go->AddComponent<RedEnvelopeManager>();
    return Current().get();
}

bool RedEnvelopeManager::IsInstantiated() { return Current().get() != nullptr; }

void RedEnvelopeManager::Awake() {
    // The newest instance wins: the one before goes with its object.
    if (RedEnvelopeManager* old = Current().get(); old && old != this) engine::Destroy(old->gameObject());
    // OnDestroy clears this entry only if it still points to the object being destroyed. The
    // replaced manager can therefore go later without wiping out the new one.
    Current() = this;
    engine::DontDestroyOnLoad(gameObject());
    LoginDeviceRecord::Install();
    LinkTransport();
    // Passes gold changes raised on GCLogin on to goldChange. SetPlayerGold raises both itself and
    // sets raisingGold meanwhile, so its listeners hear one change once.
    goldForward_ = GCLogin::goldChangeEvent.Subscribe({this, [] {
        if (!raisingGold) goldChange.BroadCastEvent();
    }});

    for (engine::GameObject* panel : {fillInfo.get(), SubInfo.get(), cashTips.get(), haveOne.get(), waitOpen.get(),
                                      haveOpen.get(), cashRecord.get(), getPacketEffectObj.get(), mask.get()})
        Off(panel);
    // The entry buttons stay hidden until Init and RefreshState know which of them applies.
    Off(getCash);
    Off(getAD);
    Off(cashRecordBtn);
    Off(winnersBtn);
    Off(haveOpenCashTips);
    Off(getPacketEffectText);
    // PlayAmountEffect flies this text away and needs the starting place for its next run.
    if (getPacketEffectText) effectTextStart_ = getPacketEffectText->transform()->anchoredPosition;

    // The open button's pulse and the ad button icon's wobble, paused until asked for.
    if (waitOpenClickButton) {
        engine::Transform* t = waitOpenClickButton->transform();
        // One round takes 1.6 seconds (0.4, 0.4, 0.3, 0.3, 0.2) and repeats without end. Auto-kill
        // is off so the sequence can be paused and played again; Init starts it for the domestic
        // version.
        pulse_ = engine::DOTween::Sequence();
        pulse_.Append(engine::DOScale(t, {1.2f, 0.8f, 1}, 0.4f).SetEase(engine::Ease::InBack))
            .Append(engine::DOScale(t, {0.8f, 1.2f, 1}, 0.4f).SetEase(engine::Ease::InBack))
            .Append(engine::DOScale(t, {1.15f, 0.85f, 1}, 0.3f).SetEase(engine::Ease::InBack))
            .Append(engine::DOScale(t, {0.85f, 1.15f, 1}, 0.3f).SetEase(engine::Ease::InBack))
            .Append(engine::DOScale(t, {1, 1, 1}, 0.2f).SetEase(engine::Ease::OutBack))
            .SetLoops(-1)
            .SetAutoKill(false)
            .SetLink(this)
            .Pause();
    }
    if (getAD) {
        if (engine::Transform* icon = getAD->transform()->Find("Icon")) {
            // Seven turns of 0.05 seconds, then a second of rest. Yoyo runs the next round
            // backwards, so two rests meet and the icon stays still for two seconds between
            // shakes.
            wobble_ = engine::DOTween::Sequence();
            for (float angle : {-30.0f, 15.0f, -30.0f, 15.0f, -30.0f, 15.0f, -11.0f})
                wobble_.Append(engine::DOLocalRotate(icon, {0, 0, angle}, 0.05f));
            wobble_.AppendInterval(1).SetLoops(-1, engine::LoopType::Yoyo).SetAutoKill(false).SetLink(this).Pause();
        }
    }

    // CountText uses isCN to choose between ¥ and $. Init switches it off again for the version
    // abroad, whatever the system language.
    switch (i18n::CurrentSystemLanguage()) {
        case i18n::SystemLanguage::Chinese:
        case i18n::SystemLanguage::ChineseSimplified:
        case i18n::SystemLanguage::ChineseTraditional: isCN = true; break;
        default: isCN = false; break;
    }

    // Both close buttons share CloseRedEnvelope, which tells from its own flags which panel is up.
    const std::pair<engine::ui::Button*, void (RedEnvelopeManager::*)()> buttons[] = {
        {getCash.get(), &RedEnvelopeManager::GetCashHandler},
        {getAD.get(), &RedEnvelopeManager::GetADHandler},
        {waitOpenClickButton.get(), &RedEnvelopeManager::OnWaitOpenClick},
        {waitOpenClose.get(), &RedEnvelopeManager::CloseRedEnvelope},
        {haveOpenClose.get(), &RedEnvelopeManager::CloseRedEnvelope},
        {haveOpenGetCashBtn.get(), &RedEnvelopeManager::OpenCashTips},
        {cashTipsClose.get(), &RedEnvelopeManager::CloseCashTips},
        {fillInfoSubmit.get(), &RedEnvelopeManager::OnSubInfoHandle},
        {fillInfoClose.get(), &RedEnvelopeManager::CloseInfo},
        {subInfoClose.get(), &RedEnvelopeManager::CloseInfo},
        {cashRecordBtn.get(), &RedEnvelopeManager::OpenCashRecord},
        {cashRecordClose.get(), &RedEnvelopeManager::CloseCashRecord},
        {winnersBtn.get(), &RedEnvelopeManager::OpenWinners},
    };
    for (const auto& entry : buttons)
        rewards::OnClick(entry.first, [this, handler = entry.second] { (this->*handler)(); });

    engine::Ref<RedEnvelopeManager> self = this;
    backKey_ = BackKey::Hook(kBackKeyOrder, [self] { return self && self->BackPressed(); });
    // The overlay's wanted state may have been set by RefreshShowGlobalState before this manager
    // existed, so a new one takes it over.
    RefreshShowState(isShow);
}

void RedEnvelopeManager::Start() { RefreshState(); }

void RedEnvelopeManager::OnDestroy() {
    backKey_.Reset();
    goldForward_.reset();
    if (Current().get() == this) Current() = nullptr;
}

// Hands the transport functions and not values, because it runs in Awake, before Init has chosen
// the address. Each use reads the current one, and a destroyed manager gives an empty address.
void RedEnvelopeManager::LinkTransport() {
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

// --- start-up ---

void RedEnvelopeManager::Init(const RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener) {
    // Stored before the checks, so the settings and the debug switch hold even if start-up ends
    // early.
    redPacketConfig = config;
    debugOn = config.debugOn;
    if (!config.isOpenRedEnvelope) return;
    const std::vector<std::string> urls = config.redPacketServerUrl.value_or(std::vector<std::string>{});
    if (urls.empty()) {
        engine::Log::Error("RedEnvelopeManager: no server address (redPacketServerUrl is empty); not started");
        return;
    }
    if (NotificationManager::Exists()) NotificationManager::Instance()->Init(config);
    uiframework::ResourcesMgr::GetInstance()->SetLoadExtraPath("UI/");
    // One address is drawn per call. The index counts on the upper end being left out: three
    // addresses give 0 to 2.
    url = urls[size_t(engine::Random::Range(0, int(urls.size())))];
    if (config.isAbroad) {
        // Set before the texts are refreshed, because RefreshWaitOpenTexts chooses its wording by
        // this flag.
        isAbroad = true;
        isCN = false;
        RefreshWaitOpenTexts();
        SetCashLimit(cashLimit);
        if (isShow && RedEnvelope) RedEnvelope->SetActive(true);
    } else {
        pulse_.Play();
    }
    // A second Init may change the settings, the address and the language version, but stops here.
    // The links, the error handler and the login are set up once, and the first listener stays.
    if (isInit) return;

    // Only a web address opens: the page address comes from the download.
    const std::string& winners = config.winnersUrl;
    // An empty address hides the button silently; one with another scheme hides it and is logged.
    const bool web = winners.starts_with("https://") || winners.starts_with("http://");
    if (!winners.empty() && !web) engine::Log::Error("RedEnvelopeManager: winnersUrl is not a web address; no button");
    rewards::SetActive(winnersBtn.get(), web);

    redPacketListener = std::move(listener);
    NetworkManager::Init(this);
    // Set before the calls at the end, since RefreshState and Update do nothing while it is false.
    isInit = true;
    RedPacketSoundManager::Instance().SetMuteSwitch([] {
        // Asks IsInstantiated first, so a sound played after the manager is gone does not create a
        // new one through Instance.
        return IsInstantiated() && Instance()->redPacketListener && Instance()->redPacketListener->isGameSoundMute();
    });
    // The puzzle's own requests of the other family go to this server too,
    // and their replies come through this manager's pump.
    engine::Ref<RedEnvelopeManager> self = this;
    ServerLink b;
    b.url = [self] { return self ? self->url : std::string(); };
    b.debugOn = [self] { return self && self->debugOn; };
    NetworkManager::SetServer(SendMode::B, std::move(b));
    // Tells Update to pump this family's replies as well; without it they would not be handed out
    // from here.
    ownsB_ = true;
    // The handler can outlive this manager, so it reaches the field through a checked Ref. The tip
    // is shown either way.
    NetworkManager::errorHandlerAction.push_back([self](const CGBase&) {
        rewards::ShowTip("网络连接失败!");
        if (self) self->isHaveSub = false;
    });
    ShowCashEntry();
    SendLoginMsg();
    RefreshState();
}

void RedEnvelopeManager::ShowCashEntry() { rewards::SetActive(getCash.get(), true); }

void RedEnvelopeManager::OpenWinners() {
    VeskGames::Utils::GamePlugin::openWebView(redPacketConfig.winnersUrl, rewards::Text("WINNERS"));
}

// --- overlay ---

void RedEnvelopeManager::Show() { RefreshShowState(true); }
void RedEnvelopeManager::Hide() { RefreshShowState(false); }

// Affects this overlay alone. The wish that later managers take over is kept by
// RefreshShowGlobalState.
void RedEnvelopeManager::RefreshShowState(bool state) {
    if (RedEnvelope) RedEnvelope->SetActive(state);
}

void RedEnvelopeManager::RefreshShowGlobalState(bool state) {
    isShow = state;
    // Applies the state to a manager that exists but does not create one; otherwise Awake picks
    // the flag up later.
    if (IsInstantiated()) Current()->RefreshShowState(state);
}

// --- login ---

void RedEnvelopeManager::SendLoginMsg() {
    const int64_t now = GameUtils::CurrentTimeMillis();
    // A call within 4 seconds of the last send is dropped, not queued. The error action below
    // comes back through this same check, so a server that refuses at once is not flooded.
    if (lastSendLoginTime && now - *lastSendLoginTime < kLoginIntervalMs) return;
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
    if (!login) return;
    // Refused before anything is stored, so a bad reply leaves the earlier player, balance and
    // login state as they were.
    if (login->id <= 0) {
        engine::Log::Error(engine::Concat("RedEnvelopeManager login: no player id (", login->id, ")"));
        return;
    }
    // 1
    GcLogin = *login;
    playerId = login->id;
    CGBase::UserId(login->id);
    isLoginSuccess = true;
    isHaveRedCash = login->hasRedPacket;
    rewards::SetActive(haveOpenCashTips.get(), true);
    engine::Log::Info(engine::Concat("RedEnvelopeManager login, id ", login->id));
    // 2
    ApplyBalance(login->hasSumCash, login->sumCash, "GCLogin.sumCash");
    // A positive limit replaces the current one, 0 leaves it, and a negative one is logged and
    // left out.
    if (login->cashLimit > 0) SetCashLimit(login->cashLimit);
    else if (login->cashLimit < 0) engine::Log::Error(engine::Concat("GCLogin: cashLimit ", login->cashLimit, " refused"));
    // 3
    PlayerPrefs::SetString(CGBase::PLAYERID_KEY, engine::ToString(login->id));
    SendCashRecord();
    // Comes after the balance and the envelope flag are set, since both decide what the entry
    // buttons show.
    RefreshState();
    // 4
    GoldListManager::Instance()->Init(GcLogin);
    for (const auto& plane : GoldPlane::InstanceList)
        if (plane) plane->Init();
    if (BubblePlane* bubble = BubblePlane::Only()) bubble->Init();
    // 5
    if (redPacketListener) redPacketListener->onInitSuccess(&GcLogin);
}

// --- money and gold ---

bool RedEnvelopeManager::UsableMoney(double money) { return std::isfinite(money) && money >= 0 && money < kMaxMoney; }

void RedEnvelopeManager::ApplyBalance(bool present, double value, const char* what) {
    if (!present) return;  // the stored balance stays
    if (!UsableMoney(value)) {
        engine::Log::Error(engine::Concat("RedEnvelopeManager: ", what, " ", value, " is no balance; refused"));
        return;
    }
    SetPlayerMoney(value, false);
}

double RedEnvelopeManager::GetPlayerMoney() { return CGBase::GetPlayerMoney(); }

int RedEnvelopeManager::GetPlayerGold() { return CGBase::GetPlayerGold(); }

void RedEnvelopeManager::SetPlayerGold(int64_t value) {
    // Stored before the events, so listeners that read the gold in reply get the new value.
    CGBase::SetPlayerGold(value);
    // Holds back the forwarder from Awake during the second broadcast, which would otherwise raise
    // goldChange again.
    raisingGold = true;
    goldChange.BroadCastEvent();
    GCLogin::goldChangeEvent.BroadCastEvent();
    raisingGold = false;
}

void RedEnvelopeManager::SetPlayerMoney(double num, bool isNeedPlayAnim) {
    const double value = CGBase::RoundMoney(num);
    // Has to come before the new balance is stored, because DoText takes the stored one as the
    // start of its count.
    if (isNeedPlayAnim) DoText(cashNum.get(), value, 0.5f);
    else rewards::SetText(cashNum.get(), engine::FormatArgs(rewards::Text("多少钱"), {CGBase::MoneyText(value)}));
    CGBase::SetPlayerMoney(value);
    playerMoney = value;
    // The tips and both events follow the write, so whatever they read is the new balance.
    RefreshCashTips();
    cashChange.BroadCastEvent();
    GCLogin::moneyChangeEvent.BroadCastEvent();
}

void RedEnvelopeManager::DoText(engine::ui::Text* text, double target, float duration) {
    // A count still running would go on writing to the same label, so it is stopped before the
    // next begins.
    if (countTextRunning_) StopCoroutine(countText_);
    countTextRunning_ = false;
    if (!text) return;
    countTextRunning_ = true;
    countText_ = StartCoroutine(CountText(text, GetPlayerMoney(), target, duration));
}

engine::Routine RedEnvelopeManager::CountText(engine::Ref<engine::ui::Text> text, double start, double target,
                                              float duration) {
    // Units per second, rounded to two decimals. Going from 1 to 2 in 0.5 seconds gives 2 a
    // second, so a tick of 0.02 seconds adds 0.04. A duration of 0 gives no step and skips the
    // loop.
    const double step = duration > 0 ? std::round((target - start) / duration * 100) / 100 : 0;
    const char* prefix = isCN ? "¥" : "$";
    DebugLog(engine::Concat(start, "|", target, "|", step));
    double shown = start;
    float elapsed = 0;
    // At least one tick per round. With 0 the loop would neither wait nor advance the time, and
    // would not end.
    const int every = std::max(1, int(std::lround(textAnimSpeed)));
    engine::WaitForFixedUpdate tick;
    while (elapsed < duration) {
        for (int i = 0; i < every; ++i) co_await tick;
        const float dt = float(every) * engine::Time::fixedDeltaTime;
        elapsed += dt;
        shown += double(dt) * step;
        // The label can be destroyed during the wait, so it is tested after each one.
        if (!text) break;
        // The last round writes the target itself, so rounding in the step leaves no wrong end
        // value.
        text->text = prefix + CGBase::MoneyText(elapsed < duration ? shown : target);
    }
    // Also covers a count whose loop did not run, and ends on the shortest form of the number.
    if (text) text->text = prefix + rewards::Shortest(target);
    countTextRunning_ = false;
}

int RedEnvelopeManager::GetHaveReceivedPacketNum() const { return PlayerPrefs::GetInt("RedPacketOpenAllCount", 0); }

void RedEnvelopeManager::CheckGold(engine::Vector3 pos) {
    // Gold is checked only after start-up and if the settings turn the gold panel on.
    if (!isInit || !redPacketConfig.abroad_isGoldPlaneEnable) return;
    GoldListManager::Instance()->CheckGoldList(pos);
}

// --- entry buttons ---

std::string RedEnvelopeManager::Money(double value) const {
    // The sign's place depends on the version: an amount shown as 5 becomes $5 abroad and 5元 at
    // home.
    const std::string amount = rewards::Shortest(CGBase::RoundMoney(value));
    return isAbroad ? "$" + amount : amount + "元";
}

std::string RedEnvelopeManager::Label(const char* key, const char* domestic) const {
    return isAbroad ? rewards::Text(key) : std::string(domestic);
}

void RedEnvelopeManager::RefreshState() {
    if (!isInit) return;
    // Both buttons go off first, then one comes back: claim if an envelope waits, otherwise the
    // balance. Being called after each change of state, this keeps the two from showing together.
    Off(getCash);
    Off(getAD);
    if (isHaveRedCash) {
        rewards::SetActive(getAD.get(), true);
        rewards::SetText(getADLabel.get(), Label("abroadClaim", "领取红包"));
        wobble_.Play();
    } else {
        rewards::SetActive(getCash.get(), true);
    }
    rewards::SetText(cashNum.get(), Money(GetPlayerMoney()));
    // The record button appears once there is a withdrawal record to open.
    rewards::SetActive(cashRecordBtn.get(), lastCashRecord.has_value());
}

// --- pump and helpers ---

std::string RedEnvelopeManager::GetFakerPackName() {
    // Looked up once and kept; an empty result is asked for again on the next call.
    if (fakerPackName.empty()) fakerPackName = FakerPackName::Get();
    return fakerPackName;
}

void RedEnvelopeManager::DebugLog(const std::string& text) const {
    if (debugOn) engine::Log::Info(text);
}

void RedEnvelopeManager::AddMessageEvent(const std::string& receiveType, CGBase::Callback callback) {
    MessagePump::Regular().AddMessageEvent(receiveType, std::move(callback));
}

void RedEnvelopeManager::RemoveMessageEvent(const std::string& msgType) {
    MessagePump::Regular().RemoveMessageEvent(msgType);
}

bool RedEnvelopeManager::GetClassByName(const std::string& typeName) {
    return ReplyRegistry::GetClassByName(typeName) != nullptr;
}

void RedEnvelopeManager::TrackPlayerEvent(const std::string& eventName) {
    // Uses id 0 when there is no manager, so that tracking an event does not create the overlay.
    const int id = IsInstantiated() ? Current()->playerId : 0;
    const VeskGames::Tracking::TrackParameters params{{"playerId", engine::ToString(id)},
                                                      {"playerMoney", CGBase::MoneyText(GetPlayerMoney())},
                                                      {"playerGold", engine::ToString(GetPlayerGold())}};
    VeskGames::Tracking::DataTrackingManager::Instance()->trackEvent(eventName, &params, nullptr);
}

std::string RedEnvelopeManager::ShortId(const std::string& uuid) { return rewards::CutChars(uuid, 8); }

void RedEnvelopeManager::Update() {
    if (!isInit) return;
    // Replies are handed out once per frame from here, so their handlers run inside the update and
    // not at the moment a reply arrives. Before Init nothing is pumped.
    MessagePump::Regular().Pump(debugOn);
    if (ownsB_) MessagePump::B().Pump(debugOn);
}

}  // namespace vesk
