// Remembers the colour its text had when the component was made, so that the colour can be
// switched to another and back. Without a text it does nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/text/component/text.h"

namespace qv {

class UITextSwitchColor : public engine::Behaviour {
 public:
  // Captures the text's colour.
  void Awake() override;
  void ChangeColor(engine::Color color);
  // Back to the colour captured when the component was made.
  void RestoreColor();

  engine::Color oldColor;
  engine::Ref<engine::Text> text;
};

}  // namespace qv
