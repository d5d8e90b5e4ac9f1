// The overseas windows as a player meets them: opened by the manager,
// clicked by path, their requests read off the scripted server.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/TestInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/net/messages/GCLogin.h"
#include "game/net/messages/b/GCBCash.h"
#include "game/net/messages/b/GCGamePass.h"
#include "game/net/messages/b/GCReceiveReward.h"
#include "game/rewards/overseas/Abroad2AutoWindow.h"
#include "game/rewards/overseas/Abroad2BubbleWindow.h"
#include "game/rewards/overseas/Abroad2CashOrderWindow.h"
#include "game/rewards/overseas/Abroad2CashWindow.h"
#include "game/rewards/overseas/Abroad2CoinCashWindow.h"
#include "game/rewards/overseas/Abroad2GetMoneyWindow.h"
#include "game/rewards/overseas/Abroad2MoneyCashWindow.h"
#include "game/rewards/overseas/Abroad2TrueCashOrderWindow.h"
#include "game/rewards/overseas/CoinCashItem.h"
#include "game/rewards/overseas/MoneyCashItem.h"
#include "tests/support/Abroad2Test.h"

using engine::PlayerPrefs;
using engine::input::TestInput;
using nlohmann::json;

namespace {

// Adds null-tolerant readers to the shared fixture, so that a control missing from a window fails
// an expectation instead of crashing the run, and short ways to build orders and open the money
// claim window.
class Abroad2WindowsTest : public testsupport::Abroad2Test {
protected:
    static const std::string& Text(engine::ui::Text* t) {
        // Static because the function returns a reference: the placeholder has to outlive the
        // call. Its text differs from an empty label, so a missing control is not mistaken for a
        // blank one.
        static const std::string none = "(none)";
        return t ? t->text : none;
    }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    template <class C>
    static bool Shown(const engine::Ref<C>& c) {
        // A GameObject is asked directly, a component through the object it sits on; if constexpr
        // keeps the branch that does not fit the type from being compiled.
        if constexpr (std::is_same_v<C, engine::GameObject>) return c && c->activeInHierarchy();
        else return c && c->gameObject()->activeInHierarchy();
    }
    // The money claim window for a level-pass amount.
    std::shared_ptr<Abroad2GetMoneyWindow> OpenMoneyClaim(double amount, int* closes = nullptr) {
        // The window is opened the way a finished level does it, through the manager. The callback
        // keeps the pointer, so the counter given must live until the window has closed.
        Abroad2Manager::Instance()->receiveGamePass(*Reply<GCGamePass>({{"unclaimedRed", amount}}), [closes] {
            if (closes) ++*closes;
        });
        Frames(20);  // opened
        return ui()->GetUI<Abroad2GetMoneyWindow>();
    }
    // Builds an order as the server writes it. st follows from surplus: 60 seconds left give st 1,
    // none left give st 0.
    static json Order(int cashId, int step, int type, int ad, int surplus) {
        return {{"cashId", cashId}, {"id", step}, {"ad", ad}, {"st", surplus ? 1 : 0}, {"surplus", surplus}, {"type", type}};
    }
};

TEST_F(Abroad2WindowsTest, AFreeClaimIsSentOnceAndItsReplyClosesTheWindowAndStartsTheCooldown) {
    // The balance of 0.40 against a first offer of 1.00 gives the expected numbers below: 0.60
    // still to go and a bar filled to 0.4.
    Abroad2Manager* m = Start(Catalogue(), Login(7, 0.4));
    int closes = 0;
    auto w = OpenMoneyClaim(0.12, &closes);
    ASSERT_TRUE(w);
    Abroad2ClaimCtrl* v = w->view();
    EXPECT_EQ(Text(v->amountNum.get()), "$0.12");
    EXPECT_FALSE(Shown(v->videoMark)) << "the first claims are free";
    EXPECT_EQ(Text(v->tipsText.get()), abroad2::Text("abroad4") + "$0.60");
    EXPECT_EQ(Text(v->sliderText.get()), "0.40/1.00");
    EXPECT_FLOAT_EQ(v->sliderImg->fillAmount, 0.4f);

    // The new balance is the old 0.40 plus the 0.12 claimed. It is scripted before the click
    // because the request goes out with it.
    fake.Answer("/b/receive/reward", R"({"sumCash":0.52,"currentGold":0,"operateType":1})");
    ASSERT_TRUE(TestInput::Click(v->getBtn->gameObject()));
    EXPECT_FALSE(v->getBtn->interactable) << "one claim at a time";
    // Called directly, past the disabled button, so that it is the window's own guard that is
    // tested. A second request would show in the count of sent claims below.
    w->OnGetBtn();
    w->OnCloseBtn();
    EXPECT_TRUE(w->isOpen()) << "no close while the claim is on its way";
    ASSERT_TRUE(FramesUntil([&] { return !w->isOpen(); }));
    ASSERT_EQ(Sent("/b/receive/reward").size(), 1u);
    EXPECT_EQ(Sent("/b/receive/reward")[0], json::parse(R"({"userID":7,"id":0,"operateType":1})"));
    EXPECT_EQ(m->gcLogin.sumCash, 0.52);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(m->closeNum, 0) << "claimed, not closed";
}

TEST_F(Abroad2WindowsTest, AVideoThatDoesNotPayOrAFailedClaimGivesTheButtonBack) {
    Abroad2Manager* m = Start(Catalogue());
    // The count is set in the stored preference and in the manager, which has already been started
    // by now.
    PlayerPrefs::SetInt("REWARD_AD_COUNT", 3);
    m->rewardADCount = 3;
    auto w = OpenMoneyClaim(0.18);
    ASSERT_TRUE(w);
    Abroad2ClaimCtrl* v = w->view();
    EXPECT_TRUE(Shown(v->videoMark)) << "the fourth claim asks for a video";
    w->OnGetBtn();
    ASSERT_EQ(listener->videos, std::vector<std::string>{"getMoney"});
    // Skip ends the video without payment, Watch further down ends it with payment; only the
    // second may lead to a claim.
    listener->Skip();
    EXPECT_TRUE(v->getBtn->interactable);
    // A few frames give a request sent by mistake the time to arrive before the list is found
    // empty.
    Frames(5);
    EXPECT_TRUE(Sent("/b/receive/reward").empty()) << "nothing claimed";

    // A reply that starts with TIPS: is a refusal. The video was paid for, one claim goes out, and
    // its failure must leave the window open with a usable button.
    fake.Answer("/b/receive/reward", "TIPS:later");
    w->OnGetBtn();
    listener->Watch();
    ASSERT_TRUE(FramesUntil([&] { return v->getBtn->interactable; }));
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(Sent("/b/receive/reward").size(), 1u);

    // Closed by the player: counted for the interstitial, by the back key too.
    EXPECT_TRUE(vesk::uiframework::GameUIManager::HandleBackKey());
    EXPECT_FALSE(w->isOpen());
    // Only a close without a claim counts; the test of the free claim expects 0 here.
    EXPECT_EQ(m->closeNum, 1);
}

TEST_F(Abroad2WindowsTest, TheClaimWindowMeasuresAgainstTheNextOffer) {
    // Each row gives a balance and the orders already placed, and expects the amount missing to
    // the first offer without an order. With 1.50 and an order on the 1.00 offer, the 5.00 offer
    // is next: 3.50 missing, bar 1.50/5.00.
    struct Row {
        const char* why;
        json catalogue;
        double cash;
        std::string orders;
        bool organic;
        std::string tips, bar;
        bool exchange;
    } rows[] = {
        {"the first offer", Catalogue(), 0.25, "[]", false, "$0.75", "0.25/1.00", false},
        {"reached", Catalogue(), 1.5, "[]", false, "", "", true},
        {"the first offer has an order", Catalogue(), 1.5, R"([{"cashId":1,"id":0,"type":0}])", false, "$3.50",
         "1.50/5.00", false},
        {"every offer has one: the last", Catalogue(), 1.5,
         R"([{"cashId":1,"type":0},{"cashId":2,"type":4},{"cashId":3,"type":2}])", false, "$18.50", "1.50/20.00",
         false},
        {"organic: not the third", Catalogue(), 1.5, R"([{"cashId":1,"type":0},{"cashId":2,"type":0}])", true,
         "$3.50", "1.50/5.00", false},
        {"no offers", json::object(), 1.5, "[]", false, "", "", false},
    };
    // Every row starts from a fresh engine and empty preferences, as the manager and the stored
    // values would otherwise carry over from the row before. The organic mark is written before
    // Start so that it is in place when the manager comes up.
    for (auto& r : rows) {
        SCOPED_TRACE(r.why);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("isOrganic", r.organic ? 1 : 0);
        json login = Login(7, r.cash);
        // The order list travels as JSON text inside the login, not as an array, which is why the
        // rows hold strings.
        login["countDownList"] = r.orders;
        Start(r.catalogue, login);
        auto w = OpenMoneyClaim(0.12);
        ASSERT_TRUE(w);
        Abroad2ClaimCtrl* v = w->view();
        // Three outcomes: an offer within reach shows the exchange text, a target out of reach
        // shows the amount missing, and no offers at all leave the line empty.
        EXPECT_EQ(Text(v->tipsText.get()), r.exchange ? abroad2::Text("abroad5")
                                           : r.tips.empty() ? ""
                                                            : abroad2::Text("abroad4") + r.tips);
        EXPECT_EQ(Text(v->sliderText.get()), r.bar);
        EXPECT_EQ(Shown(v->sliderImg), !r.bar.empty()) << "no bar without a target";
        EXPECT_EQ(Shown(v->exchangeBtn), r.exchange);
    }
}

TEST_F(Abroad2WindowsTest, TheBubbleWindowDealsItsCardsAndEachPaysAfterItsVideo) {
    json pages = Catalogue();
    // The higher index goes first; erasing 4 first would move the last bubble down and leave
    // nothing at 5.
    pages["bubblePage"].erase(5);  // four bubbles for six cards
    pages["bubblePage"].erase(4);
    pages["bubblePage"][3]["id"] = 99;  // no place of its own
    Abroad2Manager* m = Start(pages, Login(7, 1, 10));
    auto w = ui()->OpenUI<Abroad2BubbleWindow>();
    ASSERT_TRUE(w);
    // The bubble with the unknown id still gets a card; its id costs a log line, not the card.
    ASSERT_EQ(w->cards().size(), 4u);
    EXPECT_FALSE(w->view()->itemList->GetChild(5)->gameObject()->activeSelf()) << "no bubble, no card";
    EXPECT_TRUE(Logged("bubble id 99 has no place"));
    EXPECT_EQ(Text(w->view()->sliderValue.get()), "0/4");
    // Long enough for the whole deal, since a card becomes clickable only when its own deal
    // animation has ended.
    Frames(150);  // dealt
    BubbleItem* card = w->cards()[0].get();
    ASSERT_TRUE(card->canClick);

    // The video first; then the card turns and is claimed; the window waits.
    fake.Answer("/b/receive/reward", R"({"sumCash":1.05,"currentGold":10,"operateType":3,
                                         "model":{"id":1,"type":1,"amount":0.05,"status":1}})");
    ASSERT_TRUE(TestInput::Click(card->gameObject()));
    ASSERT_EQ(listener->videos, std::vector<std::string>{"getMoney"});
    listener->Watch();
    // canNext is one static flag for the whole window: it falls when a claim starts and rises
    // after the fly-in, so no second card can be taken between.
    EXPECT_FALSE(Abroad2BubbleWindow::canNext);
    w->OnCloseBtn();
    EXPECT_TRUE(w->isOpen()) << "not between a claim and the end of its fly-in";
    ASSERT_TRUE(FramesUntil([&] { return Abroad2BubbleWindow::canNext; }));
    EXPECT_EQ(Sent("/b/receive/reward")[0], json::parse(R"({"userID":7,"id":1,"operateType":3})"));
    EXPECT_EQ(card->status, 1);
    EXPECT_FALSE(card->btn->interactable);
    // canNext can rise before the turn is over, so the scales are read only after more frames.
    // Face up means the front at 1 and the back at 0.
    Frames(40);
    EXPECT_FLOAT_EQ(card->mFront->localScale.x, 1) << "turned face up";
    EXPECT_FLOAT_EQ(card->mBack->localScale.x, 0);
    EXPECT_EQ(Text(w->view()->sliderValue.get()), "1/4");
    EXPECT_EQ(m->gcLogin.sumCash, 1.05);

    // A claim that pays nothing, or fails, lets the next card be taken.
    BubbleItem* gold = w->cards()[2].get();
    // Without a model in the reply there is no card to mark as taken, yet canNext has to rise
    // again, or the window would be stuck.
    fake.Answer("/b/receive/reward", R"({"sumCash":1.05,"currentGold":10,"operateType":3})");
    Frames(40);  // the first card turned
    gold->onTap(gold);
    EXPECT_EQ(listener->videos.back(), "getGold");
    listener->Watch();
    ASSERT_TRUE(FramesUntil([&] { return Abroad2BubbleWindow::canNext; }));
    // The same card can be tapped again because the empty reply left it untaken. This time the
    // request itself is refused, which is a separate path to raising canNext.
    fake.Answer("/b/receive/reward", "TIPS:later");
    Frames(40);
    gold->onTap(gold);
    listener->Watch();
    EXPECT_FALSE(Abroad2BubbleWindow::canNext);
    ASSERT_TRUE(FramesUntil([&] { return Abroad2BubbleWindow::canNext; }));

    // A taken card only says so.
    Frames(40);
    const size_t videos = listener->videos.size();
    // The taken card had its button disabled. With it enabled again, the status alone has to stop
    // the tap, and the unchanged number of videos shows that it did.
    card->btn->interactable = true;
    card->onTap(card);
    EXPECT_TRUE(Tipped("abroad29"));
    EXPECT_EQ(listener->videos.size(), videos);
}

TEST_F(Abroad2WindowsTest, OnceEveryCardIsTakenTheExtraIsClaimedAndItsReplyClosesTheWindow) {
    json pages = Catalogue();
    // All bubbles but the first are already taken, so a single claim completes the set.
    for (auto& b : pages["bubblePage"]) b["status"] = 1;
    pages["bubblePage"][0]["status"] = 0;
    Start(pages);
    auto w = ui()->OpenUI<Abroad2BubbleWindow>();
    ASSERT_TRUE(w);
    Frames(150);
    // Two answers are queued for the same path and used in order: the first pays the last card,
    // the second answers the extra that the window then claims by itself.
    fake.Answer("/b/receive/reward", R"({"sumCash":0.05,"currentGold":0,"model":{"id":1,"type":1,"status":1}})");
    fake.Answer("/b/receive/reward", R"({"sumCash":0.55,"currentGold":0,"operateType":4})");
    w->cards()[0]->onTap(w->cards()[0].get());
    listener->Watch();
    ASSERT_TRUE(FramesUntil([&] { return !w->isOpen(); }));
    auto sent = Sent("/b/receive/reward");
    // Two claims but one video: the card's claim needed one, the extra went out with id 0 and
    // operateType 4 without asking.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], json::parse(R"({"userID":7,"id":0,"operateType":4})")) << "the extra, without a video";
    EXPECT_EQ(listener->videos.size(), 1u);
}

TEST_F(Abroad2WindowsTest, OfferItemsShowThePlayersOrders) {
    json login = Login(7, 30);
    // The first offer gets a running order with two videos owed, the second an order of type 4,
    // which is paid out, and the third none, so each item shows a different state.
    login["countDownList"] = json::array({Order(1, 1, 0, 2, 60), Order(2, 4, 4, 0, 0)}).dump();
    Abroad2Manager* m = Start(Catalogue(), login);
    auto w = ui()->OpenUI<Abroad2MoneyCashWindow>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->items().size(), 3u);
    EXPECT_EQ(Text(w->view()->moneyNum.get()), "$30.00");
    // The window keeps its items by their base type; the labels and buttons read here belong to
    // MoneyCashItem.
    auto* open = dynamic_cast<MoneyCashItem*>(w->items()[0].get());
    auto* paid = dynamic_cast<MoneyCashItem*>(w->items()[1].get());
    auto* free = dynamic_cast<MoneyCashItem*>(w->items()[2].get());
    EXPECT_EQ(Text(open->tipsText.get()), abroad2::Text("abroad55"));
    EXPECT_TRUE(Shown(open->detailBtn));
    EXPECT_FALSE(Shown(open->cashBtn));
    EXPECT_EQ(Text(paid->tipsText.get()), abroad2::Text("abroad59"));
    EXPECT_TRUE(Shown(paid->tipsBtn));
    EXPECT_FALSE(Shown(paid->hand)) << "paid out: no automatic mark";
    EXPECT_TRUE(Shown(free->cashBtn));
    EXPECT_TRUE(Shown(free->hand)) << "paid out automatically";
    EXPECT_EQ(Text(free->amountText.get()), "$20.00");
    paid->tipsBtn->Press();
    EXPECT_TRUE(Tipped("abroad58"));

    // The order of the third placed: its item follows.
    GCBCash::receiveCashMsg(Reply<GCBCash>({{"operateType", 0}, {"sumCash", 10}, {"order", Order(3, 0, 0, 2, 60)}}).get());
    // The window stays open and is not rebuilt: the item and the balance must follow the reply.
    // The 20.00 offer takes 30.00 down to 10.00.
    EXPECT_EQ(Text(free->tipsText.get()), abroad2::Text("abroad55"));
    EXPECT_EQ(Text(w->view()->moneyNum.get()), "$10.00") << "the balance follows";
    ui()->CloseUI<Abroad2MoneyCashWindow>();
    // The manager keeps a list of the items to refresh; closing has to empty it, or a later reply
    // would reach items of a closed window.
    EXPECT_TRUE(m->moneyCashItems.empty());

    // Organic installs see only the offers made for them.
    PlayerPrefs::SetInt("isOrganic", 1);
    w = ui()->OpenUI<Abroad2MoneyCashWindow>();
    EXPECT_EQ(w->items().size(), 2u);
}

TEST_F(Abroad2WindowsTest, GoldOfferIconsFollowTheirPlaceAmongTheOffers) {
    struct {
        int country;
        const char* first;
        const char* second;
    } rows[] = {{0, "Sprites1/Abroad2/gold_pile_1", "Sprites1/Abroad2/gold_pile_2"},
                {1, "Sprites1/Abroad2/wallet_1", "Sprites1/Abroad2/wallet_5"}};
    // The country is given both in the login and in the country table, and the engine is reset
    // between rows so that the sprites of one country do not linger in the other.
    for (auto& r : rows) {
        SCOPED_TRACE(r.country);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Start(Catalogue(), Login(7, 0, 0, r.country), Countries(r.country));
        auto w = ui()->OpenUI<Abroad2CoinCashWindow>();
        ASSERT_EQ(w->items().size(), 2u);
        EXPECT_EQ(w->items()[0]->icon->sprite->name, r.first);
        EXPECT_EQ(w->items()[1]->icon->sprite->name, r.second);
        // Only the money text depends on the country; the cost in gold is 5000 in both rows.
        EXPECT_EQ(Text(w->items()[0]->amountText.get()), r.country ? "Rp1" : "$0.50");
        EXPECT_EQ(Text(w->items()[0]->costText.get()), "5000");
    }
}

TEST_F(Abroad2WindowsTest, TheAccountOrderChecksWhatWasTypedAndSendsOnce) {
    Abroad2Manager* m = Start(Catalogue(), Login(7, 0, 6000));
    // Opens the order window for offer 4, a gold offer paying $0.50, and makes it the manager's
    // current one.
    m->handleCashBtn(*m->FindOffer(4), nullptr);
    auto w = ui()->GetUI<Abroad2CashOrderWindow>();
    ASSERT_TRUE(w);
    Abroad2CashOrderCtrl* v = w->view();
    EXPECT_EQ(Text(v->cashNum.get()), "$0.50");
    // An empty first field is ignored without a tip and two different accounts give abroad1. The
    // last three rows match in both fields and are still refused, for 65 characters, for a tab and
    // for the delete character.
    struct {
        std::string first, second, tip;
    } rows[] = {
        {"", "acc", ""},
        {"acc1", "acc2", "abroad1"},
        {std::string(65, 'a'), std::string(65, 'a'), "abroad62"},
        {"ac\tc", "ac\tc", "abroad62"},
        {"acc\x7f", "acc\x7f", "abroad62"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.first);
        // Several rows expect the same tip, so the log is marked first; otherwise the tip of an
        // earlier row could pass for this one's.
        MarkLog();
        // The window's own check, whatever limit its fields have.
        v->account->characterLimit = v->accountAgain->characterLimit = 0;
        v->account->set_text(r.first);
        v->accountAgain->set_text(r.second);
        w->OnExchange();
        if (r.tip.empty()) EXPECT_FALSE(TippedAnything());
        else EXPECT_TRUE(Tipped(r.tip));
        EXPECT_FALSE(w->sending());
    }
    Frames(5);
    EXPECT_TRUE(Sent("/b/cash").empty()) << "nothing sent";

    fake.Answer("/b/cash", "TIPS:later");
    // The spaces around the account are cut before the fields are compared and before it is sent,
    // so this matches the plain me@pay below.
    v->account->set_text("  me@pay  ");
    v->accountAgain->set_text("me@pay");
    ASSERT_TRUE(TestInput::Click(v->exchangeBtn->gameObject()));
    EXPECT_TRUE(w->sending());
    // Repeated while the first request is under way: sending() must turn it away, and the single
    // request counted below proves it.
    w->OnExchange();
    ASSERT_TRUE(FramesUntil([&] { return !w->sending(); })) << "a refusal gives the button back";
    ASSERT_EQ(Sent("/b/cash").size(), 1u);
    EXPECT_EQ(Sent("/b/cash")[0], json::parse(R"({"userID":7,"operateType":0,"account":"me@pay","cashId":4,
                                                  "addr":"","name":"","phoneNum":""})"));

    // Refused with an answer: "abroad57", and it works again.
    fake.Answer("/b/cash", R"({"operateType":0,"result":false,"currentGold":6000})");
    MarkLog();
    w->OnExchange();
    // This reply arrives as a valid message with result false, unlike the TIPS: refusal above.
    // Both must end sending() and keep the window open for another try.
    ASSERT_TRUE(FramesUntil([&] { return Tipped("abroad57"); }));
    EXPECT_FALSE(w->sending());
    EXPECT_TRUE(w->isOpen());
}

TEST_F(Abroad2WindowsTest, ThePayTypeOrderAsksForWhatThePayTypeNeeds) {
    // Country 1 brings three pay types: the first open, the second closed, the third a bank.
    Abroad2Manager* m = Start(Catalogue(), Login(7, 6, 0, 1), Countries(1));
    m->handleCashBtn(*m->FindOffer(2), nullptr);
    auto w = ui()->GetUI<Abroad2TrueCashOrderWindow>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->toggles().size(), 3u);
    EXPECT_EQ(m->currToggle.get(), w->toggles()[0].get()) << "the first open one";
    EXPECT_EQ(Text(w->toggles()[1]->label.get()), "Ovo");
    using R = Abroad2TrueCashOrderWindow;
    // Writes the visible rows as one digit per row in the order of the window's row constants, so
    // a whole layout is compared at once: 100110100 means rows 0, 3, 4 and 6.
    auto shown = [&] {
        std::string s;
        for (int r = 0; r < R::kRows; ++r) s += w->RowShown(r) ? '1' : '0';
        return s;
    };
    auto* v = w->view();
    EXPECT_EQ(shown(), "111110000") << "Dana: name, phone twice, account twice";
    EXPECT_EQ(Text(v->infos[R::Phone]->code.get()), "+62");
    EXPECT_FALSE(Shown(v->infos[R::Account]->code)) << "the phone is asked: no code before the account";

    // A closed pay type is not chosen.
    w->toggles()[1]->obj->set_isOn(true);
    EXPECT_TRUE(Tipped("abroad61"));
    // The refused toggle must not leave the selection empty or split: the manager's current toggle
    // and the one switched on both stay the first.
    EXPECT_EQ(m->currToggle.get(), w->toggles()[0].get());
    EXPECT_TRUE(w->toggles()[0]->obj->isOn());
    w->toggles()[2]->obj->set_isOn(true);
    EXPECT_EQ(shown(), "100110100") << "the bank: name, account twice, branch";
    // The country code moves to the account because the bank does not ask for a phone.
    EXPECT_TRUE(Shown(v->infos[R::Account]->code));
    EXPECT_EQ(Text(v->infos[R::Account]->code.get()), "+62");

    // Writes to a row whether it is visible or not, which the hidden phone row below relies on.
    auto fill = [&](int row, const std::string& text) { v->infos[size_t(row)]->field->set_text(text); };
    fill(R::Name, "Sari");
    fill(R::Account, "1234");
    // Two mistakes at once: the accounts differ and the branch is empty. The empty row is reported
    // first, so the mismatch shows only after the branch is filled.
    fill(R::AccountAgain, "1235");
    MarkLog();
    w->OnConfirm();
    EXPECT_TRUE(Tipped("abroad62")) << "the branch is empty";
    fill(R::BankBranch, "Jakarta");
    fill(R::Phone, "not asked, not sent");
    MarkLog();
    w->OnConfirm();
    EXPECT_TRUE(Tipped("abroad1"));
    // The trailing space is cut before the comparison, so this equals 1234 and the order goes out.
    fill(R::AccountAgain, "1234 ");
    fake.Answer("/b/abroad/payment", R"({"result":1,"sumCash":1,"order":{"cashId":2,"id":4,"type":4}})");
    w->OnConfirm();
    ASSERT_TRUE(FramesUntil([&] { return !w->isOpen(); }));
    // The hidden phone text is sent as an empty string, and the account goes without the +62 shown
    // before it.
    EXPECT_EQ(Sent("/b/abroad/payment")[0],
              json::parse(R"({"userID":7,"account":"1234","cashId":2,"payeeName":"Sari","payType":5,"payeePhone":"",
                              "payeeAccountType":"","payeeBankBranch":"Jakarta","checkDigit":"","payeeDocumentId":""})"));
    // The reply's order has type 4, which counts as paid out at once.
    EXPECT_TRUE(m->HasPaidOut(2));
}

TEST_F(Abroad2WindowsTest, TheOrderWindowShowsTheStepItCanCheck) {
    json pages = Catalogue();
    // The first step asks two videos and the second three; the expected bars are counted against
    // these.
    pages["BCashLoopTemplate"][0]["ad"] = {2, 3};  // a template of two steps
    pages["BCashLoopTemplate"][0]["time"] = {7200000, 0};
    // The order's ad is what is still owed, and the bar shows what is done: 2 asked and 1 owed
    // give 1/2. With 3 asked and -4 owed the sum would be 7, so it is held at 3/3.
    struct Row {
        const char* why;
        json order;
        std::string text;  // of the step shown ("" none)
        std::string bar;   // "" hidden
        bool time;
    } rows[] = {
        {"step 0", Order(2, 0, 0, 1, 60), abroad2::Text("abroad19", {"", "", ""}), "1/2", true},
        {"step 3 asks no video", Order(2, 3, 0, 0, 60), abroad2::Text("abroad22", {""}), "", true},
        {"failed", Order(2, 1, 2, 0, 0), abroad2::Text("abroad24"), "", false},
        {"beyond its template", Order(1, 2, 0, 1, 60), "", "", true},
        {"step 99", Order(2, 99, 0, 1, 60), "", "", true},
        {"more videos owed than asked", Order(2, 1, 0, -4, 0), abroad2::Text("abroad20", {"", ""}), "3/3", false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.why);
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        Abroad2Manager* m = Start(pages);
        // An order reply with operateType 2 is what opens the order window; nothing here opens it
        // directly.
        GCBCash::receiveCashMsg(Reply<GCBCash>({{"operateType", 2}, {"order", r.order}}).get());
        auto w = ui()->GetUI<Abroad2CashWindow>();
        ASSERT_TRUE(w);
        auto* v = w->view();
        std::string shownText;
        // Picks up the text of the visible step panel without its rich text tags. A step the
        // window does not know shows no panel, and the text stays empty.
        for (size_t i = 0; i < v->stepPanels.size(); ++i)
            if (Shown(v->stepPanels[i])) shownText = engine::ui::StripRichText(v->stepTexts[i]->text);
        if (Shown(v->failPanel)) shownText = Text(v->failText.get());
        // The numbers are the server's; the words around them are the table's.
        auto words = [](std::string t) {
            // The expected texts are built with empty arguments, so digits, points and dollar
            // signs are dropped from both sides before they are compared.
            for (char c : std::string("0123456789.$")) std::erase(t, c);
            return t;
        };
        EXPECT_EQ(words(shownText), words(r.text));
        EXPECT_EQ(Shown(v->adBar) ? Text(v->adText.get()) : "", r.bar);
        EXPECT_EQ(Shown(v->timeObj), r.time);
        EXPECT_EQ(Text(v->orderNum.get()), r.order["cashId"] == 1 ? "$1.00" : "$5.00");
        (void)m;
    }
}

TEST_F(Abroad2WindowsTest, NextMovesTheOrderOnWhenItsStepAllowsIt) {
    Abroad2Manager* m = Start(Catalogue());
    // Feeds an order in as a server reply. If the window is already open, the same window takes
    // over the new order.
    auto open = [&](json order) {
        GCBCash::receiveCashMsg(Reply<GCBCash>({{"operateType", 2}, {"order", order}}).get());
        return ui()->GetUI<Abroad2CashWindow>();
    };
    // Step 0 with a video owed and time left; the video is what the tip asks for, though the
    // countdown has not ended either.
    auto w = open(Order(1, 0, 0, 1, 60));
    MarkLog();
    w->OnNext();
    EXPECT_TRUE(Tipped("abroad2")) << "a video owed and the countdown running";
    w = open(Order(1, 3, 0, 0, 60));
    MarkLog();
    w->OnNext();
    EXPECT_TRUE(Tipped("abroad3")) << "step 3 waits for its countdown";
    // Moves the clock one second past the 60 the order had left; the frames then let the countdown
    // notice it.
    clockMs += 61000;
    Frames(70);
    EXPECT_TRUE(m->cashDownTime.isCountOver);
    fake.Answer("/b/cash", R"({"operateType":3,"order":{"cashId":1,"id":4,"type":0,"ad":3}})");
    ASSERT_TRUE(TestInput::Click(w->view()->nextBtn->gameObject()));
    EXPECT_TRUE(w->sending());
    // The click already has a request under way, so this call must add none; one is counted after
    // the reply.
    w->OnNext();
    ASSERT_TRUE(FramesUntil([&] { return w->stepId == 4; })) << "the reply refreshes the window";
    EXPECT_FALSE(w->sending());
    EXPECT_EQ(Sent("/b/cash").size(), 1u);
    // operateType 3 asks for the next step, and the reply's id 4 becomes the window's stepId.
    EXPECT_EQ(Sent("/b/cash")[0]["operateType"], 3);

    // A failed order applies again, for the offer of its own id.
    w = open(Order(2, 1, 2, 0, 0));
    // Type 2 marks the order as failed, so the same button closes this window and opens the order
    // form for offer 2, which no longer counts as having an open order.
    w->OnNext();
    EXPECT_FALSE(w->isOpen());
    EXPECT_TRUE(ui()->GetUI<Abroad2CashOrderWindow>());
    EXPECT_EQ(m->currCashModel->cashId, 2);
    EXPECT_FALSE(m->HasOpenOrder(2));
}

TEST_F(Abroad2WindowsTest, TheOverlayCountsItsBalancesUpAndLetsTheBackKeyPass) {
    // The whole start is played here rather than through Start: the two answers are scripted
    // first, because loadConfig begins the requests and the overlay opens only after they are
    // answered.
    fake.Answer("/init/template", Countries().dump());
    fake.Answer("/login/v2", Login(7, 0, 100).dump());
    vesk::RedPacketConfig config;
    config.isOpenRedEnvelope = true;
    config.redPacketServerUrl = std::vector<std::string>{fake.Url()};
    Abroad2Manager* m = Abroad2Manager::Instance();
    m->loadConfig(config, listener);
    ASSERT_TRUE(FramesUntil([&] { return ui()->GetUI<Abroad2AutoWindow>() != nullptr; }));
    auto overlay = ui()->GetUI<Abroad2AutoWindow>();
    Abroad2AutoCtrl* v = overlay->view();
    EXPECT_FALSE(Shown(v->phonePlane)) << "no phone order";
    EXPECT_TRUE(Shown(v->turnPlane));
    EXPECT_FALSE(v->bubblePlane->isShowing());
    EXPECT_EQ(Text(v->coinPlane->moneyNum.get()), "100");
    EXPECT_EQ(Text(v->moneyPlane->moneyNum.get()), "$0.00");
    EXPECT_FALSE(vesk::uiframework::GameUIManager::HandleBackKey()) << "no dialog: the key goes on";

    // Three coins over 1.5 s make 2 per second. Partway the label must show 101 or 102, and after
    // the further frames exactly 103.
    m->gcLogin.SetCurrentGold(103, true, false);
    Frames(30);
    const int half = std::stoi(Text(v->coinPlane->moneyNum.get()));
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 103);
    Frames(70);
    EXPECT_EQ(Text(v->coinPlane->moneyNum.get()), "103") << "exactly, within 1.5 s";
    // The money stood at zero, so no count-up runs and a single frame is enough for the new text.
    m->gcLogin.SetCurrentMoney(2.5, true, false);
    Frames(1);
    EXPECT_EQ(Text(v->moneyPlane->moneyNum.get()), "$2.50") << "the first after zero at once";
    EXPECT_TRUE(v->coinPlane->showBtn);
    // The coin panel is also the way to the gold offers: pressing it opens their window.
    v->coinPlane->showBtn->Press();
    EXPECT_TRUE(ui()->GetUI<Abroad2CoinCashWindow>());
}

}  // namespace
