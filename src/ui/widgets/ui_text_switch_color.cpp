/*
 * Awake binds the text and saves its colour; the other two methods write to that text and never
 * alter the saved colour.
 */
#include "ui/widgets/ui_text_switch_color.h"

#include "engine/core/gameobject.h"

namespace qv {

void UITextSwitchColor::Awake() {
  text = gameObject()->GetComponent<engine::Text>();
  if (text) oldColor = text->color();
}

void UITextSwitchColor::ChangeColor(engine::Color color) {
  if (text) text->set_color(color);
}

void UITextSwitchColor::RestoreColor() {
  if (text) text->set_color(oldColor);
}

}  // namespace qv
