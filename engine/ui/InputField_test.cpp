/*
 * Drives one text field with simulated typing, keys and clicks, and checks its text, its focus and
 * its notifications. SetUp gives the field a text and a placeholder child, and its listeners
 * append to `changes` and `ends`, so tests can compare exact sequences of events. Input arrives
 * either by object path through TestInput or through Input's feed calls, which reach the field
 * only while it is focused.
 */
#include "engine/ui/InputField.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/TestInput.h"
#include "engine/ui/Button.h"
#include "tests/support/UiTestSupport.h"

namespace engine::ui {
namespace {

using input::Input;
using input::KeyCode;
using input::TestInput;

class InputFieldTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        Image* bg = MakeImage("Name", canvas, {0, 200}, {600, 100});
        field = bg->gameObject()->AddComponent<InputField>();
        GameObject* t = GameObject::Create("Text", bg->transform());
        field->textComponent = t->AddComponent<Text>();
        GameObject* p = GameObject::Create("Placeholder", bg->transform());
        auto* ph = p->AddComponent<Text>();
        ph->text = "Your name";
        field->placeholder = ph;
        field->onValueChanged.AddListener([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ends.push_back(v); });
        // Lies well clear of the field, so a click here lands outside it.
        MakeImage("Elsewhere", canvas, {0, -400}, {300, 100});
    }
    // Press and release go together, so no key stays down between steps.
    void Key(KeyCode k) {
        Input::FeedKey(k, true);
        Input::FeedKey(k, false);
    }
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingByPathFillsTheFieldAndShowsIt) {
    ASSERT_TRUE(TestInput::Type("Canvas/Name", "Mia 小明"));
    EXPECT_EQ(field->text(), "Mia 小明");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Mia 小明"}));
    Frames(1);
    EXPECT_EQ(field->textComponent->text, "Mia 小明");
    EXPECT_FALSE(field->placeholder->enabled());
    EXPECT_EQ(input::EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    // The false leaves the edit open, so the Backspace and the fed text below still reach the
    // field.
    ASSERT_TRUE(TestInput::Type("Canvas/Name", "红包余额到账", false));
    EXPECT_EQ(field->text(), "红包余额");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "红包余");  // a whole character, never a byte
    // Three of four characters are taken, so "a" fits and "b" is dropped.
    Input::FeedText("ab");
    EXPECT_EQ(field->text(), "红包余a");
    field->set_text("abcdef");
    EXPECT_EQ(field->text(), "abcd");
}

// A refused character is dropped alone and the rest still goes in: "-12-3a4" keeps its leading
// minus, loses the later one and the letter, and ends as "-1234".
TEST_F(InputFieldTest, ContentTypesFilterWhatCanBeTyped) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
        {InputField::ContentType::DecimalNumber, "3.1.4x", "3.14"},
        {InputField::ContentType::Pin, "-12ab", "12"},
        {InputField::ContentType::Alphanumeric, "ab_1 2", "ab12"},
        {InputField::ContentType::Standard, "a\tb\nc", "abc"},
    };
    for (const auto& c : cases) {
        // Each case starts empty, since what is accepted can depend on the text already there.
        field->SetTextWithoutNotify("");
        field->contentType = c.type;
        field->ActivateInputField();
        Input::FeedText(c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, EscapeRestoresAndClickingElsewhereEndsTheEdit) {
    // Set silently, so that `changes` starts with the first typed text.
    field->SetTextWithoutNotify("Ann");
    TestInput::Click("Canvas/Name");
    Input::FeedText("abel");
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "Ann");
    // Escape reports an end of edit too, with the restored text.
    EXPECT_EQ(ends.back(), "Ann");

    TestInput::Click("Canvas/Name");
    Input::FeedText("e");
    EXPECT_TRUE(field->isFocused());
    TestInput::ClickAt(At(0, -400));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "Anne");
    Input::FeedText("zzz");  // no field has the keyboard now
    EXPECT_EQ(field->text(), "Anne");
    // One fed string gives one change, not one per character, and the restore by Escape counts as
    // a change of its own.
    EXPECT_EQ(changes, (std::vector<std::string>{"Annabel", "Ann", "Anne"}));
}

TEST_F(InputFieldTest, TypedTagsStayText) {
    ASSERT_TRUE(TestInput::Type("Canvas/Name", "<b>x</b>"));
    Frames(1);
    EXPECT_EQ(field->textComponent->text, "<b>x</b>");
    EXPECT_FALSE(field->textComponent->supportRichText);
}

}  // namespace
}  // namespace engine::ui
