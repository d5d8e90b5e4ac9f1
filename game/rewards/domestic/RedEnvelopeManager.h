// The domestic cash-reward controller: a scene component made from the
// template "RedEnvelopeManager" (the overlay "RedEnvelope": the entry
// buttons, the money text, the gold panel and the bubble, and above them
// the envelope panels with their mask). The newest instance wins.
//
// Once started (Init with the reward configuration and the game's
// listener) it pumps the plain family of the server protocol, logs in (at
// most one login per 4 s, sent again after a failure; every other plain
// request logs in first while the player has no id), keeps the player's
// money and gold, and runs the envelope cycle: the host asks for a check
// (CheckRedPacket), the server says whether an envelope is due, the
// unopened envelope is offered, opened through the server after the
// listener's rewarded video (the first one at once), its amount shown and
// added to the balance; refusals are counted towards interstitials and a
// host event. The withdrawal form sends the threshold to a payment
// account; the last withdrawal is kept as a record.
//
// Two presentations, by the configuration's isAbroad: the domestic one
// writes its own Chinese texts and "元", the overseas one the reward
// table's keys and "$". The counting prefix follows isCN (the device's
// language; cleared by isAbroad).
//
// Everything from the server is outside input: amounts, balances, ids and
// texts are checked, and what does not fit is logged and left out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/config/RedPacketConfig.h"
#include "game/frame/BackKey.h"
#include "game/frame/events/FEvent.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCCash.h"
#include "game/net/messages/GCLogin.h"
#include "game/rewards/RedPacketListener.h"

namespace vesk {
class GCCashRecord;
class GCCashTrigger;
class GCLookAd;

// The last withdrawal as the record panel shows it.
struct CashRecord {
    std::string cashID;    // the order id's first 8 characters, then the player id
    std::string cashDate;  // "yyyy-MM-dd HH:mm:ss" at 08:00 east of UTC
    int cashNum = 0;
};

class RedEnvelopeManager : public engine::Component {
    template <class... A>
    using FEvent = uiframework::FEvent<A...>;

public:
    static constexpr const char* VERSION = "2.0.0";
    static constexpr const char* kTemplate = "RedEnvelopeManager";
    // Amounts from a reply must stay below this (the server keeps at most
    // 10^12 hundredths).
    static constexpr double kMaxMoney = 1e10;

    // The newest instance; made from the template (bare when it is
    // missing, logged) when there is none.
    static RedEnvelopeManager* Instance();
    static bool IsInstantiated();

    static inline FEvent<> goldChange;
    static inline FEvent<> cashChange;
    static inline bool isShow = false;
    static constexpr float showAnimDuration = 0.5f;
    static constexpr float hideAnimDuration = 0.2f;

    // Configuration and wiring.
    RedPacketConfig redPacketConfig;
    std::shared_ptr<RedPacketListener> redPacketListener;
    std::string url;  // the server address drawn at start
    bool isInit = false;
    bool isAbroad = false;
    bool isCN = false;
    std::string fakerPackName;
    bool debugOn = false;

    // Player.
    int playerId = 0;
    double playerMoney = 0;
    int cashLimit = 100;
    GCLogin GcLogin;
    bool isLoginSuccess = false;
    std::optional<CashRecord> lastCashRecord;

    // Envelope flow. Times are wall-clock milliseconds; none yet: never.
    bool isHaveRedCash = false;
    float currRedPacketInterval = 0;  // seconds
    std::optional<int64_t> lastRequestRedTime, lastReceiveRedTime, currRedTriggerTimer, LastCashADTime,
        lastWaitOpenClickTime, lastSendLoginTime;
    bool isHaveGetRedPacket = false;  // an envelope was just received
    bool isHaveSub = false;           // a withdrawal is on its way
    std::optional<GCCash> gcCash;
    std::function<void()> openAction, closeAction;                            // standing
    std::function<void()> checkRedPacketOpenAction, checkRedPacketCloseAction;  // one-shot

    float closeBtnShowDelay = 2;
    float textAnimSpeed = 1;
    float getPacketEffectImgBgRotateSpeed = 60;

    // The overlay (set in the template).
    engine::Ref<engine::GameObject> RedEnvelope;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::ui::Button> getCash, getAD;
    engine::Ref<engine::ui::Text> cashNum, getADLabel;
    engine::Ref<engine::ui::Button> winnersBtn, cashRecordBtn;
    // The unopened envelope.
    engine::Ref<engine::GameObject> waitOpen;
    engine::Ref<engine::ui::Button> waitOpenClickButton, waitOpenClose;
    engine::Ref<engine::ui::Text> waitOpenDesc, abroadWaitOpenTitle;
    // The badge that flies into the ad entry button.
    engine::Ref<engine::GameObject> haveOne;
    // The opened envelope and the balance view.
    engine::Ref<engine::GameObject> haveOpen;
    engine::Ref<engine::ui::Text> currRedNum, allRedNum, haveOpenCashTips, haveOpenTitle, haveOpenGetCashTitle;
    engine::Ref<engine::ui::Image> haveOpenGetCashImg;
    engine::Ref<engine::ui::Button> haveOpenGetCashBtn, haveOpenClose;
    engine::Ref<engine::ui::Text> haveOpenGetCashLabel;
    // Not enough money yet.
    engine::Ref<engine::GameObject> cashTips, cashTipsObj;
    engine::Ref<engine::ui::Text> cashNoEnoughTips;
    engine::Ref<engine::ui::Button> cashTipsClose;
    // The withdrawal form and its confirmation.
    engine::Ref<engine::GameObject> fillInfo, SubInfo;
    engine::Ref<engine::ui::InputField> nameInput, acountInput, phoneInput;
    engine::Ref<engine::ui::Text> fillInfoCashTips, acountText, idText;
    engine::Ref<engine::ui::Button> fillInfoSubmit, fillInfoClose, subInfoClose;
    engine::Ref<engine::ui::Text> fillInfoTitle, subInfoTitle, fillInfoSubmitLabel;
    // The last withdrawal.
    engine::Ref<engine::GameObject> cashRecord;
    engine::Ref<engine::ui::Text> recordID, recordDate, recordCashNum, recordInfoCashLimitTips, cashRecordTitle;
    engine::Ref<engine::ui::Button> cashRecordClose;
    // The amount effect.
    engine::Ref<engine::GameObject> getPacketEffectObj;
    engine::Ref<engine::ui::Text> getPacketEffectText;
    engine::Ref<engine::Transform> getPacketEffectImgBg;

    // Start-up: keeps `config`; with isOpenRedEnvelope (and a server
    // address) starts the plain family and logs in. A second call only
    // draws the address again and applies the presentation.
    void Init(const RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener);

    void Show();
    void Hide();
    void RefreshShowState(bool state);
    static void RefreshShowGlobalState(bool state);

    // Money and gold, the stored values.
    static double GetPlayerMoney();
    static int GetPlayerGold();
    // Stores the gold and raises goldChange and GCLogin::goldChangeEvent.
    static void SetPlayerGold(int64_t value);
    // Stores `num` (a usable balance), rewrites the money text (counting up
    // with `isNeedPlayAnim`) and raises cashChange and GCLogin::moneyChangeEvent.
    void SetPlayerMoney(double num, bool isNeedPlayAnim);
    // The counting animation of `text` from the stored cash to `target`.
    void DoText(engine::ui::Text* text, double target, float duration);
    int GetHaveReceivedPacketNum() const;
    bool isFirstGetRedPacket() const { return GetPlayerMoney() < 0.5; }

    void AddRedPacketOpenAction(std::function<void()> action) { openAction = std::move(action); }
    void AddRedPacketCloseAction(std::function<void()> action) { closeAction = std::move(action); }

    // The envelope flow.
    void CheckRedPacket(std::function<void()> onOpen, std::function<void()> onClose);
    void OpenRedPacket();
    void GetADHandler();
    void GetCashHandler();
    void CloseRedEnvelope();
    void ShowWaitOpen();
    void ShowHaveOpen(double amount);
    // The withdrawal.
    void SetCashLimit(int n);
    void OpenCashTips();
    void CloseCashTips();
    void OnSubInfoHandle();
    void CloseInfo();
    void OpenCashRecord();
    void CloseCashRecord();
    void SendCashRecord();
    bool isShowingRedEnvelope() const;

    // Gold dropped from the world position `pos` (the gold list's next piece).
    void CheckGold(engine::Vector3 pos);

    // Entry buttons, money text and record button.
    void RefreshState();

    bool isConnectServer() const { return playerId != 0; }
    void SendLoginMsg();
    std::string GetFakerPackName();
    void DebugLog(const std::string& text) const;
    void AddMessageEvent(const std::string& receiveType, CGBase::Callback callback);
    void RemoveMessageEvent(const std::string& msgType);
    static bool GetClassByName(const std::string& typeName);

    // A balance a reply may carry: finite, not negative, below kMaxMoney.
    static bool UsableMoney(double money);
    // An event with the player's id, money and gold ("playerId", "playerMoney", "playerGold").
    static void TrackPlayerEvent(const std::string& eventName);
    // Up to the first 8 characters of an order id.
    static std::string ShortId(const std::string& uuid);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LinkTransport();
    void OnWaitOpenClick();
    void LoginHandle(GCBase* reply);
    void LookAdHandle(GCBase* reply);
    void CashHandle(GCBase* reply);
    void CashTriggerHandle(GCBase* reply);
    void CashRecordHandle(GCBase* reply);
    // The login's or a reply's balance: absent keeps the stored one, one
    // that is no balance is refused (logged).
    void ApplyBalance(bool present, double value, const char* what);
    void ShowCashEntry();
    void SetMask(bool on);
    void PopIn(engine::GameObject* panel);
    void ShrinkAway(engine::GameObject* panel, std::function<void()> then = nullptr);
    void RefreshWaitOpenTexts();
    void RefreshCashTips();
    void ShowBadge();
    void PlayAmountEffect();
    void StopAmountEffect();
    void OpenWinners();
    bool BackPressed();
    std::string Money(double value) const;
    std::string Label(const char* key, const char* domestic) const;
    engine::Routine ShowCloseLater(engine::Ref<engine::GameObject> close);
    engine::Routine CountText(engine::Ref<engine::ui::Text> text, double start, double target, float duration);
    engine::Routine TurnEffect();

    engine::Sequence pulse_, wobble_;
    engine::Coroutine closeLater_, countText_, turnEffect_;
    bool closeLaterRunning_ = false, countTextRunning_ = false, turnEffectRunning_ = false;
    engine::Tween effectTween_;
    engine::Vector2 effectTextStart_;
    bool maskOn_ = false;
    bool ownsB_ = false;  // started: the other family's replies come through this pump
    bool waitOpenShowing_ = false, haveOpenShowing_ = false;
    std::string submittedAccount_;
    BackKey::Hook backKey_;
    std::shared_ptr<uiframework::IRelease> goldForward_;
};

}  // namespace vesk
