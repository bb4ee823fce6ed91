/*
 * Passes each amount through Shown on its way to the text component, so text returns the shortened
 * form and not the amount that was set. Amounts below a million, negative ones included, stay
 * unchanged.
 */
#include "ui/widgets/ui_currency_text.h"

#include "ui/widgets/decimal_text.h"
#include "ui/widgets/value_text_format.h"

namespace qv::QuorvanUI {

namespace {

constexpr int64_t kMillion = 1000000;

}  // namespace

std::string UICurrencyText::Shown(const std::string& amount) {
  const std::optional<int64_t> value = ParseDecimal(amount);
  if (!value || *value < kMillion) return amount;
  std::string shown, error;
  // The division runs in double, so the amount is not rounded to float beforehand; 1500000 gives
  // 1.5.
  const float millions = static_cast<float>(static_cast<double>(*value) / kMillion);
  FormatValueText("{0:f1}M", millions, shown, error);
  return shown;
}

engine::Text* UICurrencyText::uiText() {
  if (!_uiText) _uiText = GetComponent<engine::Text>();
  return _uiText.get();
}

std::string UICurrencyText::text() {
  engine::Text* t = uiText();
  return t != nullptr ? t->text() : std::string();
}

void UICurrencyText::set_text(const std::string& amount) {
  if (engine::Text* t = uiText()) t->set_text(Shown(amount));
}

}  // namespace qv::QuorvanUI
