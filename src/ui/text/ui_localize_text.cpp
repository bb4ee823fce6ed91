#include "ui/text/ui_localize_text.h"

#include "engine/core/gameobject.h"
#include "ui/text/text_localizer.h"

namespace qv {

engine::Text* UILocalizeText::uiText() {
  if (!_uiText) _uiText = gameObject()->GetComponent<engine::Text>();
  return _uiText.get();
}

void UILocalizeText::Start() { TextLocalizer::ExecLocalizeText(this, textKey); }

void UILocalizeText::OnEnable() {
  // Localised before registering, so an element enabled again is brought up to date.
  TextLocalizer::ExecLocalizeText(this, textKey);
  TextLocalizer::RegisterText(this, textKey);
}

void UILocalizeText::OnDisable() { TextLocalizer::UnRegisterText(this); }

void UILocalizeText::OnDestroy() { TextLocalizer::UnRegisterText(this); }

}  // namespace qv
