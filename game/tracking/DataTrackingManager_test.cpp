/*
 * Checks the fan-out of events with two fake trackers, one that records and one that throws. The
 * throwing one is registered first, so whatever the recorder holds has got past a failure.
 */
#include "game/tracking/DataTrackingManager.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

using VeskGames::Tracking::DataTracker;
using VeskGames::Tracking::DataTrackingManager;
using VeskGames::Tracking::TrackParameters;

namespace {
struct Recorder : DataTracker {
    std::vector<std::string> events;
    void init(const std::string&) override {}
    void login() override {}
    void trackEvent(const std::string& name, const std::string&, const TrackParameters* p,
                    const TrackParameters*) override {
        // Stores the name plus the level when there is one: LevelStart with level 7 becomes
        // "LevelStart:7", and null parameters leave the bare name.
        events.push_back(name + (p && p->count("level") ? ":" + p->at("level") : ""));
    }
    void trackLevel(const std::string&, const std::string&) override {}
    void userSet(const std::string&) override {}
};
// Being a class of its own, it has another key than Recorder and can be registered beside it.
struct Failing : Recorder {
    void trackEvent(const std::string&, const std::string&, const TrackParameters*, const TrackParameters*) override {
        throw std::runtime_error("tracker down");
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
    // A different object of an already registered class: refusal depends on the type, not on the
    // instance.
    m->RegisterTracker(std::make_shared<Recorder>());
    EXPECT_TRUE(Logged("Tracker [Recorder] has been registered!"));
    TrackParameters p{{"level", "7"}};
    m->trackEvent("LevelStart", &p, nullptr);
    m->trackEvent("EnterGame", nullptr, nullptr);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"LevelStart:7", "EnterGame"}));
    EXPECT_TRUE(Logged("tracker down"));
    EXPECT_TRUE(Logged("+++++++++++++++++++++trackEvent:LevelStart, jsonParams:{\"level\": \"7\"}"));
    // Nothing follows the colon, as the event has no parameters.
    EXPECT_TRUE(Logged("+++++++++++++++++++++trackEvent:EnterGame, jsonParams:"));
}
