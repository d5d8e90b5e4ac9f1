#include "game/config/detail/ConfigEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using VeskGames::Config::detail::ConfigEvent;

TEST(ConfigEventTest, HandlersRunInOrderAndLeaveByTheirId) {
    ConfigEvent<int> event;
    std::vector<int> heard;
    const uint64_t a = event.Add([&](int v) { heard.push_back(v); });
    event.Add([&](int v) { heard.push_back(v * 10); });
    EXPECT_EQ(event.Add(nullptr), 0u);
    event.Invoke(2);
    event.Remove(a);
    event.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{2, 20, 30}));
    // A handler that joins or leaves during a call takes effect at the next.
    uint64_t self = 0;
    self = event.Add([&](int) {
        event.Remove(self);
        event.Add([&](int v) { heard.push_back(-v); });
    });
    heard.clear();
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{10}));
    heard.clear();
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<int>{10, -1}));
}

// Other threads may subscribe and leave while the main thread calls.
TEST(ConfigEventTest, SubscribingFromAnotherThreadWhileItRuns) {
    ConfigEvent<> event;
    std::atomic<int> calls{0};
    event.Add([&] { ++calls; });
    std::atomic<bool> stop{false};
    std::thread other([&] {
        while (!stop) {
            const uint64_t id = event.Add([&] { ++calls; });
            event.Remove(id);
        }
    });
    for (int i = 0; i < 2000; ++i) event.Invoke();
    stop = true;
    other.join();
    EXPECT_GE(calls.load(), 2000);
    EXPECT_FALSE(event.Empty());
}

}  // namespace
