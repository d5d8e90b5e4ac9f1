#include "app/TapScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Options.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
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
    if (taps_.empty()) state_ = State::Done;
}

bool TapScript::TryTap(const std::string& tap) {
    using engine::input::TestInput;
    if (tap.rfind("key:", 0) == 0) {
        engine::input::KeyCode key = engine::input::KeyCode::None;
        if (!KeyFromName(tap.substr(4), key)) return false;  // names are checked by the options
        sender_.key(key);
        return true;
    }
    if (tap.rfind("type:", 0) == 0) {
        // Into the field a click before focused; not before it has focus.
        bool focused = false;
        for (auto* field : engine::FindObjectsOfType<engine::ui::InputField>()) focused = focused || field->isFocused();
        if (!focused || !sender_.text) return false;
        sender_.text(tap.substr(5));
        return true;
    }
    if (tap == "move") {
        if (!GameManager::IsInstantiated() || !GameManager::Instance()->IsBoardIdle()) return false;
        StarsShow* board = GameManager::Instance()->starsShow.get();
        const int p = PuzzleBot::ChooseMove(board->catPosition);
        Cat* tile = p >= 0 ? board->TileAt(p) : nullptr;
        if (!tile) return false;
        sender_.click(TestInput::ScreenCenterOf(tile->gameObject()));
        return true;
    }
    engine::GameObject* go = engine::GameObject::Find(tap);
    if (!go || !go->activeInHierarchy()) return false;
    if (auto* button = go->GetComponent<engine::ui::Button>(); button && !button->IsInteractable()) return false;
    // Only once nothing covers it: a click on whatever lies above would be
    // another click than the one asked for.
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::GameObject* hit = TestInput::HitAt(go);
    if (!hit || !hit->transform()->IsChildOf(go->transform())) return false;
    sender_.click(TestInput::ScreenCenterOf(go));
    return true;
}

TapScript::State TapScript::Step() {
    while (state_ == State::Running) {
        if (next_ >= taps_.size()) return state_ = State::Done;
        if (engine::Application::quitRequested) return state_ = State::Done;
        const std::string& tap = taps_[next_];
        const float now = engine::Time::time;
        if (startedAt_ < 0) startedAt_ = now;
        if (tap.rfind("wait:", 0) == 0) {
            // "wait:S": S more seconds before the next click.
            readyAt_ = now + std::max(0.0f, std::strtof(tap.c_str() + 5, nullptr));
            ++next_;
            startedAt_ = -1;
            continue;
        }
        if (now < readyAt_) return state_;
        if (!TryTap(tap)) {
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
        ++next_;
        startedAt_ = -1;
        return state_;
    }
    return state_;
}

}  // namespace morvelith
