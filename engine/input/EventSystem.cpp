#include "engine/input/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine::input {

float EventSystem::pixelDragThreshold = 10;

namespace {

struct State {
    PointerEventData pointer;
    bool pressed = false;
    Ref<GameObject> pointerDrag;
    std::vector<Ref<GameObject>> hovered;  // object under the pointer and its parents
    Ref<GameObject> selected;
    bool overTarget = false;
};
State& S() {
    static State* s = new State();
    return *s;
}

// Calls `f` on every active and enabled handler of type H on `go`; true if any.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
    // An object that is null, being destroyed or inactive gets no events and counts as having no
    // handler.
    if (!go || go->destroying() || !go->activeInHierarchy()) return false;
    // Targets are gathered before the first call, since a handler that adds or removes components
    // would disturb a walk over the live list.
    std::vector<Component*> targets;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroying()) targets.push_back(c.get());
    for (Component* c : targets) {
        // An earlier handler in this loop may have destroyed this one.
        if (c->destroying()) continue;
        // An exception is logged and ends only its own handler; the remaining targets still run.
        try {
            f(*dynamic_cast<H*>(c));
        } catch (const std::exception& e) {
            Log::Exception(std::string("EventSystem: ") + c->DescribeForLog() + ": " + e.what(), CaptureStackTrace());
        } catch (...) {
            Log::Exception("EventSystem: " + c->DescribeForLog() + ": unknown exception", CaptureStackTrace());
        }
    }
    // True means a handler was found, even if it threw.
    return !targets.empty();
}

// Climbs from `go` itself towards the root and stops at the first match: for a label without a
// click handler inside a button with one, the button is returned.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroying()) return t->gameObject();
    }
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* h = GetEventHandler<H>(go);
    if (h) Execute<H>(h, f);
    return h;
}

// Compares the old and new chains, so shared parents hear nothing: going from button A to button B
// in one panel exits A and enters B, while the panel stays hovered.
void UpdateHover(GameObject* over) {
    auto& s = S();
    std::vector<Ref<GameObject>> now;
    for (Transform* t = over ? over->transform() : nullptr; t; t = t->parent()) now.push_back(t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* g) {
        return std::any_of(v.begin(), v.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
    };
    auto old = s.hovered;
    // The new chain is stored before any handler runs, and the loops walk local copies that a
    // handler cannot change through the shared state.
    s.hovered = now;
    for (auto& r : old)
        if (GameObject* g = r.get(); g && !contains(now, g))
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(s.pointer); });
    // Walks backwards so that parents are entered before their children; exits above run from the
    // innermost object outwards.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (GameObject* g = it->get(); g && !contains(old, g))
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.pointer); });
}

GameObject* Over(Vector2 screen) {
    GameObject* go = EventSystem::RaycastTop(screen);
    // IsPointerOverGameObject returns this stored answer, so it reflects the last pointer event
    // and not a new raycast.
    S().overTarget = go != nullptr;
    return go;
}

// Moves the pointer to `screen` over `over` (position, delta, raycast).
void MovePointer(PointerEventData& p, Vector2 screen, GameObject* over) {
    // Must come before the position is overwritten: from (10, 10) to (13, 14) the delta is (3, 4).
    p.delta = screen - p.position;
    p.position = screen;
    p.pointerCurrentRaycast = over;
}

}  // namespace

GameObject* EventSystem::RaycastTop(Vector2 screen) {
    auto hits = ui::GraphicRaycaster::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    auto& s = S();
    GameObject* old = s.selected.get();
    if (old == go) return;
    // Stored before OnDeselect runs, so that handler already reads the new selection and a change
    // it makes is not overwritten.
    s.selected = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may have moved the selection already.
    if (go && s.selected.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject() { return S().overTarget; }

void EventSystem::ProcessScroll(Vector2 screen, Vector2 notches) {
    auto& s = S();
    GameObject* over = Over(screen);
    PointerEventData& p = s.pointer;
    MovePointer(p, screen, over);
    UpdateHover(over);
    p.scrollDelta = notches;
    ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(p); });
    p.scrollDelta = {};
}

void EventSystem::ProcessPointerDown(Vector2 screen, PointerButton button) {
    auto& s = S();
    GameObject* over = Over(screen);
    PointerEventData& p = s.pointer;
    MovePointer(p, screen, over);
    p.pressPosition = screen;
    p.button = button;
    p.pointerPressRaycast = over;
    p.eligibleForClick = true;
    p.dragging = false;
    p.used = false;
    UpdateHover(over);

    // Pressing outside the selection's handler clears the selection.
    if (GetEventHandler<ISelectHandler>(over) != s.selected.get()) SetSelectedGameObject(nullptr);

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // Lets an object that handles only clicks count as pressed; the release compares against it to
    // decide on a click.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    float now = Time::unscaledTime;
    if (pressed && pressed == p.pointerPress.get() && now - p.clickTime < 0.3f)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    // The drag target is found by IDragHandler alone, so begin and end handlers are reached only
    // on an object that also implements OnDrag.
    s.pointerDrag = GetEventHandler<IDragHandler>(over);
    s.pressed = true;
}

void EventSystem::ProcessPointerUp(Vector2 screen, PointerButton button) {
    auto& s = S();
    GameObject* over = Over(screen);
    PointerEventData& p = s.pointer;
    MovePointer(p, screen, over);
    p.button = button;
    // A release with no press before it moves the pointer and the hover, nothing more.
    if (!s.pressed) {
        UpdateHover(over);
        return;
    }
    s.pressed = false;
    GameObject* pressed = p.pointerPress.get();
    if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // Looked up at the release position, so letting go over a different click handler sends
    // OnPointerUp to the pressed object but no click.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && p.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging)
        if (GameObject* d = s.pointerDrag.get()) Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared after the handlers, so OnEndDrag can still read the dragging flag and the pressed
    // object.
    p.eligibleForClick = false;
    p.dragging = false;
    p.pointerPress = nullptr;
    s.pointerDrag = nullptr;
    UpdateHover(over);
}

void EventSystem::ProcessPointerMove(Vector2 screen) {
    auto& s = S();
    PointerEventData& p = s.pointer;
    GameObject* over = Over(screen);
    MovePointer(p, screen, over);
    UpdateHover(over);
    if (!s.pressed) return;
    GameObject* drag = s.pointerDrag.get();
    if (!drag) return;
    // Measured from the press point, not from the last move: with a threshold of 10, moves to 6
    // and then 12 units away start the drag on the second.
    if (!p.dragging && Vector2::Distance(p.pressPosition, screen) >= pixelDragThreshold) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // A drag that leaves the pressed object is no click.
        if (p.pointerPress.get() != drag) {
            // Dragging a list by one of its buttons releases the button early and cancels its
            // click. When one object is both pressed and dragged, the click stays possible.
            if (GameObject* pr = p.pointerPress.get()) Execute<IPointerUpHandler>(pr, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
        }
    }
    // The move that begins a drag also sends the first OnDrag, right after OnBeginDrag.
    if (p.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::ProcessText(const std::string& utf8) {
    // Only the selected object itself is tried, not its parents; with no selection the text is
    // dropped.
    if (GameObject* sel = S().selected.get())
        Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::ProcessKeyDown(KeyCode key) {
    if (GameObject* sel = S().selected.get())
        Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnKeyDown(key); });
}

// Forgets press, hover and selection without sending exit, deselect or end-drag calls. The drag
// threshold lies outside State and keeps its value.
void EventSystem::Reset() { S() = State{}; }

}  // namespace engine::input
