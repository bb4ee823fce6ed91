// Input fields and drop-downs: typing through the input, validation, editing keys, the edit's
// end, and the option list made on show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_test.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/text/component/text.h"

namespace {

using engine::Dropdown;
using engine::InputField;
using engine::KeyCode;
using engine::Text;

class TextControlsTest : public uitest::ControlsTest {
 protected:
  // A 100 x 20 input field centred on the screen point (100, 100), with a label and a
  // placeholder.
  InputField* MakeField() {
    engine::Image* background = Make<engine::Image>("Field", canvas_->transform(), {100, 20});
    auto* field = background->gameObject()->AddComponent<InputField>();
    field->set_textComponent(Area("Text", background->transform())->gameObject()->AddComponent<Text>());
    auto* placeholder = Area("Placeholder", background->transform())->gameObject()->AddComponent<Text>();
    placeholder->set_text("Enter text...");
    field->set_placeholder(placeholder);
    return field;
  }
  // Focuses `field` with a click and types `typed` in one frame.
  void Type(InputField* field, const std::string& typed) {
    if (!field->isFocused()) Gesture({{100, 100}, {100, 100}});
    engine::Input::instance().Type(typed);
    Frames();
  }
  void Press(KeyCode key) {
    engine::Input::instance().KeyDown(key);
    Frames();
    engine::Input::instance().KeyUp(key);
    Frames();
  }

  // A 100 x 20 drop-down centred on (100, 100) with a caption, and its template below it: an
  // item of 100 x 20 (a toggle on a background image, a label) centred on (100, 80), so that
  // the option list stacks items at 80, 60, 40, ...
  Dropdown* MakeDropdown(const std::vector<std::string>& options) {
    engine::Image* background = Make<engine::Image>("Dropdown", canvas_->transform(), {100, 20});
    auto* dropdown = background->gameObject()->AddComponent<Dropdown>();
    dropdown->set_captionText(Area("Label", background->transform())->gameObject()->AddComponent<Text>());
    engine::RectTransform* templ = MakeRect("Template", canvas_->transform(), {100, 20});
    templ->set_anchoredPosition({0, -20});
    engine::RectTransform* content = Area("Content", templ);
    auto* item = Make<engine::Image>("Item", content, {100, 20});
    auto* toggle = item->gameObject()->AddComponent<engine::Toggle>();
    toggle->set_targetGraphic(item);
    auto* label = Area("Item Label", item->transform())->gameObject()->AddComponent<Text>();
    label->set_raycastTarget(false);
    dropdown->set_template(templ);
    dropdown->set_itemText(label);
    dropdown->AddOptions(options);
    dropdown->RefreshShownValue();
    Frames();
    return dropdown;
  }
  std::vector<std::string> ItemLabels(Dropdown* d) {
    std::vector<std::string> labels;
    for (engine::Transform* child : d->templateRect()->Find("Content")->children()) {
      if (!child->gameObject()->activeSelf()) continue;
      labels.push_back(child->gameObject()->GetComponentInChildren<Text>()->text());
    }
    return labels;
  }
};

TEST_F(TextControlsTest, TypedCharactersPassTheContentTypesValidation) {
  struct Case {
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* text;
    const char* label;
  };
  using T = InputField::ContentType;
  const Case cases[] = {
      {T::Standard, 0, "Hi there\t!", "Hi there!", "Hi there!"},
      {T::IntegerNumber, 0, "-12a-3", "-123", "-123"},
      {T::DecimalNumber, 0, "1.2,3", "1.23", "1.23"},
      {T::Alphanumeric, 0, "ab c!1", "abc1", "abc1"},
      {T::Name, 0, "john  o'ne'il", "John O'neil", "John O'neil"},
      {T::EmailAddress, 0, "a..b@@c", "a.b@c", "a.b@c"},
      {T::Pin, 0, "12ab34", "1234", "****"},
      {T::Password, 0,
       "s\xc3\xa9"
       "cr\xf0\x9f\x98\x80t",
       "s\xc3\xa9"
       "cr\xf0\x9f\x98\x80t",
       "******"},
      {T::Standard, 3, "abcdef", "abc", "abc"},
      {T::Standard, 2, "a\xf0\x9f\x98\x80", "a", "a"},  // a pair that does not fit stays out whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    InputField* field = MakeField();
    field->set_contentType(c.type);
    field->set_characterLimit(c.limit);
    Type(field, c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->textComponent()->text(), c.label);
    engine::DestroyImmediate(field->gameObject());
    Frames();
  }
}

TEST_F(TextControlsTest, EditingKeysMoveTheCaretAndEndTheEdit) {
  InputField* field = MakeField();
  std::vector<std::string> changes, ends;
  field->onValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
  field->onEndEdit().AddListener([&](const std::string& t) { ends.push_back(t); });
  EXPECT_TRUE(field->placeholder()->enabled());
  Type(field, "helo");
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(field->placeholder()->enabled());
  Press(KeyCode::LeftArrow);
  Type(field, "l");
  Press(KeyCode::End);
  Type(field, "!");
  Press(KeyCode::Home);
  Press(KeyCode::Delete);
  Press(KeyCode::End);
  Press(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "ello");
  EXPECT_THAT(changes, ::testing::ElementsAre("helo", "hello", "hello!", "ello!", "ello"));
  Press(KeyCode::Return);  // single line: the edit ends
  EXPECT_FALSE(field->isFocused());
  EXPECT_THAT(ends, ::testing::ElementsAre("ello"));

  // Escape ends the edit with the text it began with.
  Type(field, " world");
  Press(KeyCode::Escape);
  EXPECT_EQ(field->text(), "ello");
  EXPECT_THAT(ends, ::testing::ElementsAre("ello", "ello"));

  // A click elsewhere deselects the field, which ends the edit.
  Type(field, "s");
  Gesture({{10, 10}, {10, 10}});
  EXPECT_FALSE(field->isFocused());
  EXPECT_THAT(ends, ::testing::ElementsAre("ello", "ello", "ellos"));

  // Return makes a new line in a multi-line field; typed new lines count only there.
  field->set_lineType(InputField::LineType::MultiLineNewline);
  Type(field, "\n");
  Press(KeyCode::Return);
  EXPECT_EQ(field->text(), "ellos\n\n");
  EXPECT_TRUE(field->isFocused());
  field->set_lineType(InputField::LineType::SingleLine);
  Type(field, "a\nb");
  EXPECT_EQ(field->text(), "ellos\n\nab");
  // Ended here: the listeners write into this test's vectors.
  Press(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.back(), "ellos\n\nab");
}

TEST_F(TextControlsTest, TheValidateHookAndHandlersThatSetTheTextAgain) {
  InputField* field = MakeField();
  field->set_contentType(InputField::ContentType::IntegerNumber);
  std::vector<int> positions;
  // The hook replaces the content type's validation.
  field->set_onValidateInput([&](const std::string&, int pos, char16_t c) -> char16_t {
    positions.push_back(pos);
    if (c == u'x') return 0;
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  });
  Type(field, "axb");
  EXPECT_EQ(field->text(), "AB");
  EXPECT_THAT(positions, ::testing::ElementsAre(0, 1, 1));

  std::vector<std::string> seen;
  field->onValueChanged().AddListener([&](const std::string& t) { seen.push_back(t); });
  field->SetTextWithoutNotify("quiet");
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(field->textComponent()->text(), "quiet");
  field->onValueChanged().AddListener([&](const std::string& t) { field->set_text(t + "+"); });
  field->set_text("loud");
  EXPECT_EQ(seen.size(), static_cast<size_t>(engine::NestedAnnouncements::kMaxDepth));
  EXPECT_TRUE(log_.Contains("nested value-changed handlers"));
}

TEST_F(TextControlsTest, TheOptionListIsMadeOnShowAndAPickHidesIt) {
  Dropdown* d = MakeDropdown({"Red", "Green", "Blue"});
  std::vector<int> seen;
  d->onValueChanged().AddListener([&](int v) { seen.push_back(v); });
  EXPECT_FALSE(d->templateRect()->gameObject()->activeSelf());
  EXPECT_EQ(d->captionText()->text(), "Red");

  Gesture({{100, 100}, {100, 100}});  // the drop-down
  ASSERT_TRUE(d->IsExpanded());
  EXPECT_TRUE(d->templateRect()->gameObject()->activeSelf());
  EXPECT_THAT(ItemLabels(d), ::testing::ElementsAre("Red", "Green", "Blue"));
  Gesture({{100, 40}, {100, 40}});  // the third item
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_THAT(seen, ::testing::ElementsAre(2));
  EXPECT_EQ(d->captionText()->text(), "Blue");
  EXPECT_FALSE(d->templateRect()->gameObject()->activeSelf());
  EXPECT_EQ(d->templateRect()->Find("Content")->childCount(), 1);  // the made items are gone

  // The chosen option's item is on; Escape hides the list.
  Gesture({{100, 100}, {100, 100}});
  auto* third = d->templateRect()->Find("Content")->GetChild(3)->gameObject()->GetComponent<engine::Toggle>();
  EXPECT_TRUE(third->isOn());
  Press(KeyCode::Escape);
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_THAT(seen, ::testing::ElementsAre(2));
}

TEST_F(TextControlsTest, DropdownValuesKeepToTheOptions) {
  Dropdown* d = MakeDropdown({"A", "B"});
  std::vector<int> seen;
  d->onValueChanged().AddListener([&](int v) { seen.push_back(v); });
  d->set_value(5);
  d->set_value(-3);
  d->SetValueWithoutNotify(1);
  EXPECT_THAT(seen, ::testing::ElementsAre(1, 0));
  EXPECT_EQ(d->captionText()->text(), "B");
  d->ClearOptions();
  EXPECT_EQ(d->value(), 0);
  EXPECT_EQ(d->captionText()->text(), "");
  Gesture({{100, 100}, {100, 100}});  // nothing to list
  EXPECT_FALSE(d->IsExpanded());

  // A template without an item is refused with a warning.
  d->AddOptions(std::vector<std::string>{"C"});
  engine::DestroyImmediate(d->templateRect()->Find("Content/Item")->gameObject());
  d->Show();
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_TRUE(log_.Contains("the template holds no item"));
}

}  // namespace
