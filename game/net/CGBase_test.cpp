/*
 * Checks what the game server would see of each listed request (path, reply key, JSON body) and
 * how the player's id, gold and money are laid out in the preference store. Nothing is sent:
 * requests are built, their Body() is compared as exact text, and userID is filled by hand where
 * sending would do it. The cases share process-wide state, the preference store and the static
 * hooks of CGLogin and FakerPackName, which the fixture clears. Preferences and hooks must be set
 * before a request is constructed, because the login and the referrer request read them while
 * being built.
 */
#include "game/net/CGBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/host/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/frame/GameUtils.h"
#include "game/net/FakerPackName.h"
#include "game/net/ReplyRegistry.h"
#include "game/net/messages/CGBubble.h"
#include "game/net/messages/CGCash.h"
#include "game/net/messages/CGCashRecord.h"
#include "game/net/messages/CGCashTrigger.h"
#include "game/net/messages/CGGoldCash.h"
#include "game/net/messages/CGGoldList.h"
#include "game/net/messages/CGInstallReferrer.h"
#include "game/net/messages/CGLogin.h"
#include "game/net/messages/CGLookAd.h"
#include "game/net/messages/b/CGBCash.h"
#include "game/net/messages/b/CGBPayment.h"
#include "game/net/messages/b/CGGainProp.h"
#include "game/net/messages/b/CGGamePass.h"
#include "game/net/messages/b/CGInitModel.h"
#include "game/net/messages/b/CGReceiveReward.h"
#include "game/net/messages/b/CGTurnTable.h"
#include "tests/support/EngineTest.h"

using engine::PlayerPrefs;
using vesk::CGBase;

namespace {

// Gives each case an empty preference store. The hooks are static and outlive a case, so one left
// set would change the login body of a later one.
class CGBaseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base goes up first here and down last in TearDown, so the store is cleared while the
        // engine fixture is in place.
        EngineTest::SetUp();
        PlayerPrefs::DeleteAll();
        vesk::CGLogin::deviceRecord = nullptr;  // a cash manager of an earlier test may have set it
    }
    void TearDown() override {
        // The application version is written into the login body, so the value a case changed is
        // put back.
        engine::host::SystemInfo::appVersion = "1.0.0";
        vesk::CGLogin::deviceRecord = nullptr;
        vesk::FakerPackName::fakerPacketName = nullptr;
        PlayerPrefs::DeleteAll();
        EngineTest::TearDown();
    }
};

// Each row is compared twice, first with the id still 0 and then with the stored id 42. The bodies
// are compared as whole strings, so a member that is renamed, reordered, added or dropped fails
// the row.
TEST_F(CGBaseTest, EveryRequestWritesItsMembersInOrderAfterTheUserId) {
    PlayerPrefs::SetString("PlayerId", "42");
    PlayerPrefs::SetString(VeskGames::Utils::GameUtils::CommonUtils_UDID, "udid-1");
    PlayerPrefs::SetString("INSTALL_REFERRER_KEY", "utm_source=x&utm_medium=\"y\"");
    engine::host::SystemInfo::appVersion = "1.2.3";
    vesk::FakerPackName::fakerPacketName = [] { return std::string("com.faker.pkg"); };
    // Runs while a CGLogin is constructed and fills its device fields. Seven of the eight values
    // set here must show up in the body; Android_id must not, and the expected text has it empty.
    vesk::CGLogin::deviceRecord = [](vesk::CGLogin& l) {
        l.deviceidfa = "idfa";
        l.channelId = "ch7";
        l.IMEI = "imei";
        l.OAID = "oaid";
        l.Android_id = "must stay empty";
        l.language = 3;
        l.deviceidfv = "idfv";
        l.gps_adid = "gaid";
    };
    // The values are all different, so two swapped members would show in the body. "BANK" appears
    // nowhere in the expected payment body, while 5 comes out as payType.
    Pay pay{5, "BANK", "Ann", "555", "acc-1", "savings", "branch", "7", "doc"};
    // Requests are held through the base pointer, so the checks go through the virtual calls that
    // sending relies on. `body` is the text expected while userID is 0.
    struct Row {
        std::shared_ptr<CGBase> request;
        const char* path;
        const char* receiveKey;
        std::string body;
    } rows[] = {
        {std::make_shared<vesk::CGLogin>(), "login/v2", "vesk.GCLogin",
         R"({"userID":0,"device":"android","deviceidfa":"idfa","appversion":"1.2.3","deviceudid":"udid-1",)"
         R"("gamePackage":"com.faker.pkg","realGamePackage":"com.morvelith.game","channelId":"ch7","IMEI":"imei",)"
         R"("OAID":"oaid","Android_id":"","language":3,"deviceidfv":"idfv","gps_adid":"gaid",)"
         R"("InstallReferrer":"utm_source=x&utm_medium=\"y\""})"},
        {std::make_shared<vesk::CGLookAd>(-1), "look/ad/v2", "vesk.GCLookAd", R"({"userID":0,"currentPassedID":-1})"},
        {std::make_shared<vesk::CGCash>(), "cash/v2", "vesk.GCCash", R"({"userID":0})"},
        {std::make_shared<vesk::CGCashRecord>(), "cash/record/v2", "vesk.GCCashRecord", R"({"userID":0})"},
        {std::make_shared<vesk::CGCashTrigger>(0.3f, "ali", "138", "王"), "cash/trigger/v2", "vesk.GCCashTrigger",
         R"({"userID":0,"cashNum":0.3,"aliPayAccount":"ali","phoneNumber":"138","realName":"王"})"},
        {std::make_shared<vesk::CGGoldCash>("acc", "139", "Li"), "gold/cash", "vesk.GCGoldCash",
         R"({"userID":0,"cashId":1,"account":"acc","phoneNumber":"139","realName":"Li"})"},
        {std::make_shared<vesk::CGGoldList>(9000000000LL, 2), "gold/list", "vesk.GCGoldList",
         R"({"userID":0,"currentGold":9000000000,"useCount":2})"},
        {std::make_shared<vesk::CGBubble>(), "bubble/receive", "vesk.GCBubble", R"({"userID":0})"},
        {std::make_shared<CGGamePass>(), "/b/game/pass", "GCGamePass", R"({"userID":0})"},
        {std::make_shared<CGGainProp>(3), "/b/shop", "GCGainProp", R"({"userID":0,"shopId":3})"},
        {std::make_shared<CGReceiveReward>(2, 5), "/b/receive/reward", "GCReceiveReward",
         R"({"userID":0,"id":5,"operateType":2})"},
        {std::make_shared<vesk::CGMessage::B::CGTurnTable>(), "/b/turntable", "vesk.GCMessage.B.GCTurnTable",
         R"({"userID":0})"},
        {[] {
             // Built by a lambda because its members are assigned one by one. LookDetail must be
             // written as the number 2, and the strings left alone appear as "" instead of being
             // omitted.
             auto c = std::make_shared<CGBCash>();
             c->operateType = int(CashType::LookDetail);
             c->cashId = 4;
             c->name = "N";
             return c;
         }(),
         "/b/cash", "GCBCash",
         R"({"userID":0,"operateType":2,"account":"","cashId":4,"addr":"","name":"N","phoneNum":""})"},
        {std::make_shared<CGBPayment>(6, pay), "/b/abroad/payment", "GCBPayment",
         R"({"userID":0,"account":"acc-1","cashId":6,"payeeName":"Ann","payType":5,"payeePhone":"555",)"
         R"("payeeAccountType":"savings","payeeBankBranch":"branch","checkDigit":"7","payeeDocumentId":"doc"})"},
        {std::make_shared<CGInitModel>(4, 0), "/init/template", "GCInitModel",
         R"({"userID":0,"operateType":4,"language":0})"},
        {std::make_shared<vesk::CGInstallReferrer>(), "", "vesk.GCInstallReferrer",
         R"({"userID":0,"InstallReferrer":"utm_source=x&utm_medium=\"y\""})"},
    };
    for (const Row& row : rows) {
        // Names the failing row by its reply key, since the checks below are the same lines for
        // each row.
        SCOPED_TRACE(row.receiveKey);
        EXPECT_EQ(row.request->path, row.path);
        EXPECT_EQ(row.request->GetReceiveType(), row.receiveKey);
        // The store already holds "42", yet the body says 0: constructing a request does not pick
        // up the player id.
        EXPECT_EQ(row.request->Body(), row.body);
        // The id is filled when sending; the body then carries it first.
        row.request->userID = CGBase::UserId();
        // Cuts the 11 characters of {"userID":0 off the expected text and puts the prefix with 42
        // in their place, so {"userID":0,"shopId":3} becomes {"userID":42,"shopId":3}. The rest of
        // the body must not depend on the id.
        EXPECT_EQ(row.request->Body(), R"({"userID":42)" + row.body.substr(std::string(R"({"userID":0)").size()));
        // Every reply key but the referrer's has its class.
        EXPECT_EQ(vesk::ReplyRegistry::GetClassByName(row.receiveKey) != nullptr,
                  std::string(row.receiveKey) != "vesk.GCInstallReferrer");
    }
    // An id beyond 32 bits has to be written with all its digits, and a request without members of
    // its own must close the object right after it, with no trailing comma.
    CGGamePass pass;
    pass.userID = 1234567890123LL;
    EXPECT_EQ(pass.Body(), R"({"userID":1234567890123})") << "nothing but the id";
}

// With no hook and an empty store the login must still be complete: absent values are written as
// "" and the package name falls back to the app identifier.
TEST_F(CGBaseTest, ALoginWithoutAHostStillSaysAndroidAndNoAndroidId) {
    vesk::CGLogin login;
    const std::string body = login.Body();
    EXPECT_NE(body.find(R"("Android_id":"")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("device":"android")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("gamePackage":"com.morvelith.game")"), std::string::npos) << "the app identifier";
    EXPECT_NE(body.find(R"("InstallReferrer":"")"), std::string::npos) << "absent referrer";
    // A host that throws costs only its own values.
    vesk::CGLogin::deviceRecord = [](vesk::CGLogin& l) {
        // Assigned before the throw on purpose: what the hook wrote up to that point is kept, the
        // exception is logged, and the constructor still finishes.
        l.IMEI = "partial";
        throw std::runtime_error("no phone permission");
    };
    vesk::CGLogin failing;
    EXPECT_EQ(failing.IMEI, "partial");
    EXPECT_EQ(failing.device, "android");
    EXPECT_TRUE(Logged("no phone permission"));
}

TEST_F(CGBaseTest, ReceiveKeysReplaceEveryCG) {
    // The replacement also reaches the namespace, so CGMessage becomes GCMessage; a reply class
    // nested this way needs the changed namespace in its full name too.
    EXPECT_EQ(CGBase::ReceiveKey("vesk.CGMessage.B.CGTurnTable"), "vesk.GCMessage.B.GCTurnTable");
    // Two adjacent pairs are both turned. A name without "CG", as in the next check, comes back
    // unchanged.
    EXPECT_EQ(CGBase::ReceiveKey("CGCGx"), "GCGCx");
    EXPECT_EQ(CGBase::ReceiveKey("vesk.Login"), "vesk.Login");
}

TEST_F(CGBaseTest, GoldAndMoneyAreKeptPerPlayerId) {
    // An empty store reads as id 0, and the keys then start with "0".
    EXPECT_EQ(CGBase::UserId(), 0);
    CGBase::SetPlayerGold(250);
    EXPECT_TRUE(PlayerPrefs::HasKey("0PlayerGold")) << "before any login";
    EXPECT_EQ(PlayerPrefs::GetString("0PlayerGold"), "250");

    // Larger than 32 bits, so the id must survive as 64-bit both as a number and in the key
    // prefix.
    CGBase::UserId(9876543210LL);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerId"), "9876543210");
    EXPECT_EQ(CGBase::PLAYER_GOLD_KEY(), "9876543210PlayerGold");
    // Changing the id changes the key, so the 250 stored under "0PlayerGold" is neither visible to
    // this player nor overwritten by the 7 below.
    EXPECT_EQ(CGBase::GetPlayerGold(), 0) << "another player's gold";
    CGBase::SetPlayerGold(7);
    EXPECT_EQ(PlayerPrefs::GetString("9876543210PlayerGold"), "7");
    EXPECT_EQ(PlayerPrefs::GetString("0PlayerGold"), "250");

    // Text that does not parse gives the number 0, but the keys are made from the raw text, so
    // this is not the same slot as "0PlayerMoney".
    PlayerPrefs::SetString("PlayerId", "not a number");
    EXPECT_EQ(CGBase::UserId(), 0);
    EXPECT_EQ(CGBase::PLAYER_MONEY_KEY(), "not a numberPlayerMoney") << "the stored text is the prefix";
}

// Amounts are written and read back under the "0" prefix, as no player id is stored. The second
// half covers a value stored as a float and one that is not a number.
TEST_F(CGBaseTest, MoneyIsDecimalTextWithTwoPlacesAndAnOldFloatIsTakenOver) {
    struct {
        double value;
        // The rows cover padding (0.1 to "0.10"), rounding (12.345678 to "12.35"), a negative
        // amount, and values with more digits than a 32-bit float can hold.
        const char* text;
    } rows[] = {{123456.78, "123456.78"}, {999999.99, "999999.99"}, {0.1, "0.10"}, {12.345678, "12.35"}, {-3, "-3.00"}};
    for (auto r : rows) {
        CGBase::SetPlayerMoney(r.value);
        EXPECT_EQ(PlayerPrefs::GetString("0PlayerMoney"), r.text);
        EXPECT_EQ(CGBase::MoneyText(CGBase::GetPlayerMoney()), r.text);
    }
    // 123456.78 as a 32-bit float is 123456.78125; kept as a float it lost cents.
    PlayerPrefs::SetFloat("0PlayerMoney", 123456.78f);
    // This read does the conversion: 123456.78125 is rounded to 123456.78 and written back as
    // text, which the next check depends on.
    EXPECT_DOUBLE_EQ(CGBase::GetPlayerMoney(), 123456.78);
    EXPECT_EQ(PlayerPrefs::GetString("0PlayerMoney", "gone"), "123456.78") << "rewritten as text";

    // A comma is not accepted as a decimal separator. The amount is rejected as a whole, not read
    // as 12, and the log names both the key and the text.
    PlayerPrefs::SetString("0PlayerMoney", "12,5");
    EXPECT_EQ(CGBase::GetPlayerMoney(), 0);
    EXPECT_TRUE(Logged("preference 0PlayerMoney: not a money amount: 12,5"));
}

}  // namespace
