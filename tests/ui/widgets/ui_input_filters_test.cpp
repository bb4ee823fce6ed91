/*
 * Checks components that sit beside an input field and correct or forward its text. The emoji
 * filter and the width limiter begin to listen when they start, so a frame has to pass before text
 * is set; from then on each change is corrected at once. The wrapper passes text through in both
 * directions and clears the field's listeners when it is destroyed.
 */
#include "ui/widgets/ui_input_filters.h"

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "support/engine_test.h"

namespace {

using qv::UIInputFieldEmojiFilter;
using qv::UIInputFieldWidthLimiter;

class InputFiltersTest : public qvtest::EngineTest {
 protected:
  InputFiltersTest() {
    go = engine::GameObject::Create("field");
    field = go->AddComponent<engine::InputField>();
    label = engine::GameObject::Create("label", go->transform())->AddComponent<engine::Text>();
    field->set_textComponent(label);
  }
  engine::GameObject* go = nullptr;
  engine::InputField* field = nullptr;
  engine::Text* label = nullptr;
};

TEST(EmojiFilterTest, KeepsThePlaneOfEverydayScriptsAndDropsEmojiWithTheirJoiners) {
  // The border is U+10000: the heart U+2764 lies below it and stays with its selector, while the
  // thumb U+1F44D lies above and goes. Joiners and selectors go only along with a dropped emoji.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc"},
      {"你好 مرحبا", "你好 مرحبا"},
      {"hi\U0001F600!", "hi!"},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467 family", " family"},  // a ZWJ sequence
      {"\U0001F44D\U0001F3FD", ""},                                      // a skin tone
      {"\U0001F3F3\uFE0F\u200D\U0001F308x", "x"},                        // a selector inside
      {"\u2764\uFE0F", "\u2764\uFE0F"},                                  // in the plane: stays
      {"\u0915\u094D\u200D\u0937", "\u0915\u094D\u200D\u0937"},          // a joiner of a script stays
      {std::string("a\xED\xA0\x80z"), "a\uFFFD\uFFFD\uFFFDz"},           // not UTF-8: each byte replaced, kept
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(UIInputFieldEmojiFilter::Filtered(input), expected) << input;
}

TEST_F(InputFiltersTest, TheEmojiFilterCleansWhatIsTyped) {
  go->AddComponent<UIInputFieldEmojiFilter>();
  Frames(1);  // starts: listens to the field
  field->set_text("ok\U0001F600");
  EXPECT_EQ(field->text(), "ok");
}

TEST_F(InputFiltersTest, TheWidthLimiterRevertsWholeEditsThatAreTooWide) {
  // Widths depend on the font, so the limits below are derived from measured text instead of fixed
  // numbers.
  const float narrow = UIInputFieldWidthLimiter::CalcTextLength("iiii", label);
  const float wide = UIInputFieldWidthLimiter::CalcTextLength("WWWW", label);
  ASSERT_GT(narrow, 0);
  ASSERT_GT(wide, narrow);

  auto* limiter = go->AddComponent<UIInputFieldWidthLimiter>();
  // One unit less than "WWWW" needs, so that text is just too wide while "iiii" fits.
  limiter->inputWidthLimit = wide - 1;
  Frames(1);
  field->set_text("WWWW");  // the first input already too wide: back to empty
  EXPECT_EQ(field->text(), "");
  field->set_text("iiii");
  EXPECT_EQ(field->text(), "iiii");
  // The leading "iiii" would fit, but a refused edit is not cut to size.
  field->set_text("iiiiWWWWWWWW");  // a paste: reverted as a whole
  EXPECT_EQ(field->text(), "iiii");

  // Text set without a limit is not remembered as accepted, so the next refusal goes back to
  // "iiii" and not to the twelve letters.
  limiter->inputWidthLimit = 0;  // no limit: everything, and the last accepted text stays
  field->set_text("WWWWWWWWWWWW");
  EXPECT_EQ(field->text(), "WWWWWWWWWWWW");
  limiter->inputWidthLimit = wide - 1;
  // One letter more than the field holds, so that setting it is a change.
  field->set_text("WWWWWWWWWWWWW");
  EXPECT_EQ(field->text(), "iiii");
}

TEST_F(InputFiltersTest, TheWrapperReadsAndWritesTheFieldAndDropsItsListenersWhenDestroyed) {
  field->set_text("name");
  auto* wrapper = go->AddComponent<qv::QuorvanUI::UIInputWrapper>();
  EXPECT_EQ(wrapper->text(), "name");
  wrapper->set_text("other");
  EXPECT_EQ(field->text(), "other");
  int heard = 0;
  // Added straight to the field and not through the wrapper, yet it goes too: destroying the
  // wrapper removes listeners it did not add.
  field->onValueChanged().AddListener([&](const std::string&) { ++heard; });
  engine::DestroyImmediate(wrapper);
  field->set_text("again");
  EXPECT_EQ(heard, 0);
}

}  // namespace
