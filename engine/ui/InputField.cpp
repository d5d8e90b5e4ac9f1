/*
 * Holds one line of editable text, filters what is typed and shows the result through a Text
 * component, with a placeholder while empty. Typing and keys count only while the field has focus,
 * and their edits go through set_text, which limits, stores, refreshes and then notifies. Focus
 * follows the event system's selection in both directions; focused_ changes before the selection
 * does, so the callbacks cannot loop.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/detail/EnumJson.h"

namespace engine::ui {

ENGINE_UI_ENUM_JSON(InputField::ContentType, {
    {InputField::ContentType::Standard, "Standard"},
    {InputField::ContentType::IntegerNumber, "IntegerNumber"},
    {InputField::ContentType::DecimalNumber, "DecimalNumber"},
    {InputField::ContentType::Alphanumeric, "Alphanumeric"},
    {InputField::ContentType::Name, "Name"},
    {InputField::ContentType::EmailAddress, "EmailAddress"},
    {InputField::ContentType::Password, "Password"},
    {InputField::ContentType::Pin, "Pin"},
})

std::string InputField::Limit(const std::string& s) const {
    // Zero or less means no limit.
    if (characterLimit <= 0) return s;
    size_t i = 0;
    // Counts code points, not bytes, so a character is not cut in half: a limit of 2 on "aéb"
    // keeps 3 of its 4 bytes.
    for (int n = 0; i < s.size() && n < characterLimit; ++n) Utf8Next(s, i);
    return s.substr(0, i);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = Limit(value);
    Refresh();
}

// Compares after cutting, so a value that differs only beyond the limit raises no event. Only the
// length is enforced here; Accepts applies to typed input alone.
void InputField::set_text(const std::string& value) {
    std::string v = Limit(value);
    if (v == text_) return;
    text_ = std::move(v);
    Refresh();
    onValueChanged.Invoke(text_);
}

// The text so far is passed in cur, including characters accepted earlier in the same input.
// Typing "-1.5.2" into an empty decimal field gives "-1.52", because the second point is refused.
bool InputField::Accepts(char32_t c, const std::string& cur) const {
    if (c < 0x20 || c == 0x7F) return false;  // one line, no control characters
    bool digit = c >= '0' && c <= '9';
    switch (contentType) {
        case ContentType::IntegerNumber: return digit || (c == '-' && cur.empty());
        case ContentType::DecimalNumber:
            return digit || (c == '-' && cur.empty()) || (c == '.' && cur.find('.') == std::string::npos);
        case ContentType::Pin: return digit;
        case ContentType::Alphanumeric: return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        default: return true;
    }
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || readOnly) return;
    std::string next = text_;
    int count = Utf8Length(next);
    for (size_t i = 0; i < typed.size();) {
        size_t b = i;
        char32_t c = Utf8Next(typed, i);
        // Reaching the limit ends the input, while a refused character is merely skipped and does
        // not count.
        if (characterLimit > 0 && count >= characterLimit) break;
        if (!Accepts(c, next)) continue;
        next.append(typed, b, i - b);
        ++count;
    }
    // One call for the whole input, so listeners hear of it at most once.
    set_text(next);
}

void InputField::OnKeyDown(input::KeyCode key) {
    if (!focused_) return;
    switch (key) {
        case input::KeyCode::Backspace: {
            if (readOnly || text_.empty()) return;
            size_t end = text_.size();
            // Steps back over continuation bytes to the lead byte, so that a whole code point
            // goes: for "é" both C3 and A9 are removed.
            size_t b = end - 1;
            while (b > 0 && (static_cast<unsigned char>(text_[b]) & 0xC0) == 0x80) --b;
            set_text(text_.substr(0, b));
            return;
        }
        case input::KeyCode::Return: EndEdit(); return;
        case input::KeyCode::Escape:
            // Restores the text before ending, so onEndEdit receives what the field held when it
            // gained focus.
            set_text(original_);
            EndEdit();
            return;
        default: return;
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept for Escape, which returns to this text.
    original_ = text_;
    if (input::EventSystem::currentSelectedGameObject() != gameObject())
        input::EventSystem::SetSelectedGameObject(gameObject());
    Refresh();
}

// Clearing focused_ first makes a nested call from OnDeselect return at once, so onEndEdit fires
// once per edit.
void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    Refresh();
    if (input::EventSystem::currentSelectedGameObject() == gameObject()) input::EventSystem::SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::DeactivateInputField() { EndEdit(); }

void InputField::OnPointerClick(input::PointerEventData& e) {
    if (e.button == input::PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { EndEdit(); }

// Ends a running edit first, so onEndEdit is raised even when the field is disabled while focused.
void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        // One star per code point, not per byte, so the mask has as many characters as the text.
        if (contentType == ContentType::Password || contentType == ContentType::Pin)
            t->text = std::string(size_t(Utf8Length(text_)), '*');
        else
            t->text = text_;
        t->supportRichText = false;  // typed "<b>" is text, not a tag
        // The caret shows in the first half of each second, on unscaled time so that the game's
        // time scale does not alter the blink.
        t->caretVisible = focused_ && std::fmod(Time::unscaledTime, 1.0f) < 0.5f;
    }
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

// Refreshing each frame keeps the caret blinking and picks up direct changes to public fields such
// as contentType.
void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Refresh();
}

static const bool inputFieldRegistered = [] {
    std::vector<ComponentRegistry::Field> fields{
        ComponentRegistry::MakeField<InputField>("textComponent", &InputField::textComponent),
        ComponentRegistry::MakeField<InputField>("placeholder", &InputField::placeholder),
        ComponentRegistry::MakeField<InputField>("characterLimit", &InputField::characterLimit),
        ComponentRegistry::MakeField<InputField>("contentType", &InputField::contentType),
        ComponentRegistry::MakeField<InputField>("readOnly", &InputField::readOnly),
        ComponentRegistry::Field{"text", [](Component* c, const nlohmann::json& j, BuildContext& ctx) {
                                     // A value that is not a string is reported and the text is
                                     // left alone.
                                     if (!j.is_string()) return ctx.Warn("text", "a string is expected");
                                     static_cast<InputField*>(c)->InternalLoadText(j.get<std::string>());
                                 }},
    };
    return ComponentRegistry::Add<InputField>("InputField", std::move(fields), "Selectable");
}();

}  // namespace engine::ui
