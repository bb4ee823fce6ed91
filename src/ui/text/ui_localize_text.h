// A localised text: beside a text component, it shows the translation of its key in the current
// language, registering with the text localiser while enabled so that a language switch reaches
// it. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text/component/text.h"

namespace qv {

class UILocalizeText : public engine::Behaviour {
 public:
  std::string textKey;

  // The language its text shows (0 at creation).
  int languageType() const { return _languageType; }
  void set_languageType(int language) { _languageType = language; }
  // The text component of its object (fetched on first use), or null.
  engine::Text* uiText();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> _uiText;
  int _languageType = 0;
};

}  // namespace qv
