/*
 * Checks when the engine asks for frames and what a reset clears. The idle tests put one demand at
 * a time on a quiet scene, read Engine::SecondsUntilNextFrame, remove the cause and step simulated
 * frames until it reports kNever again. The loop test runs RunRealtime against a host that records
 * waits and frames while a second thread posts work. Engine state is process-wide, so the fixture
 * puts back the idle rate and the demand after each test.
 */
#include "engine/Engine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/tween/ShortcutExtensions.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// A subsystem with work in flight (what the HTTP client registers).
std::atomic<int> fakeInFlight{0};
double FakeTransfers() { return fakeInFlight > 0 ? 0.0 : Engine::kNever; }

class Waiter : public Component {};

class IdleTest : public testsupport::EngineTest {
protected:
    // With the idle rate at 0 there is no idle tick, so a scene with nothing waiting reports
    // kNever instead of 0.1 s.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SetIdleFrameRate(0);
    }
    void TearDown() override {
        Engine::SetIdleFrameRate(10);
        Engine::RemoveFrameDemand(&FakeTransfers);
        fakeInFlight = 0;
        EngineTest::TearDown();
    }
    // Frames until the loop would sleep (past the busy linger).
    void Settle() {
        // Stops at the first nonzero answer; the 40-frame cap keeps a demand that never ends from
        // hanging the test.
        for (int i = 0; i < 40 && Engine::SecondsUntilNextFrame() == 0; ++i) Engine::Frame(0.1f);
    }
};

TEST_F(IdleTest, AQuietSceneNeedsNoFrameExceptTheIdleTick) {
    Settle();
    EXPECT_EQ(Engine::SecondsUntilNextFrame(), Engine::kNever);
    Engine::SetIdleFrameRate(10);
    EXPECT_DOUBLE_EQ(Engine::SecondsUntilNextFrame(), 0.1);
}

TEST_F(IdleTest, EverythingThatWaitsForAFrameSaysWhen) {
    GameObject* go = GameObject::Create("Owner");
    auto* owner = go->AddComponent<Waiter>();
    // The awaitable is a by-value parameter, so it lives in the coroutine's own frame for as long
    // as the routine waits on it.
    auto waitFor = [](auto awaitable) -> Routine { co_await awaitable; };
    struct Case {
        const char* what;
        std::function<void()> start;
        double due;  // seconds after the last frame; 0: the display rate
    };
    // A frame advances game time by at most 1/3 s, so a 5 s wait cannot be slept through in one
    // go; the loop is expected back after 0.95 / 3, about 0.317 s.
    const float cap = Engine::kMaximumDeltaTime;
    const Case cases[] = {
        {"work posted from another thread", [] { std::thread([] { Engine::Post([] {}); }).join(); }, 0},
        {"a tween", [&] { DOAnchorPosX(go->transform(), 50, 0.5f); }, 0},
        {"a routine on the next frame", [&] { owner->StartCoroutine(waitFor(NextFrame{})); }, 0},
        {"a routine on a predicate", [&] { owner->StartCoroutine(waitFor(WaitUntil([] { return false; }))); }, 0},
        {"a routine waiting 0.2 s of game time", [&] { owner->StartCoroutine(waitFor(WaitForSeconds(0.2f))); }, 0.2},
        {"a routine waiting 0.15 s of real time", [&] { owner->StartCoroutine(waitFor(WaitForSecondsRealtime(0.15f))); }, 0.15},
        {"a long wait, in steps game time can follow", [&] { owner->StartCoroutine(waitFor(WaitForSeconds(5))); }, cap * 0.95},
        {"a delayed destroy", [&] { Destroy(GameObject::Create("Effect"), 0.25f); }, 0.25},
        {"frames asked for", [] { Engine::RequestFrames(0.5f); }, 0},
        {"a transfer in flight", [] { fakeInFlight = 1; }, 0},
    };
    Engine::AddFrameDemand(&FakeTransfers);
    for (const Case& c : cases) {
        Settle();
        ASSERT_EQ(Engine::SecondsUntilNextFrame(), Engine::kNever) << "quiet before " << c.what;
        c.start();
        EXPECT_NEAR(Engine::SecondsUntilNextFrame(), c.due, 1e-4) << c.what;
        // The demand ends with its cause.
        fakeInFlight = 0;
        // The false predicate and the 5 s wait would outlast the loop below, whose 30 frames cover
        // 3 s, enough for the 0.5 s tween and the 0.25 s linger after it.
        owner->StopAllCoroutines();
        for (int i = 0; i < 30 && Engine::SecondsUntilNextFrame() != Engine::kNever; ++i) Engine::Frame(0.1f);
        EXPECT_EQ(Engine::SecondsUntilNextFrame(), Engine::kNever) << "after " << c.what;
    }
}

TEST_F(IdleTest, ABusyFrameKeepsTheDisplayRateForAMoment) {
    Settle();
    Engine::Post([] {});
    Engine::Frame(0.05f);  // runs the posted work: busy
    EXPECT_EQ(Engine::SecondsUntilNextFrame(), 0) << "Update may still be finishing what the work began";
    // kBusyLinger is 0.25 s: two frames of 0.1 s reach 0.2 s after the busy frame and still count
    // as busy, the third reaches 0.3 s and lets the loop sleep.
    Engine::Frame(0.1f);
    Engine::Frame(0.1f);
    EXPECT_EQ(Engine::SecondsUntilNextFrame(), 0);
    Engine::Frame(0.1f);
    EXPECT_EQ(Engine::SecondsUntilNextFrame(), Engine::kNever);
}

// Records what the loop asks of it; its wait ends early only when woken.
class FakeHost : public FrameHost {
public:
    void PumpEvents() override {}
    bool AfterFrame() override {
        Note("frame");
        return true;
    }
    void WaitEvents(double seconds) override {
        std::unique_lock lock(mutex_);
        sleeping_ = seconds;
        // The predicate reads woken_, so a Wake that came before this wait ends it at once instead
        // of being lost.
        bool woken = cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return woken_; });
        woken_ = false;
        sleeping_ = 0;
        events_.push_back(woken ? "woken" : seconds <= FrameInterval() ? "paced" : "timeout");
    }
    void Wake() override {
        std::lock_guard lock(mutex_);
        woken_ = true;
        cv_.notify_all();
    }
    double FrameInterval() const override { return 0.001; }

    double sleeping() {
        std::lock_guard lock(mutex_);
        return sleeping_;
    }
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void Note(const char* what) {
        std::lock_guard lock(mutex_);
        events_.push_back(what);
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
    double sleeping_ = 0;
    std::vector<std::string> events_;
};

TEST_F(IdleTest, TheLoopSleepsUntilAnotherThreadPostsAndServesThatAtOnce) {
    FakeHost host;
    std::atomic<bool> ran{false};
    std::thread other([&] {
        // Once the loop sleeps with nothing due, hand it work.
        for (int i = 0; i < 2000 && host.sleeping() < 0.5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Reached after about 2 s of polling even if the loop never slept that long, so
        // RunRealtime still gets its Quit and returns.
        Engine::Post([&] {
            ran = true;
            Application::Quit();
        });
    });
    Engine::RunRealtime(host);
    other.join();
    // Quit leaves this static flag set, and a later RunRealtime in the same process would stop on
    // it.
    Application::quitRequested = false;
    EXPECT_TRUE(ran);
    std::vector<std::string> e = host.events();
    std::string all;
    for (auto& x : e) all += x + " ";
    SCOPED_TRACE(all);
    // Three entries keep the indices below in range: with size 3, woke starts at 1 and can step
    // back to 0.
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e.back(), "frame");
    // The sleep ended by the post, not by its time, and the frame ran
    // straight after (at most a wait for the frame pacing between).
    size_t woke = e.size() - 2;
    if (e[woke] == "paced") --woke;
    EXPECT_EQ(e[woke], "woken");
}

}  // namespace
}  // namespace engine

// Reset hooks.
namespace engine {

namespace {

// A subsystem's process-wide state and the hook that forgets it.
int cachedThings = 0;
// Starts at -1 to tell a hook that never ran from one that saw an empty scene.
int rootsSeenByHook = -1;
const bool resetHook = Engine::AddResetHook([] {
    cachedThings = 0;
    rootsSeenByHook = int(SceneRoots().size());
});

using EngineResetTest = testsupport::EngineTest;

TEST_F(EngineResetTest, RunsEveryResetHookAfterTheSceneIsGone) {
    struct Keeper : Component {
        void OnDestroy() override { ++cachedThings; }  // state written while the scene goes
    };
    GameObject::Create("A")->AddComponent<Keeper>();
    GameObject::Create("B")->AddComponent<Keeper>();
    // The two OnDestroy calls raise this to 7 before the hook zeroes it; a hook run ahead of the
    // teardown would leave 2.
    cachedThings = 5;
    Engine::Reset();
    EXPECT_EQ(cachedThings, 0);
    EXPECT_EQ(rootsSeenByHook, 0);
}

}  // namespace

}  // namespace engine
