// Shows amounts in the text on its object, from a million on in millions with one decimal
// ("1.5M"). A text that is no whole number is shown as it is. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text/component/text.h"

namespace qv::QuorvanUI {

class UICurrencyText : public engine::Behaviour {
 public:
  // The text component's text; empty without one.
  std::string text();
  void set_text(const std::string& amount);
  // What an amount is shown as.
  static std::string Shown(const std::string& amount);

 private:
  engine::Text* uiText();

  engine::Ref<engine::Text> _uiText;
};

}  // namespace qv::QuorvanUI
