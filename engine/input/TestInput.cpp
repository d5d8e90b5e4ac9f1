/*
 * Drives the UI from tests by turning a node into a screen point and feeding pointer, wheel and
 * key events through Input, as a host would. The path-based calls look the node up first, and the
 * targeted pointer calls then share one helper that raycasts at the node's centre, sends the event
 * and reports whether the node was really on top.
 */
#include "engine/input/TestInput.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"

namespace engine::input {

namespace {
GameObject* FindNode(const std::string& path, const char* what) {
    GameObject* go = GameObject::Find(path);
    if (!go) Log::Warning(std::string("TestInput: ") + what + " \"" + path + "\": no active object there");
    return go;
}

// Checks the target, then runs `send` at its centre.
template <class F>
bool At(GameObject* go, const char* what, F&& send) {
    // Silent, because FindNode has already logged a missing path.
    if (!go) return false;
    if (!go->activeInHierarchy()) {
        Log::Warning(std::string("TestInput: ") + what + " " + go->transform()->Path() + ": inactive");
        return false;
    }
    // Brings the canvases up to date first, since the centre and the raycast below both depend on
    // the current layout.
    ui::Canvas::ForceUpdateCanvases();
    Vector2 at = TestInput::ScreenCenterOf(go);
    GameObject* hit = EventSystem::RaycastTop(at);
    // A hit on a child counts, such as the label of a button. This is settled before sending,
    // because a handler may change or destroy the objects involved.
    bool reached = hit && hit->transform()->IsChildOf(go->transform());
    if (!reached)
        Log::Warning(std::string("TestInput: ") + what + " " + go->transform()->Path() + " hit " +
                     (hit ? hit->transform()->Path() : std::string("nothing")));
    send(at);
    return reached;
}
}  // namespace

Vector2 TestInput::ScreenCenterOf(const GameObject* go) {
    const Transform* t = go->transform();
    // Taken from the rect, not the pivot: a minimum of (0, -20) and a size of (100, 40) give (50,
    // 0) in local space.
    Vector2 centre = t->rectMin() + t->rectSize() * 0.5f;
    Vector2 world = t->LocalToWorld().Apply(centre);
    return ui::ScreenFromWorldFor(t).Apply(world);
}

GameObject* TestInput::HitAt(const GameObject* go) { return EventSystem::RaycastTop(ScreenCenterOf(go)); }

bool TestInput::Click(GameObject* go) {
    return At(go, "click", [](Vector2 at) {
        Input::FeedPointerDown(at);
        Input::FeedPointerUp(at);
    });
}

bool TestInput::Click(const std::string& path) { return Click(FindNode(path, "click")); }

bool TestInput::PointerDown(const std::string& path) {
    return At(FindNode(path, "pointer down on"), "pointer down on", [](Vector2 at) { Input::FeedPointerDown(at); });
}

bool TestInput::PointerUp(const std::string& path) {
    return At(FindNode(path, "pointer up on"), "pointer up on", [](Vector2 at) { Input::FeedPointerUp(at); });
}

void TestInput::ClickAt(Vector2 screen) {
    Input::FeedPointerDown(screen);
    Input::FeedPointerUp(screen);
}

void TestInput::Scroll(Vector2 screen, float notches) { Input::FeedScroll(screen, {0, notches}); }

bool TestInput::Type(const std::string& path, const std::string& text, bool submit) {
    GameObject* go = FindNode(path, "type into");
    if (!go) return false;
    auto* field = go->GetComponent<ui::InputField>();
    if (!field) {
        Log::Warning("TestInput: type into " + path + ": no InputField there");
        return false;
    }
    // The result is ignored, as focus decides whether typing can go on.
    Click(go);
    if (!field->isFocused()) {
        Log::Warning("TestInput: type into " + path + ": the field did not take focus");
        return false;
    }
    Input::FeedText(text);
    if (submit) {
        // Both feeds fall in the same frame, so GetKeyDown and GetKeyUp are true for Return until
        // EndFrame, while GetKey is already false.
        Input::FeedKey(KeyCode::Return, true);
        Input::FeedKey(KeyCode::Return, false);
    }
    return true;
}

void TestInput::PressKey(KeyCode key) {
    Input::FeedKey(key, true);
    // Released after the frame that sees it go down.
    struct Release {
        static void Later(KeyCode k) {
            // The release is queued only when the first posted task runs. The key is captured by
            // value because PressKey has returned by then.
            Engine::Post([k] { Engine::Post([k] { Input::FeedKey(k, false); }); });
        }
    };
    Release::Later(key);
}

}  // namespace engine::input
