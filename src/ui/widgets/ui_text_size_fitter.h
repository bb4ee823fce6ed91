// Lets a text's content size fitter shrink its rectangle around new text: a wrapping text first
// gets its full size back, then the text is set and the fitter applies the axis that matters.
// Expects a text and a content size fitter on its object; without them setting does nothing.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/text/component/text.h"

namespace qv::QuorvanUI {

class UITextSizeFitter : public engine::Behaviour {
 public:
  // The text's text (empty without a text).
  std::string text();
  void set_text(const std::string& value);
  engine::Text* uiText();
  engine::ContentSizeFitter* sizeFitter();

  // The largest rectangle of the text.
  float _textFullWidth = 0;
  float _textFullHeight = 0;

 private:
  engine::Ref<engine::Text> _uiText;
  engine::Ref<engine::ContentSizeFitter> _sizeFitter;
};

}  // namespace qv::QuorvanUI
