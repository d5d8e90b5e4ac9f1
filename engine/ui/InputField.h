// A one-line text entry. A click focuses it; while focused it takes typed
// text (desktop keyboard, or TestInput::Type), Backspace deletes the last
// character, Return ends the edit, Escape ends it and restores the text it
// had when focused. characterLimit counts characters, not bytes, so Chinese
// text is never cut inside a character. The shown text goes to
// `textComponent`; `placeholder` shows while the text is empty.
#pragma once
#include <string>

#include "engine/input/EventHandlers.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField : public Selectable,
                   public input::IPointerClickHandler,
                   public input::ITextInputHandler,
                   public input::ISelectHandler,
                   public input::IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; notifies onValueChanged when it changes.
    void set_text(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(input::PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& typed) override;
    void OnKeyDown(input::KeyCode key) override;
    void OnDisable() override;
    void LateUpdate() override;

    // Template field "text".
    void InternalLoadText(const std::string& v) { text_ = Limit(v); }

private:
    std::string Limit(const std::string& s) const;
    bool Accepts(char32_t c, const std::string& current) const;
    void Refresh();
    void EndEdit();
    std::string text_;
    std::string original_;
    bool focused_ = false;
};

}  // namespace engine::ui
