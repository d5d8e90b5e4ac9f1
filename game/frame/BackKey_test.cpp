#include "game/frame/BackKey.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What is drawn on top is asked first; the first handler that takes the
// press ends it; a hook's handler goes with the hook.
TEST(BackKeyTest, TheTopmostHandlerThatTakesThePressEndsIt) {
    std::vector<std::string> asked;
    auto handler = [&asked](const char* name, bool takes) {
        return [&asked, name, takes] {
            asked.push_back(name);
            return takes;
        };
    };
    BackKey::Hook game(BackKey::kGame, handler("game", true));
    BackKey::Hook puzzle(BackKey::kPuzzleWindows, handler("puzzle windows", false));
    std::optional<BackKey::Hook> reward;
    reward.emplace(BackKey::kRewardWindows, handler("reward windows", true));
    BackKey::Hook puzzleLater(BackKey::kPuzzleWindows, handler("puzzle windows, added later", false));

    EXPECT_TRUE(BackKey::Press());
    EXPECT_EQ(asked, std::vector<std::string>{"reward windows"});

    asked.clear();
    reward.reset();
    EXPECT_TRUE(BackKey::Press());
    EXPECT_EQ(asked, (std::vector<std::string>{"puzzle windows", "puzzle windows, added later", "game"}));

    asked.clear();
    game.Reset();
    EXPECT_FALSE(BackKey::Press()) << "nobody took it";
    EXPECT_EQ(asked.size(), 2u);
}

}  // namespace
