/*
 * Corrects an input field's text after a change by writing a new text back into the same field.
 * The emoji filter computes that text from the input alone, while the width limiter falls back on
 * the last text it accepted. Both register their listener in Start with `this` as the key and take
 * it off in OnDestroy, because the lambda holds a raw pointer to the component.
 */
#include "ui/widgets/ui_input_filters.h"

#include <vector>

#include "engine/ui/text/fonts/font.h"
#include "engine/ui/text/unicode/utf16.h"

namespace qv {

namespace {

bool BoundsAnEmoji(char16_t c) { return c == u'\u200D' || c == u'\uFE0F' || c == u'\uFE0E'; }

}  // namespace

engine::InputField* UIInputFieldUser::field() {
  // A failed lookup is not kept, so a field added later is still found.
  if (!_inputField) _inputField = GetComponent<engine::InputField>();
  return _inputField.get();
}

// --- emoji ----------------------------------------------------------------------------------

std::string UIInputFieldEmojiFilter::Filtered(std::string_view input) {
  const std::u16string text = engine::utf16::FromUtf8(input);
  std::vector<bool> removed(text.size(), false);
  for (size_t i = 0; i < text.size(); ++i) removed[i] = engine::utf16::IsSurrogate(text[i]);
  // Joiners and selectors go with the emoji they bind, in both directions and through runs.
  for (bool changed = true; changed;) {
    // One pass from left to right misses a binder whose right neighbour is removed later in the
    // same pass. For FE0F, 200D and then a surrogate, the first pass removes 200D and the second
    // FE0F. A binder between kept characters stays.
    changed = false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (removed[i] || !BoundsAnEmoji(text[i])) continue;
      if ((i > 0 && removed[i - 1]) || (i + 1 < text.size() && removed[i + 1])) removed[i] = changed = true;
    }
  }
  std::u16string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!removed[i]) kept += text[i];
  return engine::utf16::ToUtf8(kept);
}

void UIInputFieldEmojiFilter::OnValueChange(const std::string& input) {
  const std::string filtered = Filtered(input);
  // Text that is already filtered comes out unchanged, so a change event raised by set_text would
  // stop here.
  if (filtered == input) return;
  if (engine::InputField* f = field()) f->set_text(filtered);
}

void UIInputFieldEmojiFilter::Start() {
  if (engine::InputField* f = field())
    f->onValueChanged().AddListener([this](std::string input) { OnValueChange(input); }, this);
}

void UIInputFieldEmojiFilter::OnDestroy() {
  if (engine::InputField* f = field()) f->onValueChanged().RemoveListener(this);
}

// --- width ----------------------------------------------------------------------------------

float UIInputFieldWidthLimiter::CalcTextLength(std::string_view text, engine::Text* textComponent) {
  if (textComponent == nullptr || textComponent->font() == nullptr) return 0;
  engine::Font* font = textComponent->font();
  const std::u16string units = engine::utf16::FromUtf8(text);
  // The characters are requested at the same size and style that GetCharacterInfo reads below.
  font->RequestCharactersInTexture(units, textComponent->fontSize(), textComponent->fontStyle());
  int width = 0;
  for (size_t i = 0; i < units.size(); i += engine::utf16::CodePointUnits(units, i)) {
    engine::CharacterInfo info;
    font->GetCharacterInfo(engine::utf16::CodePointAt(units, i), info, textComponent->fontSize(),
                           textComponent->fontStyle());
    width += info.advance;
  }
  return static_cast<float>(width);
}

void UIInputFieldWidthLimiter::OnValueChange(const std::string& input) {
  if (inputWidthLimit == 0) return;
  engine::InputField* f = field();
  if (f == nullptr) return;
  // The limit itself still fits: at 100, a text 100 wide is stored, and one 101 wide is replaced
  // by the stored text.
  if (CalcTextLength(input, f->textComponent()) <= inputWidthLimit)
    _lastInput = input;
  else
    f->set_text(_lastInput);
}

void UIInputFieldWidthLimiter::Start() {
  if (engine::InputField* f = field())
    f->onValueChanged().AddListener([this](std::string input) { OnValueChange(input); }, this);
}

void UIInputFieldWidthLimiter::OnDestroy() {
  if (engine::InputField* f = field()) f->onValueChanged().RemoveListener(this);
}

// --- wrapper --------------------------------------------------------------------------------

namespace QuorvanUI {

std::string UIInputWrapper::text() {
  engine::InputField* f = field();
  return f != nullptr ? f->text() : std::string();
}

void UIInputWrapper::set_text(const std::string& value) {
  if (engine::InputField* f = field()) f->set_text(value);
}

void UIInputWrapper::OnDestroy() {
  if (engine::InputField* f = field()) {
    // This clears the two events as a whole, not just the listeners of one key as the components
    // above do.
    f->onValueChanged().RemoveAllListeners();
    f->onEndEdit().RemoveAllListeners();
  }
}

}  // namespace QuorvanUI

}  // namespace qv
