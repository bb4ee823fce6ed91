/*
 * Sets a text and refits its rectangle along one axis: horizontally when the text overflows,
 * vertically when it wraps. Both components are looked up on demand and kept, and a failed lookup
 * is tried again on the next call.
 */
#include "ui/widgets/ui_text_size_fitter.h"

#include "engine/core/gameobject.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv::QuorvanUI {

engine::Text* UITextSizeFitter::uiText() {
  if (!_uiText) _uiText = gameObject()->GetComponent<engine::Text>();
  return _uiText.get();
}

engine::ContentSizeFitter* UITextSizeFitter::sizeFitter() {
  if (!_sizeFitter) _sizeFitter = gameObject()->GetComponent<engine::ContentSizeFitter>();
  return _sizeFitter.get();
}

std::string UITextSizeFitter::text() {
  engine::Text* t = uiText();
  return t != nullptr ? t->text() : std::string();
}

void UITextSizeFitter::set_text(const std::string& value) {
  engine::Text* t = uiText();
  engine::ContentSizeFitter* fitter = sizeFitter();
  if (t == nullptr || fitter == nullptr) return;
  const bool horizontal = t->horizontalOverflow() == engine::HorizontalWrapMode::Overflow;
  auto* rt = gameObject()->GetComponent<engine::RectTransform>();
  // Both sizes at zero mean no full size was given. With a full width of 200 and a rectangle now
  // 80 wide, the size is restored before the text is set, so lines wrap at 200.
  if ((_textFullWidth != 0 || _textFullHeight != 0) && !horizontal && rt != nullptr &&
      rt->rect().width != _textFullWidth) {
    rt->set_sizeDelta({_textFullWidth, _textFullHeight});
  }
  t->set_text(value);
  if (horizontal) {
    fitter->SetLayoutHorizontal();
  } else {
    fitter->SetLayoutVertical();
  }
}

}  // namespace qv::QuorvanUI
