#include "app/TapScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Options.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "game/puzzle/board/Cat.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/bot/PuzzleBot.h"
#include "game/puzzle/board/StarsShow.h"

namespace morvelith {

namespace {
// A pause after each click, so windows finish opening.
constexpr float kPause = 0.8f, kGiveUp = 30;
}  // namespace

TapScript::TapScript(std::vector<std::string> taps, Sender sender)
    : taps_(std::move(taps)), sender_(std::move(sender)), readyAt_(engine::Time::time + kPause) {
    // An empty script is Done before any Step, which lets the caller start its own timing at once.
    if (taps_.empty()) state_ = State::Done;
}

TapScript::Tapped TapScript::TryTap(const std::string& tap) {
    using engine::input::TestInput;
    if (tap.rfind("key:", 0) == 0) {
        engine::input::KeyCode key = engine::input::KeyCode::None;
        if (!KeyFromName(tap.substr(4), key)) return Tapped::NotYet;  // names are checked by the options
        sender_.key(key);
        return Tapped::Done;
    }
    if (tap.rfind("type:", 0) == 0) {
        // Into the field a click before focused; not before it has focus.
        bool focused = false;
        for (auto* field : engine::FindObjectsOfType<engine::ui::InputField>()) focused = focused || field->isFocused();
        if (!focused || !sender_.text) return Tapped::NotYet;
        sender_.text(tap.substr(5));
        return Tapped::Done;
    }
    if (tap == "blur" || tap == "focus") {
        // The app going to the background and coming back, as the window
        // system reports it.
        engine::Engine::SetFocus(tap == "focus");
        return Tapped::Done;
    }
    if (tap.rfind("wheel:", 0) == 0) {
        // "wheel:N": N notches (negative: toward the player, down a list)
        // over the middle of the screen.
        sender_.wheel({float(engine::Screen::width) / 2, float(engine::Screen::height) / 2},
                      std::strtof(tap.c_str() + 6, nullptr));
        return Tapped::Done;
    }
    if (tap == "move" || tap == "moves") {
        if (!GameManager::IsInstantiated() || !GameManager::Instance()->IsBoardIdle()) return Tapped::NotYet;
        StarsShow* board = GameManager::Instance()->starsShow.get();
        const int p = PuzzleBot::ChooseMove(board->catPosition);
        Cat* tile = p >= 0 ? board->TileAt(p) : nullptr;
        // "moves" plays until no group is left.
        if (!tile) return tap == "moves" ? Tapped::Done : Tapped::NotYet;
        sender_.click(TestInput::ScreenCenterOf(tile->gameObject()));
        return tap == "moves" ? Tapped::Again : Tapped::Done;
    }
    engine::GameObject* go = engine::GameObject::Find(tap);
    if (!go || !go->activeInHierarchy()) return Tapped::NotYet;
    if (auto* button = go->GetComponent<engine::ui::Button>(); button && !button->IsInteractable())
        return Tapped::NotYet;
    // Only once nothing covers it: a click on whatever lies above would be
    // another click than the one asked for.
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::GameObject* hit = TestInput::HitAt(go);
    if (!hit || !hit->transform()->IsChildOf(go->transform())) return Tapped::NotYet;
    sender_.click(TestInput::ScreenCenterOf(go));
    return Tapped::Done;
}

TapScript::State TapScript::Step() {
    while (state_ == State::Running) {
        if (engine::Application::quitRequested) return state_ = State::Done;
        const float now = engine::Time::time;
        if (next_ >= taps_.size()) {
            // A wait at the end is waited out like any other.
            if (trailingWait_ && now < readyAt_) return state_;
            return state_ = State::Done;
        }
        const std::string& tap = taps_[next_];
        if (startedAt_ < 0) startedAt_ = now;
        if (tap.rfind("wait:", 0) == 0) {
            // "wait:S": S more seconds before the next click.
            readyAt_ = now + std::max(0.0f, std::strtof(tap.c_str() + 5, nullptr));
            trailingWait_ = true;
            ++next_;
            startedAt_ = -1;
            continue;
        }
        if (now < readyAt_) return state_;
        const Tapped tapped = TryTap(tap);
        if (tapped == Tapped::NotYet) {
            if (now - startedAt_ > kGiveUp) {
                std::fprintf(stderr, "morvelith: --tap %s: nothing to click after %.0f s\n", tap.c_str(),
                             double(kGiveUp));
                return state_ = State::Failed;
            }
            return state_;
        }
        std::printf("tap: %s at %.2f s\n", tap.c_str(), double(now));
        // In its place among the log lines (stderr) when both go to one pipe.
        std::fflush(stdout);
        readyAt_ = now + kPause;
        trailingWait_ = false;
        startedAt_ = -1;
        if (tapped == Tapped::Done) ++next_;
        return state_;
    }
    return state_;
}

}  // namespace morvelith
