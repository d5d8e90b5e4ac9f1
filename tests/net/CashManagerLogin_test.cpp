// The two cash managers' logins against the real game server: the regular
// family logs in by itself before its first request, and the balances are
// mirrored under the id the server gave.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/net/CGBase.h"
#include "game/net/NetworkManager.h"
#include "game/net/messages/CGLookAd.h"
#include "game/rewards/domestic/RedEnvelopeManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"
#include "tests/support/LocalServer.h"

using engine::PlayerPrefs;
using vesk::CGBase;

namespace {

// Runs RedEnvelopeManager and Abroad2Manager through login and judges the outcome from the
// managers' own fields, the PlayerPrefs keys and two logs: the client's "Network Send====" lines
// and the server's request lines. Replies arrive only while frames run, so the tests wait with
// FramesUntil before they read a result. Failures come from Fault rules set on the server by path.
// A rule with count -1 is lifted with kind "none" at the end of its test.
class CashManagerLoginTest : public testsupport::LocalServerTest {
protected:
    // Index of the first line holding the fragment, or the number of lines if there is none. In an
    // EXPECT_LT between two of these, a missing left-hand fragment therefore fails, as no index is
    // greater than the line count.
    size_t LogIndex(const std::string& fragment) const {
        auto lines = Logs();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return i;
        return lines.size();
    }
};

TEST_F(CashManagerLoginTest, ARegularRequestLogsInFirstWhileThePlayerHasNoId) {
    auto* domestic = vesk::RedEnvelopeManager::Instance();
    domestic->url = server->BaseUrl();
    domestic->isInit = true;  // started, without its own first login
    vesk::NetworkManager::Init(domestic);
    vesk::CGLookAd(-1).SendMessage(5000);
    // Read before a frame has run, so the login must go out within SendMessage itself, ahead of
    // the request that caused it.
    EXPECT_LT(LogIndex("Network Send====vesk.GCLogin"), LogIndex("Network Send====vesk.GCLookAd"));
    ASSERT_TRUE(FramesUntil([&] { return domestic->isLoginSuccess; })) << ServerLog();
    EXPECT_NE(domestic->playerId, 0);
    EXPECT_EQ(CGBase::UserId(), domestic->playerId);
    // The client's log shows only the attempt; the server's log proves that the request was
    // delivered after the login.
    ASSERT_TRUE(FramesUntil([&] { return ServerLog().find("POST /look/ad/v2") != std::string::npos; }));
    EXPECT_NE(ServerLog().find("POST /login/v2 player=" + std::to_string(domestic->playerId)), std::string::npos);

    vesk::CGLookAd(-1).SendMessage(5000);
    // The count covers the whole test, so the one login found is the one the first request set
    // off.
    EXPECT_EQ(CountLogged("Network Send====vesk.GCLogin"), 1) << "logged in: no second login";
}

TEST_F(CashManagerLoginTest, GoldIsKeptUnderZeroBeforeTheLoginAndUnderTheIdAfter) {
    // No login yet, so the user id is 0 and the key becomes "0PlayerGold".
    CGBase::SetPlayerGold(33);
    EXPECT_EQ(PlayerPrefs::GetString("0PlayerGold"), "33");
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    abroad->StartServer({server->BaseUrl()});
    ASSERT_TRUE(FramesUntil([&] { return abroad->isLoginSuccess; })) << ServerLog();
    const std::string id = std::to_string(abroad->gcLogin.id);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerId"), id);
    EXPECT_EQ(CGBase::PLAYER_GOLD_KEY(), id + "PlayerGold");
    EXPECT_EQ(PlayerPrefs::GetString(id + "PlayerGold"), "0") << "the server's balance";
    EXPECT_EQ(PlayerPrefs::GetString(id + "PlayerMoney"), "0.00");
    EXPECT_EQ(PlayerPrefs::GetString("0PlayerGold"), "33") << "the id-less mirror is left alone";
    // The country catalogue came first, then the login.
    const std::string log = ServerLog();
    // find gives npos, the largest value, for missing text, so an absent catalogue request fails
    // here; the login is known to be there from the wait above.
    EXPECT_LT(log.find("POST //init/template"), log.find("POST /login/v2")) << log;
}

// The app kept the id of a server whose store has been made anew since.
TEST_F(CashManagerLoginTest, AnIdTheServerNoLongerKnowsIsReplacedByTheLogin) {
    // Only the stored id is set, with no login behind it, as after a restart of the app.
    CGBase::UserId(987654);
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    abroad->StartServer({server->BaseUrl()});
    ASSERT_TRUE(FramesUntil([&] { return abroad->isLoginSuccess; })) << ServerLog();
    EXPECT_NE(abroad->gcLogin.id, 987654);
    EXPECT_EQ(CGBase::UserId(), abroad->gcLogin.id);
    EXPECT_EQ(PlayerPrefs::GetString(std::to_string(abroad->gcLogin.id) + "PlayerGold"), "0");
    EXPECT_EQ(ServerLog().find("unknown player"), std::string::npos) << ServerLog();
}

// The login is sent from the country catalogue's reply: a catalogue that
// fails is asked for again, five times at most, as the login is.
TEST_F(CashManagerLoginTest, AFailedCountryCatalogueIsAskedForAgainAndTheLoginFollows) {
    Fault(R"({"path":"/init/template","kind":"status500","count":2})");
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    abroad->StartServer({server->BaseUrl()});
    ASSERT_TRUE(FramesUntil([&] { return abroad->isLoginSuccess; })) << ServerLog();
    // Two requests fail and the third succeeds, which makes three; the one for the pages follows.
    EXPECT_EQ(CountLogged("Network Send====GCInitModel"), 3 + 1) << "three for the countries, then the pages";

    Fault(R"({"path":"/init/template","kind":"notice","text":"later","count":-1})");
    // The second half starts as a fresh install, with the manager fetched anew after the reset.
    engine::Engine::Reset();
    PlayerPrefs::DeleteAll();
    abroad = Abroad2Manager::Instance();
    abroad->StartServer({server->BaseUrl()});
    // The counter goes up with each failure: the first request and five repeats make 6.
    ASSERT_TRUE(FramesUntil([&] { return abroad->countryModelErrorCount == 6; })) << ServerLog();
    // Gives a seventh request the time to show up, if one were sent.
    Frames(10);
    // The log still holds the 4 requests of the first half, so the total is 10.
    EXPECT_EQ(CountLogged("Network Send====GCInitModel"), 4 + 6) << "the first and five more";
    EXPECT_FALSE(abroad->isLoginSuccess);
    Fault(R"({"path":"/init/template","kind":"none"})");
}

TEST_F(CashManagerLoginTest, AFailedOverseasLoginIsSentAgainFiveTimesAtMost) {
    Fault(R"({"path":"/login/v2","kind":"status500","count":-1})");
    Abroad2Manager* abroad = Abroad2Manager::Instance();
    abroad->StartServer({server->BaseUrl()});
    ASSERT_TRUE(FramesUntil([&] { return abroad->errorCount == 6; })) << ServerLog();
    Frames(10);
    EXPECT_EQ(CountLogged("Network Send====vesk.GCLogin"), 6) << "the first and five more";
    EXPECT_FALSE(abroad->isLoginSuccess);
    // Without a login reply no id is stored.
    EXPECT_EQ(CGBase::UserId(), 0);
    Fault(R"({"path":"/login/v2","kind":"none"})");
}

}  // namespace
