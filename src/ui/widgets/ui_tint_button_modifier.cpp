/*
 * Runs once at Start and edits a copy of the button's colour block, so its other colours stay;
 * later changes to disableColor are not applied.
 */
#include "ui/widgets/ui_tint_button_modifier.h"

#include "engine/core/gameobject.h"

namespace qv {

void UITintButtonModifier::Start() {
  if (!_tintButton) _tintButton = gameObject()->GetComponent<engine::Button>();
  engine::Button* button = _tintButton.get();
  if (button == nullptr || button->transition() != engine::Selectable::Transition::ColorTint) return;
  engine::ColorBlock colors = button->colors();
  colors.disabledColor = disableColor;
  button->set_colors(colors);
}

}  // namespace qv
