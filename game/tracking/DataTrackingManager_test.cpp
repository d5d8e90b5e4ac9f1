/*
 * Checks the manager by three routes: direct events to trackers written here, a load with every
 * SDK key set, and JSON texts as the native host sends them. Results are read back from the
 * trackers' own lists, from the log and from the recorded SDK calls. The host fixture passes links
 * that all append to one vector, so the order between different links can be compared too. A
 * tracker has to be registered before an event is reported in order to see it, which is why each
 * test installs its trackers first.
 */
#include "game/tracking/DataTrackingManager.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "tests/support/RecordingTracker.h"
#include "tests/support/TrackingTest.h"

using nlohmann::json;
using testsupport::RecordingTracker;
using VeskGames::Tracking::DataTracker;
using VeskGames::Tracking::DataTrackingManager;
using VeskGames::Tracking::TrackingAppConfig;
using VeskGames::Tracking::TrackingLinks;
using VeskGames::Tracking::TrackParameters;

namespace {
// Keeps each event as one text, so a single vector comparison checks names, order and the "level"
// parameter: LevelStart with level 7 becomes "LevelStart:7", an event without that key stays a
// bare name.
struct Recorder : DataTracker {
    std::vector<std::string> events;
    void init(const std::string&) override {}
    void login() override {}
    void trackEvent(const std::string& name, const std::string&, const TrackParameters* p,
                    const TrackParameters*) override {
        // p is null for an event without parameters, so it is tested before count, and at() is
        // reached only once the key is known to exist.
        events.push_back(name + (p && p->count("level") ? ":" + p->at("level") : ""));
    }
    void trackLevel(const std::string&, const std::string&) override {}
    void userSet(const std::string&) override {}
};
// Registered ahead of a Recorder, it shows that an exception is caught around each tracker's call
// and not around the whole fan-out.
struct Failing : Recorder {
    void trackEvent(const std::string&, const std::string&, const TrackParameters*, const TrackParameters*) override {
        throw std::runtime_error("tracker down");
    }
};
// Needed for its type alone: with one tracker allowed per class, a second plain Recorder would be
// refused.
struct Joining : Recorder {};
// Leaves at its first event and brings another tracker in its place.
struct Leaving : Recorder {
    std::shared_ptr<Joining> next = std::make_shared<Joining>();
    void trackEvent(const std::string& name, const std::string& label, const TrackParameters* p,
                    const TrackParameters* a) override {
        // Recorded before leaving, so the event that triggers the departure is still in this
        // tracker's own list.
        Recorder::trackEvent(name, label, p, a);
        // The manager is still looping over its trackers here, so its list changes under the loop.
        // The test's own shared_ptr keeps this object, and with it the member next, alive after
        // the manager drops its entry.
        DataTrackingManager::Instance()->UnregisterTracker(this);
        DataTrackingManager::Instance()->RegisterTracker(next);
    }
};
}  // namespace

class DataTrackingManagerTest : public testsupport::EngineTest {};

TEST_F(DataTrackingManagerTest, EventsFanOutToEveryTrackerEvenPastAFailingOne) {
    auto* m = DataTrackingManager::Instance();
    auto failing = std::make_shared<Failing>();
    auto rec = std::make_shared<Recorder>();
    m->RegisterTracker(failing);
    m->RegisterTracker(rec);
    // Of the same class as rec and therefore refused; rec stays the registered Recorder.
    m->RegisterTracker(std::make_shared<Recorder>());
    EXPECT_TRUE(Logged("Tracker [Recorder] has been registered!"));
    TrackParameters p{{"level", "7"}};
    m->trackEvent("LevelStart", &p, nullptr);
    m->trackEvent("EnterGame", nullptr, nullptr);
    // Both events arrive although the tracker registered before rec threw on each of them.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"LevelStart:7", "EnterGame"}));
    EXPECT_TRUE(Logged("tracker down"));
    EXPECT_TRUE(Logged("+++++++++++++++++++++trackEvent:LevelStart, jsonParams:{\"level\": \"7\"}"));
    EXPECT_TRUE(Logged("+++++++++++++++++++++trackEvent:EnterGame, jsonParams:"));

    // A tracker may leave, and bring another, while it is called.
    auto leaving = std::make_shared<Leaving>();
    m->RegisterTracker(leaving);
    // During "A" the leaving tracker records it, drops out and adds its successor at the end of
    // the list. The running loop still reaches that successor, so it gets "A" as well as "B".
    m->trackEvent("A", nullptr, nullptr);
    m->trackEvent("B", nullptr, nullptr);
    EXPECT_EQ(leaving->events, (std::vector<std::string>{"A"}));
    EXPECT_EQ(leaving->next->events, (std::vector<std::string>{"A", "B"})) << "it joins at once";
    EXPECT_EQ(rec->events.back(), "B");
}

class DataTrackingManagerHostTest : public testsupport::TrackingTest {
protected:
    // The manager started at load with every SDK key, its calls into the
    // trackers' layer recorded.
    DataTrackingManager* Load(bool manualInit = true) {
        TrackingAppConfig c;
        c.talkingDataKey = "td-key";
        c.channelID = "ch-1";
        c.appFlyersKey = "af-key";
        c.applicationID = "cn.vesk.morvelith";
        c.umengKey = "um-key";
        c.RangersAppLogId = "100001";
        c.trackingIOManualInit = manualInit;
        c.trackingIOKey = "tio-key";
        TrackingLinks links;
        // Each link writes its own prefix, which tells the calls apart in the shared vector. The
        // lambdas hold the fixture's address, so the manager must not call them after the fixture
        // is gone.
        links.trackBase = [this](const std::string& name, const TrackParameters*) { calls.push_back("base:" + name); };
        links.umengInit = [this] { calls.push_back("umeng"); };
        links.trackingIOInit = [this](const std::string& k, const std::string& ch) {
            calls.push_back("tio-init:" + k + "," + ch);
        };
        links.trackingIORegister = [this](const std::string&) { calls.push_back("tio-register"); };
        links.trackingIOLogin = [this](const std::string&) { calls.push_back("tio-login"); };
        links.trackingIOEvent = [this](const std::string& name) { calls.push_back("tio-event:" + name); };
        DataTrackingManager* m = DataTrackingManager::Instance();
        // OnLoad already uses the links: when it returns, calls holds the base-channel start event
        // and the Umeng start.
        m->OnLoad(c, links);
        return m;
    }
    // Reduces the recorded calls of one SDK method to their argument arrays, in the order they
    // were recorded. The result is empty when the method was not called, so back() needs at least
    // one call.
    std::vector<json> Args(const std::string& sdk, const std::string& method) const {
        std::vector<json> out;
        for (auto& line : SdkCalls(sdk, method)) out.push_back(line["args"]);
        return out;
    }
    std::vector<std::string> calls;
};

TEST_F(DataTrackingManagerHostTest, TheLoadStartsTheSdksAndTheManagerReportsTheGamesMoves) {
    auto tracker = RecordingTracker::Install();
    DataTrackingManager* m = Load();
    // Comparing the whole list also shows that the track-server mirror is not started by the load
    // when a manual start is configured: there is no "tio-init" entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"base:Base_StartGame", "umeng"}));
    EXPECT_TRUE(Logged("Init Umeng DataTracking"));
    // The inner braces build one JSON array of arguments, so each of these checks states both that
    // there was exactly one call and what it carried.
    EXPECT_EQ(Args("TalkingData", "SessionStarted"), (std::vector<json>{{"td-key", "ch-1"}}));
    EXPECT_EQ(Args("TalkingData", "SetExceptionReportEnabled"), (std::vector<json>{{true}}));
    EXPECT_EQ(Args("AppsFlyer", "setAppID"), (std::vector<json>{{"cn.vesk.morvelith"}}));
    EXPECT_EQ(Args("AppsFlyer", "init"), (std::vector<json>{{"af-key", "AppsFlyerTrackerCallbacks"}}));
    EXPECT_EQ(Args("RangersAppLog", "Init"), (std::vector<json>{{"100001", "default"}}));
    EXPECT_EQ(Args("RangersAppLog", "setEnablePlay"), (std::vector<json>{{true}}));

    // EnterGame is not part of the load; it is reported once the first frame runs.
    Frames(1);
    const auto* enter = tracker->Last("EnterGame");
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->parameters, (TrackParameters{{"ScreenWidth", std::to_string(engine::Screen::width)},
                                                  {"ScreenHeight", std::to_string(engine::Screen::height)}}));
    engine::Engine::SetFocus(false);
    engine::Engine::SetFocus(true);
    // Index 2 is the first entry after the two that the load left.
    EXPECT_EQ(calls.at(2), "tio-event:EnterGame");
    // The two focus reports stand side by side with no "tio-event" between them: they go to the
    // base channel and not through the event link.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"base:Base_Backstage", "base:Base_Reception"}));

    // Without parameters TalkingData gets the name only and AppsFlyer a null map.
    m->trackEvent("NoParams", nullptr, nullptr);
    EXPECT_EQ(Args("TalkingData", "TrackEvent").back(), (json{"NoParams"}));
    EXPECT_EQ(Args("AppsFlyer", "trackRichEvent").back(), (json{"NoParams", nullptr}));
    const TrackParameters p{{"level", "3"}};
    m->trackEvent("WithParams", &p, nullptr);
    // The nested braces turn into a JSON object, because nlohmann reads a list of pairs that start
    // with a string as keys and values.
    EXPECT_EQ(Args("TalkingData", "TrackEventWithLabel").back(), (json{"WithParams", "", {{"level", "3"}}}));
    EXPECT_EQ(calls.back(), "tio-event:WithParams");

    m->trackingIOManualInit();
    EXPECT_TRUE(Logged("TrackingIO manual init!"));
    // The call takes no arguments, so the key and the channel must come from the configuration
    // kept at load.
    EXPECT_EQ(calls.back(), "tio-init:tio-key,ch-1");
    m->trackingRegister();
    EXPECT_EQ(calls.back(), "tio-register");
    EXPECT_TRUE(Logged("tracking Register:"));
    m->trackingLogin();
    EXPECT_EQ(calls.back(), "tio-login");

    engine::Destroy(m->gameObject());
    // Gives a destruction that is deferred within the frame time to happen before the checks.
    Frames(1);
    EXPECT_EQ(SdkCalls("TalkingData", "SessionStoped").size(), 1u);
    EXPECT_TRUE(Logged("onDestroy"));
}

TEST_F(DataTrackingManagerHostTest, AManualTrackingStartNeedsTheConfigurationsSay) {
    // The keys are the same as in the test above and only the flag differs, so a missing start can
    // be put down to the flag.
    DataTrackingManager* m = Load(false);
    m->trackingIOManualInit();
    EXPECT_FALSE(Logged("TrackingIO manual init!"));
    // Searching backwards from position 0 can match only at the start of the text, so npos means
    // that the entry does not begin with "tio-init".
    for (const std::string& c : calls) EXPECT_EQ(c.rfind("tio-init", 0), std::string::npos);
}

TEST_F(DataTrackingManagerHostTest, HostEventsArriveAsTheHostSentThemAndBrokenOnesAreDropped) {
    auto tracker = RecordingTracker::Install();
    DataTrackingManager* m = Load();
    // Sits between the two limits: 1,000,000 bytes is over the 16,384 allowed for one value but
    // under the 1,048,576 allowed for a text. Doubled, it goes over the text limit as well.
    const std::string big(1'000'000, 'x');
    struct Case {
        const char* name;
        std::string text;
        const char* event;  // null: nothing reaches the trackers
        TrackParameters parameters, atad;
        const char* logged;
    };
    // Broken JSON, a root that is not an object and a repeated key at either level drop the whole
    // event. A "parameters" of the wrong type only counts as having none, and an oversized value
    // loses just its own key.
    const std::vector<Case> cases = {
        {"empty", "", nullptr, {}, {}, nullptr},
        {"not JSON", "{oops", nullptr, {}, {}, "JavaTrackEvent Error"},
        {"not an object", "[1,2]", nullptr, {}, {}, "JavaTrackEvent Error"},
        {"no event name", R"({"parameters":{"a":"1"}})", nullptr, {}, {}, nullptr},
        {"a repeated key", R"({"eventName":"A","parameters":{"k":"1","k":"2"}})", nullptr, {}, {},
         "JavaTrackEvent Error"},
        {"a repeated top key", R"({"eventName":"A","eventName":"B"})", nullptr, {}, {}, "JavaTrackEvent Error"},
        {"parameters an array", R"({"eventName":"Arr","parameters":[1,2]})", "Arr", {}, {}, nullptr},
        {"numbers, booleans and null", R"({"eventName":"Num","parameters":{"i":7,"f":0.5,"s":"x","b":true,"n":null}})",
         "Num", {{"i", "7"}, {"f", "0.5"}, {"s", "x"}, {"b", "true"}}, {}, nullptr},
        {"an impression", R"({"eventName":"Uparpu_Banner_Show","atadInfoParameters":{"callbackInfo":"{\"a\":1}"}})",
         "Uparpu_Banner_Show", {}, {{"callbackInfo", "{\"a\":1}"}}, nullptr},
        {"a value of 1 MB", R"({"eventName":"Big","parameters":{"big":")" + big + R"(","small":"1"}})", "Big",
         {{"small", "1"}}, {}, "left out"},
        {"over 1 MiB", R"({"eventName":"Huge","parameters":{"big":")" + big + big + R"("}})", nullptr, {}, {},
         "JavaTrackEvent Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = tracker->events.size();
        // The cases share one log and several expect the same error text, so only the increase by
        // one proves that this case logged it.
        const int logged = c.logged ? CountLogged(c.logged) : 0;
        m->NativeTrackEvent(c.text);
        if (!c.event) {
            EXPECT_EQ(tracker->events.size(), before);
        } else {
            // Stops the test here if no event came, because back() would otherwise show the event
            // of an earlier case.
            ASSERT_EQ(tracker->events.size(), before + 1);
            EXPECT_EQ(tracker->events.back().name, c.event);
            EXPECT_EQ(tracker->events.back().parameters, c.parameters);
            EXPECT_EQ(tracker->events.back().atadInfoParameters, c.atad);
        }
        if (c.logged) { EXPECT_EQ(CountLogged(c.logged), logged + 1); }
    }
    // The null parameter reached TalkingData as "".
    json num;
    // Cases after "Num" have added calls of their own, so the event is looked up by name: a[0] is
    // the name and a[2] the parameter object.
    for (const json& a : Args("TalkingData", "TrackEventWithLabel"))
        if (a[0] == "Num") num = a[2];
    // The default "?" separates the two outcomes: a key left out would give "?", while a null
    // passed on as text gives "".
    EXPECT_EQ(num.value("n", "?"), "");

    m->IOSNativeTrackEvent(R"({"eventName":"Uparpu_Splash_Show","position":"Start","callbackInfo":"{}"})");
    EXPECT_EQ(tracker->events.back().name, "Uparpu_Splash_Show");
    // The top-level fields are sorted into the two maps: position becomes an ordinary parameter,
    // callbackInfo goes to the ad information and stays unparsed text.
    EXPECT_EQ(tracker->events.back().parameters, (TrackParameters{{"position", "Start"}}));
    EXPECT_EQ(tracker->events.back().atadInfoParameters, (TrackParameters{{"callbackInfo", "{}"}}));
    m->IOSNativeTrackEvent("{");
    EXPECT_TRUE(Logged("IOSrackEvent Error"));
}
