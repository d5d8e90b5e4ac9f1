// The controller of the overseas reward economy. The configuration gate
// starts it (loadConfig, with the reward configuration and the game's
// listener): it then starts the B family of the server protocol on one of
// the configured addresses and pumps its replies, asks for the country
// catalogue, logs in (retried up to five times) and asks for the rest of
// the catalogue. It keeps the catalogue (offers, step templates, bubbles,
// countries, pay types), the login and the balances, the player's orders
// and their countdowns, the context of the reward being claimed and the
// rewarded-video gate, and applies the replies that change money, gold and
// orders (GCBCash::receiveCashMsg, GCBPayment::receivePaymentMsg,
// GCReceiveReward::receiveRewardMsg). Its windows open through GameUIManager
// from the views under "UI/".
//
// Everything from the server is outside input: offers are looked up by
// their cashId, orders checked against the offers and the template, and a
// reply that does not fit is logged and leaves the state whole.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/config/RedPacketConfig.h"
#include "game/frame/SingletonComponent.h"
#include "game/frame/events/FEvent.h"
#include "game/net/CGBase.h"
#include "game/net/messages/GCLogin.h"
#include "game/net/messages/b/BCashModel.h"
#include "game/net/messages/b/BTurnTableExtra.h"
#include "game/net/messages/b/BTurntableModel.h"
#include "game/net/messages/b/BubbleModel.h"
#include "game/net/messages/b/CountryModel.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCTurnTable.h"
#include "game/net/messages/b/LoopDownModel.h"
#include "game/net/messages/b/LoopModel.h"
#include "game/net/messages/b/PayTypeModel.h"
#include "game/net/messages/b/PhoneModel.h"
#include "game/net/messages/b/RewardType.h"
#include "game/rewards/RedPacketListener.h"
#include "game/rewards/overseas/Abroad2Enums.h"
#include "game/rewards/overseas/CountData.h"

namespace VeskGames::ad {
class AdShowListener;
}
namespace VeskGames::Utils {
struct DateTime;
}
class GCBCash;
class GCBPayment;
class GCInitModel;
class GCReceiveReward;
class MoneyCashItem;
class CoinCashItem;
class BubbleItem;
class ToggleItem;

class Abroad2Manager : public VeskGames::Singleton::SingletonComponent<Abroad2Manager> {
    template <class... A>
    using FEvent = vesk::uiframework::FEvent<A...>;

public:
    // Made from the template "Abroad2Manager" (its sprite lists), or bare
    // when the template is missing (logged). Instance() does the same.
    static Abroad2Manager* Init();
    static Abroad2Manager* Instance();

    static std::shared_ptr<RedPacketListener> redPacketListener;
    static inline FEvent<> loginDataEvent;
    static inline FEvent<> refreshPhoneModelEvent;
    static inline FEvent<> refreshCashModelEvent;
    static inline FEvent<> refreshBubbleModelEvent;
    static inline FEvent<> refreshTurnExtraModelEvent;
    static inline FEvent<CountData*> countEvent;
    static inline FEvent<> redMoveEndEevent;
    static inline FEvent<> closeRewardEvent;
    static inline FEvent<> toggleChangeEvent;
    // After every "/b/cash" reply has been applied, and when one fails:
    // the buttons that sent it work again. Its argument is the CashType
    // asked for.
    static inline FEvent<int> cashReplyEvent;
    // After every "/b/receive/reward" reply has been applied, and when a
    // claim that asked for it fails.
    static inline FEvent<> rewardReplyEvent;

    // Start-up.
    std::optional<vesk::RedPacketConfig> redPacketConfig;
    bool isInit = false;
    std::string url;       // the server address drawn at start
    bool debugOn = false;  // the reward configuration's debug switch
    std::string fakerPackName;
    bool isSendLoading = false;
    int errorCount = 0;
    bool isLoginSuccess = false;
    bool isInitModels = false;
    bool isSendingCountryModelMsg = false;
    int countryModelErrorCount = 0;  // failed country catalogues; five more tries at most
    std::optional<float> lastSendInitModelTime;  // unscaled seconds of the last page request
    bool isShowAutoWindow = false;

    // Login and money.
    vesk::GCLogin gcLogin;
    std::string currencyCode = "$";
    bool parities = false;  // the currency shows without decimals
    int surplusTurntableNum = 0;
    std::optional<vesk::GCMessage::B::GCTurnTable> gcTurnTable;
    GCGamePass gcGamePass;

    // Catalogue.
    std::vector<BCashModel> cashPage;
    std::vector<BCashModel> cashMoneyPage;  // cashType 1, in cashPage order
    std::vector<BCashModel> cashGoldPage;   // cashType 2
    std::vector<BubbleModel> bubblePage;
    std::vector<BTurntableModel> turntablePage;
    std::vector<CountryModel> countryPage;
    std::vector<PayTypeModel> payTypePage;
    std::vector<PayTypeModel> openPayPage;  // those whose `on` is "1"
    std::optional<PhoneModel> BPhoneTemplate;
    std::map<int, LoopModel> BCashLoopTemplate;  // by cashId

    // Orders.
    std::vector<LoopDownModel> loops;       // all orders of the login
    std::vector<LoopDownModel> cashModels;  // open cash orders (paid-out ones too)
    std::vector<LoopDownModel> failModels;
    std::vector<LoopDownModel> trueModels;  // paid out (CashTrue)
    std::optional<LoopDownModel> cashModel;   // the order being shown
    std::optional<LoopDownModel> phoneModel;  // the phone-prize order
    int phoneRanking = 0;
    CountData cashDownTime;
    CountData phoneDownTime;
    std::vector<BTurnTableExtra> turnExtras;
    std::optional<BTurnTableExtra> bExtra;
    std::optional<BubbleModel> bubbleModel;

    // The reward being claimed.
    RewardType currType = RewardType::Cash;
    int rewardID = 0;
    double unclaimedRewardNum = 0;
    int rewardADCount = 0;
    int closeNum = 0;

    // The cash-out windows' context.
    std::optional<BCashModel> currCashModel;
    engine::ui::SpritePtr currCashSprite;
    int currCashId = 0;
    engine::Ref<ToggleItem> currToggle;
    std::vector<engine::Ref<MoneyCashItem>> moneyCashItems;
    std::vector<engine::Ref<CoinCashItem>> coinCashItems;
    std::vector<engine::Ref<BubbleItem>> bubbleItems;
    std::vector<BTurnTableExtra> extraDatas;

    // From the template, one per country index in the first two.
    std::vector<engine::ui::SpritePtr> countryIconSprites;
    std::vector<engine::ui::SpritePtr> countryCashBgSprites;
    std::vector<engine::ui::SpritePtr> bubbleIcons;
    std::vector<engine::ui::SpritePtr> coinIcons;
    std::vector<engine::ui::SpritePtr> toggleBgs;  // by pay-type id - 1
    std::vector<engine::ui::SpritePtr> cashBgs;    // by pay-type id - 1

    // Start-up from the configuration gate: keeps the configuration and the
    // listener and starts the server protocol on `redPacketServerUrl`
    // (StartServer). Once per run.
    void loadConfig(const vesk::RedPacketConfig& config, std::shared_ptr<RedPacketListener> listener);
    // Starts the B protocol with one of `serverUrls`, drawn uniformly;
    // asks for the country catalogue, whose reply sends the login. Once.
    void StartServer(const std::vector<std::string>& serverUrls);
    void sendLogin();
    // Type 4 (countries) once per run; the others at most once in 3 s.
    // False when the request was not sent.
    bool SendInitModelMsg(int type);
    // A spin: the reply is kept in `gcTurnTable`, its spins left taken, and
    // handed to `onReply`; `onFail` runs when the request fails (a notice
    // such as no spins left among them).
    void sendTurnTableMsg(std::function<void(const vesk::GCMessage::B::GCTurnTable&)> onReply = nullptr,
                          std::function<void()> onFail = nullptr);
    // Spins left as the server reports them, within 0 and the table's spins.
    int CheckedSpins(int reported, const char* where) const;
    // The phone offer's last day has come (the login's day on or after
    // "NEW_USER_PHONE_TIME"), or its days are unknown.
    bool IsPhoneOfferOver() const;

    // The level-pass reward: the money claim window for `unclaimedRed`;
    // `closeAction` runs when it closes (by claim or by close), at once when
    // it cannot open or a claim window is already open (the server keeps
    // the amount for the next request).
    void receiveGamePass(const GCGamePass& reply, const std::function<void()>& closeAction);

    void setPhoneModel(const LoopDownModel& m);
    void setCashModel(const LoopDownModel& m);
    void setBubbleModel(const BubbleModel& m);
    void setTurnExtraModel(const BTurnTableExtra& m);
    // Sorts `loops` into the order lists.
    void refreshModelData();

    // An offer's buy button: the balance it is paid with must cover its
    // cost ("abroad31"); then the order window for it.
    void handleCashBtn(const BCashModel& model, engine::ui::SpritePtr sprite);
    // An offer's details button: asks for its open order ("/b/cash"
    // LookDetail), whose reply opens the order window.
    void handleDetailBtn(const BCashModel& model, engine::ui::SpritePtr sp);

    // Store with broadcast and fly-in.
    void refreshMoney(double sumCash) { gcLogin.SetCurrentMoney(sumCash, true, true); }
    void refreshGold(int currentGold) { gcLogin.SetCurrentGold(currentGold, true, true); }

    // A claim window closed without claiming: every fourth (with the
    // default redPacketCloseEventNum) shows an interstitial.
    void triggerInv();
    // The rewarded-video gate: the first `abroadFreeRedNum` claims of an
    // install run `action` at once; later ones after a watched video.
    // `failed` runs when the video could not be shown or was left early.
    void showAD(const std::string& position, std::function<void()> action, std::function<void()> failed = nullptr);
    static bool showRewardAD(const std::string& position, std::shared_ptr<VeskGames::ad::AdShowListener> listener,
                             bool needTips, bool needCount);
    static bool ShowInterstitialAD(const std::string& position,
                                   std::shared_ptr<VeskGames::ad::AdShowListener> listener);

    bool isConnectServer() const { return vesk::CGBase::UserId() != 0; }
    std::string GetFakerPackName();
    void DebugLog(const std::string& text) const;

    // The B family's callbacks (messagesBEventDic).
    void AddMessageEvent(const std::string& type, vesk::CGBase::Callback handler);
    void RemoveMessageEvent(const std::string& type);
    static bool GetClassByName(const std::string& name);

    // Time. Instants are wall-clock milliseconds since the epoch; their
    // calendar is the device's local time, taken from the instant.
    static int64_t GetDateTime(int64_t ms) { return ms; }
    static VeskGames::Utils::DateTime ConvertTimeMillis(int64_t ms);  // at 08:00 east of UTC
    static std::string formatTime(int64_t t);                        // local "yyyyMMdd"
    static std::string calcTime(int64_t t, int days);                 // that, `days` calendar days on
    static bool DateTimeIsCountOver(int64_t t);
    static std::string GetDateTimeCountMinute(int64_t t);  // "mm:ss" left
    static std::string GetDateTimeCountHour(int64_t t);    // "hh:mm:ss" left
    static std::string GetDateTimeCountDay(int64_t t);     // total hours ":mm:ss" left
    // GetDateTimeCountDay of `leftMs` into `out`, without allocating when
    // `out` has room.
    static void FormatCountDay(int64_t leftMs, std::string& out);
    // The latest instant a countdown may end at.
    static constexpr int64_t kMaxInstant = 253402300799000;  // 9999-12-31 23:59:59 UTC

    // Country art by the login's country index (the first sprite for an
    // index outside the list).
    engine::ui::SpritePtr getMoneyIconInCountriesByLanguage() const;
    engine::ui::SpritePtr getMoneyBgInCountriesByLanguage() const;
    engine::ui::SpritePtr getBubbleIconInCountriesByLanguage(int type) const;

    // Restart the countdown of `cashModel` / `phoneModel` (nothing while
    // it is unset).
    void InitCashDownTime();
    void InitPhoneDownTime();
    // Every offer item of `cashModel`'s offer shows its order.
    void refreshCashPlane();

    // Lookups in what the server sent.
    const BCashModel* FindOffer(int cashId) const;
    const LoopModel* FindLoop(int cashId) const;
    static const LoopDownModel* FindOrder(const std::vector<LoopDownModel>& list, int cashId);
    bool HasPaidOut(int cashId) const { return FindOrder(trueModels, cashId) != nullptr; }
    // An open (not paid-out) or failed order of the offer.
    bool HasOpenOrder(int cashId) const;
    // The money text of the player's country: "0" or "0.00" by `parities`.
    std::string MoneyText(double value) const;
    std::string CurrencyText(double value) const { return currencyCode + MoneyText(value); }
    // The first money offer without an open order (organic installs: with
    // naturalOn), else the last money offer; the same for gold with
    // `gold`. Null without offers.
    const BCashModel* NextOffer(bool gold) const;
    static bool IsOrganic();
    // A money or coin claim window is open.
    static bool IsClaimWindowOpen();
    // The applied replies.
    void ReceiveCash(const GCBCash& reply);
    void ReceivePayment(const GCBPayment& reply);
    void ReceiveReward(const GCReceiveReward& reply);

    void Update() override;

protected:
    void AwakeValidly() override;

private:
    void receiveLoginMsg(vesk::GCBase* reply);
    void ReceiveInitModelMsg(vesk::GCBase* reply);
    void setModelData(const GCInitModel& model);
    // Keeps one entry per offer in the order lists, by the order's type.
    void UpsertOrder(const LoopDownModel& order);
    // An order from a reply that the client can show: a known type and,
    // for cash orders, a known offer. Logged when not.
    bool UsableOrder(const LoopDownModel& order, const char* where) const;
    void FlyInStarted(bool gold);
    void FlyInEnded();

    int flyInsPending_ = 0;
    bool collectFlyIns_ = false;  // one fly-in end for a whole claim reply
    bool bubbleAsked_ = false;    // a bubble page is on its way
    bool subscribed_ = false;
};
