// Keeps the text component of its object shaped for right-to-left reading while the language is
// Arabic: whenever the text changes to one with right-to-left characters, it is replaced by its
// shaped form (and, with rightAlignment, a left alignment by the right one of the same row). The
// language is the local database's "Language" ("13" is Arabic) when set, else the device's. The
// text a template starts with is not shaped. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/object.h"
#include "engine/ui/text/component/text.h"

namespace qv {

class ArabicTextAutoFixer : public engine::Behaviour {
 public:
  bool enable = true;
  bool autoInsertLine = true;
  bool horizontalOverflow = false;
  bool rightAlignment = false;
  engine::Ref<engine::Transform> rightObj;
  float rightObjPositionX = 0;

  bool isArabic() const { return isArabic_; }

  void Awake() override;
  void Update() override;

 private:
  bool isArabic_ = false;
  engine::Ref<engine::Text> textComponent;
  std::u16string curStr;
};

}  // namespace qv
