// An input field: a selectable that edits a text shown by its text component. Selecting it
// (a press, or code) focuses it; while focused it takes the frame's typed characters and keys
// (engine/ui/input/input.h): characters go in at the caret, Backspace and Delete remove the
// character before and after it, the arrows, Home and End move it; Return ends the edit (a
// multi-line field with the newline line type takes it as a new line instead), Escape ends it
// and restores the text it started with. Losing the selection ends the edit too.
//
// Every typed character passes the validation first: the validate-input hook when one is set
// (text, caret position, character -> the character to insert, or 0 to refuse it), else the
// character validation of the content type. Control characters are refused, new lines too in a
// single-line field; the character limit (0: none) counts UTF-16 code units, as the text does.
// The content type sets the line type, input type and character validation it stands for;
// setting one of those by hand makes it Custom.
//
// Announcements: the value-changed event reports the text after every change, typed or set by
// code (SetTextWithoutNotify does not); the end-edit event reports it when an edit ends. The
// text component shows the text (a password as one asterisk a character), the placeholder
// shows while the text is empty. Handlers that keep setting the text are bounded
// (nested_announcements.h). Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine_event.h"
#include "engine/ui/controls/nested_announcements.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

class Text;

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
 public:
  enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9
  };
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  enum class CharacterValidation { None = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4, EmailAddress = 5 };
  class OnChangeEvent : public EngineEvent<std::string> {};
  class SubmitEvent : public EngineEvent<std::string> {};
  // (text so far, caret position, typed character) -> the character to insert, 0 to refuse.
  using OnValidateInput = std::function<char16_t(const std::string& text, int charIndex, char16_t addedChar)>;

  ~InputField() override;

  // UTF-8; bytes that are not UTF-8 become U+FFFD.
  const std::string& text() const { return text_; }
  void set_text(const std::string& value) { SetText(value, true); }
  void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }
  // UTF-16 code units the text may hold; 0 for no limit. A lower limit cuts the text.
  int characterLimit() const { return character_limit_; }
  void set_characterLimit(int limit);
  ContentType contentType() const { return content_type_; }
  void set_contentType(ContentType type);
  InputType inputType() const { return input_type_; }
  void set_inputType(InputType type);
  LineType lineType() const { return line_type_; }
  void set_lineType(LineType type);
  bool multiLine() const { return line_type_ != LineType::SingleLine; }
  CharacterValidation characterValidation() const { return character_validation_; }
  void set_characterValidation(CharacterValidation validation);
  bool readOnly() const { return read_only_; }
  void set_readOnly(bool on) { read_only_ = on; }
  // The character a password shows per character.
  char16_t asteriskChar() const { return asterisk_char_; }
  void set_asteriskChar(char16_t c);
  Text* textComponent() const;
  void set_textComponent(Text* text);
  // Shown while the text is empty (usually a Text).
  Graphic* placeholder() const;
  void set_placeholder(Graphic* graphic);
  OnChangeEvent& onValueChanged() { return on_value_changed_; }
  SubmitEvent& onEndEdit() { return on_end_edit_; }
  const OnValidateInput& onValidateInput() const { return on_validate_input_; }
  void set_onValidateInput(OnValidateInput hook) { on_validate_input_ = std::move(hook); }

  bool isFocused() const { return focused_; }
  // The caret, in UTF-16 code units from the start (0 to the text's length).
  int caretPosition() const { return caret_; }
  void set_caretPosition(int position);
  void MoveTextEnd() { set_caretPosition(static_cast<int>(text16_.size())); }
  // Focuses the field (selecting it when it is not the selected object).
  void ActivateInputField();
  // Ends the edit: the end-edit event reports the text.
  void DeactivateInputField();
  // The character `ch` typed at `pos` of `text` as the content type's validation takes it (0:
  // refused).
  char16_t Validate(const std::u16string& text, int pos, char16_t ch) const;

  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetText(const std::string& value, bool sendCallback);
  // Stores the UTF-16 text as the text (cut to the limit, the caret kept inside) and shows it.
  void Store(bool sendCallback);
  // Types the frame's characters; true when the text changed.
  bool TypeCharacters(const std::string& typed);
  // Handles the frame's editing keys; true when the text changed. `endEdit` is set by Return
  // and Escape.
  bool HandleKeys(bool& endEdit);
  bool Insert(char16_t high, char16_t low);
  void UpdateLabel();
  // Makes the content type Custom unless it is one of the types that set nothing of `what`.
  void SetToCustomUnless(bool keptByType);

  std::string text_;
  std::u16string text16_;
  std::u16string original_;  // the text when the edit began, restored by Escape
  int character_limit_ = 0;
  ContentType content_type_ = ContentType::Standard;
  InputType input_type_ = InputType::Standard;
  LineType line_type_ = LineType::SingleLine;
  CharacterValidation character_validation_ = CharacterValidation::None;
  bool read_only_ = false;
  char16_t asterisk_char_ = u'*';
  Ref<Text> text_component_;
  Ref<Graphic> placeholder_;
  OnChangeEvent on_value_changed_;
  SubmitEvent on_end_edit_;
  OnValidateInput on_validate_input_;
  NestedAnnouncements announcements_;
  bool focused_ = false;
  int caret_ = 0;
  std::u16string label_;  // what the text component shows (kept for its capacity)
};

}  // namespace engine
