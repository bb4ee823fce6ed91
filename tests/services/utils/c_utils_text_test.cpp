// CUtils.CalcTextLength: the advances the text's font reports at its size, per UTF-16 unit.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "services/utils/c_utils.h"
#include "support/engine_test.h"

namespace {

using qv::CUtils;

class CalcTextLengthTest : public qvtest::EngineTest {
 protected:
  CalcTextLengthTest() { engine::SetUpEngineUI(); }
  engine::Text* MakeText(int size, engine::FontStyle style) {
    auto* t = engine().CreateGameObject("Label")->AddComponent<engine::Text>();
    t->set_fontSize(size);
    t->set_fontStyle(style);
    return t;
  }
};

TEST_F(CalcTextLengthTest, AddsTheFontsAdvancesAtTheTextsSize) {
  engine::Text* t = MakeText(14, engine::FontStyle::Normal);
  EXPECT_EQ(CUtils::CalcTextLength("00:00:00", t), 64);
  EXPECT_EQ(CUtils::CalcTextLength("", t), 0);
  t->set_fontSize(28);
  EXPECT_EQ(CUtils::CalcTextLength("00:00:00", t), 126);
  // A bold text is measured with normal advances, as its font reports them at the size.
  EXPECT_EQ(CUtils::CalcTextLength("00:00:00", MakeText(28, engine::FontStyle::Bold)), 126);
}

TEST_F(CalcTextLengthTest, SurrogateUnitsAddNothingAndInvalidBytesCountAsReplacements) {
  engine::Text* t = MakeText(14, engine::FontStyle::Normal);
  EXPECT_EQ(CUtils::CalcTextLength("W\xF0\x9F\x98\x80W", t), 28);
  engine::CharacterInfo replacement;
  t->font()->GetCharacterInfo(0xFFFD, replacement, 14);
  EXPECT_EQ(CUtils::CalcTextLength("W\xFF", t), 14 + replacement.advance);
  EXPECT_THROW(CUtils::CalcTextLength("W", nullptr), std::invalid_argument);
}

}  // namespace
