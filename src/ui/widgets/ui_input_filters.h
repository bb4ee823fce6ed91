// Input-field helpers on an object with an input field: UIInputFieldEmojiFilter strips what the
// player types outside the Basic Multilingual Plane (emoji and the like, with the joiners and
// variation selectors that bound them); UIInputFieldWidthLimiter refuses any edit that would make
// the text wider than a number of pixels, reverting the whole edit; UIInputWrapper gives code a
// plain text property over the field. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/text/component/text.h"

namespace qv {

// The input field on the same object, looked up on first use and kept.
class UIInputFieldUser : public engine::Behaviour {
 public:
  engine::InputField* field();

 private:
  engine::Ref<engine::InputField> _inputField;
};

class UIInputFieldEmojiFilter : public UIInputFieldUser {
 public:
  // The text without characters outside the Basic Multilingual Plane, nor the zero-width joiners
  // and variation selectors next to one (they belong to the emoji).
  static std::string Filtered(std::string_view input);
  // Listener of the field's value changes: puts the filtered text back when it differs.
  void OnValueChange(const std::string& input);

  void Start() override;
  void OnDestroy() override;

  float inputWidthLimit = 0;  // not used by this component
};

class UIInputFieldWidthLimiter : public UIInputFieldUser {
 public:
  // The text's width in whole pixels at the component's font size and style: the advances of
  // its characters (a surrogate pair counts as the one character it stands for).
  static float CalcTextLength(std::string_view text, engine::Text* textComponent);
  // Listener of the field's value changes: keeps an edit within the limit, else restores the
  // last accepted text. A limit of 0 accepts everything.
  void OnValueChange(const std::string& input);

  void Start() override;
  void OnDestroy() override;

  float inputWidthLimit = 0;

 private:
  std::string _lastInput;
};

namespace QuorvanUI {

class UIInputWrapper : public UIInputFieldUser {
 public:
  // The field's text; empty without a field.
  std::string text();
  void set_text(const std::string& value);

  void OnDestroy() override;
};

}  // namespace QuorvanUI

}  // namespace qv
