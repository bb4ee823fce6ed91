/*
 * Keeps an int, its text and its change event in step. AddValue applies the limits and hands the
 * result to set_value, which stores what it is given without checking them.
 */
#include "designer/bounded_property.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace qv::UDesign {

void PropertyInt::set_value(int v) {
  if (v == _value) return;
  _value = v;
  if (engine::Text* text = _targetText.get()) text->set_text(std::to_string(v));
  _onValueChanged.Invoke(v);
}

void PropertyInt::AddValue(int delta) {
  // Summed in 64 bits: 2147483647 + 1 gives 2147483648, which the clamp brings back to 2147483647
  // before Bounded applies the limits.
  const int64_t sum = static_cast<int64_t>(_value) + delta;
  const auto candidate =
      static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  set_value(Bounded(candidate, _enableMin, _min, _enableMax, _max));
}

void PropertyInt::Start() {
  if (engine::Text* text = _targetText.get()) text->set_text(std::to_string(_value));
}

}  // namespace qv::UDesign
