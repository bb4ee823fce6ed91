/*
 * Checks a bag of named values of mixed types, the strict parser for whole numbers and a text that
 * shortens large amounts. Values go into the bag as integers, decimals, flags or strings and are
 * read back as text or as an integer, whatever type they were stored with.
 */
#include "ui/widgets/ui_data_handler.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/ui/text/component/text.h"
#include "support/engine_test.h"
#include "ui/widgets/decimal_text.h"
#include "ui/widgets/ui_currency_text.h"

namespace {

using qv::QuorvanUI::UICurrencyText;
using qv::QuorvanUI::UIDataHandler;

class UIDataHandlerTest : public qvtest::EngineTest {
 protected:
  // The base class is constructed before this initialiser runs, so its part of the setup comes
  // first.
  UIDataHandler* bag = engine::GameObject::Create("data")->AddComponent<UIDataHandler>();
};

TEST_F(UIDataHandlerTest, StoredValuesReadBackAsTextAndIntegers) {
  bag->SetUIData("count", int64_t{5});
  bag->SetUIData("name", std::string("sword"));
  bag->AddUIData("ratio", 0.25);
  bag->AddUIData("flag", true);
  EXPECT_EQ(bag->GetUIStrData("count"), "5");
  EXPECT_EQ(bag->GetUIIntData("count"), 5);
  EXPECT_EQ(bag->GetUIStrData("ratio"), "0.25");
  EXPECT_EQ(bag->GetUIStrData("flag"), "true");
  EXPECT_EQ(bag->GetUIStrData("absent"), "");
  EXPECT_EQ(bag->GetUIIntData("absent"), 0);
  EXPECT_FALSE(bag->GetUIData("absent"));
  // An absent key reads as 0, but a value that is present and not a whole number throws; 0.25 is
  // not rounded.
  EXPECT_THROW(bag->GetUIIntData("name"), std::invalid_argument);
  EXPECT_THROW(bag->GetUIIntData("ratio"), std::invalid_argument);
  // 2^40 can be stored, but does not fit the 32-bit range of the integer read.
  bag->SetUIData("huge", int64_t{1} << 40);
  EXPECT_THROW(bag->GetUIIntData("huge"), std::out_of_range);
  bag->SetUIData("count", std::string(" -12 "));  // replaced, and read as C# reads integers
  EXPECT_EQ(bag->GetUIIntData("count"), -12);
}

TEST_F(UIDataHandlerTest, ClearingAnEmptyKeyEmptiesTheBagAndAnAbsentKeyDoesNothing) {
  bag->SetUIData("a", int64_t{1});
  bag->SetUIData("b", int64_t{2});
  bag->ClearUIData("absent");
  bag->ClearUIData("a");
  EXPECT_FALSE(bag->GetUIData("a"));
  EXPECT_TRUE(bag->GetUIData("b"));
  // The empty key stands for the whole bag, so b goes as well.
  bag->ClearUIData("");
  EXPECT_FALSE(bag->GetUIData("b"));
}

TEST(DecimalTextTest, ReadsWholeNumbersOnly) {
  for (const char* good : {"0", "42", " 7 ", "+3", "-9", "9223372036854775807"})
    EXPECT_TRUE(qv::QuorvanUI::ParseDecimal(good)) << good;
  // One above the largest 64-bit value is refused, as are digits outside ASCII in the last entry.
  for (const char* bad : {"", " ", "1.5", "1e3", "12a", "+-1", "++1", "9223372036854775808", "١٢"})
    EXPECT_FALSE(qv::QuorvanUI::ParseDecimal(bad)) << bad;
}

TEST_F(UIDataHandlerTest, CurrencyTextShowsMillionsWithOneDecimal) {
  auto* go = engine::GameObject::Create("coins");
  auto* text = go->AddComponent<engine::Text>();
  auto* currency = go->AddComponent<UICurrencyText>();
  // Shortening starts at exactly 1000000: 12345678 / 1000000 = 12.345678 gives 12.3M. Negative
  // amounts stay whole, and the twenty nines exceed 64 bits, so they count as no number.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"999999", "999999"},
      {"1000000", "1.0M"},
      {"1500000", "1.5M"},
      {"12345678", "12.3M"},
      {"3000000000", "3000.0M"},  // above 2^31
      {"-5000000", "-5000000"},
      {"12abc", "12abc"},  // not a number: as it is
      {"", ""},
      {"99999999999999999999", "99999999999999999999"},
  };
  for (const auto& [amount, shown] : cases) {
    currency->set_text(amount);
    EXPECT_EQ(text->text(), shown) << amount;
    // The getter returns the shortened text, not the amount that was set.
    EXPECT_EQ(currency->text(), shown);
  }
}

}  // namespace
