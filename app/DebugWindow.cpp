/*
 * Opens a reward window by name for debugging, by way of a function that posts itself to the
 * engine again until the reward manager has logged in and has its models. It then sets the reward
 * type and amount before opening the window.
 */
#include "app/DebugWindow.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "game/frame/uiframework/GameUIManager.h"
#include "game/rewards/overseas/Abroad2Manager.h"

namespace morvelith {

void StartDebugWindow(const std::string& spec) {
    const size_t colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    // Without a colon the whole text is the name and the amount is 0.
    const double amount = colon == std::string::npos ? 0 : std::strtod(spec.c_str() + colon + 1, nullptr);
    // Once logged in and the offers are there (the claim windows measure
    // against them): asked again every frame until then.
    auto open = std::make_shared<std::function<void()>>();
    *open = [name, amount, weak = std::weak_ptr<std::function<void()>>(open)] {
        Abroad2Manager* m = Abroad2Manager::Instance();
        if (!m->isLoginSuccess || !m->isInitModels) {
            // The function keeps a weak pointer to itself, since a strong one would form a cycle
            // and never be freed. The posted copy is strong, so the function lives until its next
            // turn.
            if (auto again = weak.lock()) engine::Engine::Post([again] { (*again)(); });
            return;
        }
        m->currType = name == "Abroad2GetCoinWindow" ? RewardType::Coin : RewardType::Cash;
        m->unclaimedRewardNum = amount;
        if (!vesk::uiframework::GameUIManager::GetInstance()->OpenUI(name))
            std::fprintf(stderr, "morvelith: --show-window %s: no such reward window\n", name.c_str());
    };
    static std::shared_ptr<std::function<void()>> keep;  // for the run
    keep = open;
    engine::Engine::Post([open] { (*open)(); });
}

}  // namespace morvelith
