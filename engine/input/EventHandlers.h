// Interfaces a component implements to receive input events. The event
// system sends each event to the first object, from the one under the
// pointer up through its parents, with an active and enabled component that
// implements the interface.
#pragma once
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/input/PointerEventData.h"

namespace engine::input {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The mouse wheel over the object (scrollDelta of the event).
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection (keyboard focus): the selected object receives typed text.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};
class ITextInputHandler : public virtual IEventSystemHandler {
public:
    // Typed text (UTF-8, one or more characters).
    virtual void OnTextInput(const std::string& text) = 0;
    // Editing keys (Backspace, Return, Escape...).
    virtual void OnKeyDown(KeyCode key) = 0;
};

}  // namespace engine::input
