/*
 * Edits the text as UTF-16 and keeps the UTF-8 copy and the label in step with it. Keys, typed
 * characters and texts set by code change text16_ and then go through Store, which cuts to the
 * limit, fixes the caret, rewrites text_, refreshes the label and, if asked, announces. While the
 * field is focused, OnUpdateSelected runs the editing keys first, then the typed characters
 * through Insert and its validation, and ends the edit last. Event handlers run inside these steps
 * and may destroy the field, so the code after them checks a Ref where it still needs the object.
 */
#include "engine/ui/controls/input_field.h"

#include <algorithm>

#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/input/input.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/unicode/unicode_category.h"
#include "engine/ui/text/unicode/utf16.h"

namespace engine {

namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsAsciiLetterOrDigit(char16_t c) { return IsAsciiDigit(c) || IsAsciiLower(c) || IsAsciiUpper(c); }

// The characters an e-mail address may hold besides letters, digits, '@' and '.'.
constexpr std::u16string_view kEmailSpecials = u"!#$%&'*+-/=?^_`{|}~";

char16_t ValidateSigned(const std::u16string& text, int pos, char16_t ch) {
  // A minus only in front, and only once.
  if (ch == u'-') return pos == 0 && (text.empty() || text[0] != u'-') ? ch : 0;
  // Nothing goes in front of the minus.
  if (pos == 0 && !text.empty() && text[0] == u'-') return 0;
  return IsAsciiDigit(ch) ? ch : 0;
}

// Names: letters (each word starting upper case, the rest lower case, ASCII letters changed to
// fit), single spaces and one apostrophe, neither at the start nor next to each other.
char16_t ValidateName(const std::u16string& text, int pos, char16_t ch) {
  const char16_t before = pos > 0 ? text[pos - 1] : u' ';
  const char16_t after = pos < static_cast<int>(text.size()) ? text[pos] : u'\n';
  if (unicode::IsLetter(ch)) {
    const bool wordStart = before == u' ';
    // Only ASCII letters change case; other letters go in as typed. "ann" typed from empty becomes
    // "Ann", and "McD" becomes "Mcd".
    if (wordStart && IsAsciiLower(ch)) return static_cast<char16_t>(ch - u'a' + u'A');
    // A letter after an apostrophe keeps the case it was typed in, so both "O'Brien" and "O'brien"
    // can be entered.
    if (!wordStart && before != u'\'' && IsAsciiUpper(ch)) return static_cast<char16_t>(ch - u'A' + u'a');
    return ch;
  }
  if (ch == u'\'') {
    const bool any = text.find(u'\'') != std::u16string::npos;
    return !any && before != u' ' && before != u'\'' && after != u' ' && after != u'\'' ? ch : 0;
  }
  if (ch == u' ') return pos > 0 && before != u' ' && before != u'\'' && after != u' ' && after != u'\'' ? ch : 0;
  return 0;
}

char16_t ValidateEmail(const std::u16string& text, int pos, char16_t ch) {
  if (IsAsciiLetterOrDigit(ch)) return ch;
  if (ch == u'@') return text.find(u'@') == std::u16string::npos ? ch : 0;
  if (kEmailSpecials.find(ch) != std::u16string_view::npos) return ch;
  // Dots may not touch: in "a.b" a dot is refused at positions 1 and 2, but accepted at 3.
  if (ch == u'.') {
    const char16_t before = pos > 0 ? text[pos - 1] : u' ';
    const char16_t after = pos < static_cast<int>(text.size()) ? text[pos] : u'\n';
    return before != u'.' && after != u'.' ? ch : 0;
  }
  return 0;
}

}  // namespace

InputField::~InputField() = default;

void InputField::SetText(const std::string& value, bool sendCallback) {
  const std::u16string next = utf16::FromUtf8(value);
  // Setting the text it already has stores nothing and announces nothing, which also ends a
  // handler that sets the same text again.
  if (next == text16_) return;
  text16_ = next;
  // An unfocused field keeps its caret at the end; a focused one keeps its place unless the new
  // text is shorter than that.
  if (caret_ > static_cast<int>(text16_.size()) || !focused_) caret_ = static_cast<int>(text16_.size());
  Store(sendCallback);
}

void InputField::Store(bool sendCallback) {
  if (character_limit_ > 0 && static_cast<int>(text16_.size()) > character_limit_) {
    // With a limit of 3, "ab" followed by a surrogate pair is 4 units long; unit 2 is the pair's
    // high half, so keep drops to 2 and "ab" remains.
    size_t keep = static_cast<size_t>(character_limit_);
    // A surrogate pair is kept or cut whole.
    if (utf16::IsHighSurrogate(text16_[keep - 1])) --keep;
    text16_.resize(keep);
  }
  caret_ = std::clamp(caret_, 0, static_cast<int>(text16_.size()));
  // text_ and the label are brought up to date before the announcement, so handlers read the new
  // text. The announcement comes last because a handler may destroy the field.
  text_ = utf16::ToUtf8(text16_);
  UpdateLabel();
  if (sendCallback)
    announcements_.Announce("InputField \"" + gameObject()->name() + "\"", [this] { on_value_changed_.Invoke(text_); });
}

void InputField::set_characterLimit(int limit) {
  character_limit_ = std::max(0, limit);
  // Applies the new limit to the present text at once; a cut made here is not announced.
  Store(false);
}

void InputField::set_contentType(ContentType type) {
  content_type_ = type;
  using V = CharacterValidation;
  // Writes the fields directly: the public setters would turn the content type just stored into
  // Custom. The text already in the field is not validated again.
  auto enforce = [this](LineType line, InputType input, V validation) {
    line_type_ = line;
    input_type_ = input;
    character_validation_ = validation;
  };
  switch (type) {
    // Standard and Autocorrected leave the line type as it is, which is why set_lineType keeps
    // these two types.
    case ContentType::Standard:
      input_type_ = InputType::Standard;
      character_validation_ = V::None;
      break;
    case ContentType::Autocorrected:
      input_type_ = InputType::AutoCorrect;
      character_validation_ = V::None;
      break;
    case ContentType::IntegerNumber:
      enforce(LineType::SingleLine, InputType::Standard, V::Integer);
      break;
    case ContentType::DecimalNumber:
      enforce(LineType::SingleLine, InputType::Standard, V::Decimal);
      break;
    case ContentType::Alphanumeric:
      enforce(LineType::SingleLine, InputType::Standard, V::Alphanumeric);
      break;
    case ContentType::Name:
      enforce(LineType::SingleLine, InputType::Standard, V::Name);
      break;
    case ContentType::EmailAddress:
      enforce(LineType::SingleLine, InputType::Standard, V::EmailAddress);
      break;
    case ContentType::Password:
      enforce(LineType::SingleLine, InputType::Password, V::None);
      break;
    case ContentType::Pin:
      enforce(LineType::SingleLine, InputType::Password, V::Integer);
      break;
    // Custom keeps the line type, input type and validation that are already set.
    case ContentType::Custom:
      break;
  }
  UpdateLabel();
}

void InputField::SetToCustomUnless(bool keptByType) {
  if (!keptByType) content_type_ = ContentType::Custom;
}

void InputField::set_inputType(InputType type) {
  if (type == input_type_) return;
  input_type_ = type;
  SetToCustomUnless(false);
  UpdateLabel();
}

void InputField::set_lineType(LineType type) {
  if (type == line_type_) return;
  line_type_ = type;
  // Only the standard and autocorrected types leave the line type free.
  SetToCustomUnless(content_type_ == ContentType::Standard || content_type_ == ContentType::Autocorrected);
}

void InputField::set_characterValidation(CharacterValidation validation) {
  if (validation == character_validation_) return;
  character_validation_ = validation;
  SetToCustomUnless(false);
}

void InputField::set_asteriskChar(char16_t c) {
  asterisk_char_ = c;
  UpdateLabel();
}

Text* InputField::textComponent() const { return text_component_.get(); }

void InputField::set_textComponent(Text* text) {
  text_component_ = text;
  UpdateLabel();
}

Graphic* InputField::placeholder() const { return placeholder_.get(); }

void InputField::set_placeholder(Graphic* graphic) {
  placeholder_ = graphic;
  UpdateLabel();
}

void InputField::set_caretPosition(int position) {
  caret_ = std::clamp(position, 0, static_cast<int>(text16_.size()));
  // Never between the two halves of a pair.
  if (caret_ > 0 && caret_ < static_cast<int>(text16_.size()) &&
      utf16::IsSurrogatePair(text16_[caret_ - 1], text16_[caret_]))
    --caret_;
}

char16_t InputField::Validate(const std::u16string& text, int pos, char16_t ch) const {
  switch (character_validation_) {
    case CharacterValidation::None:
      return ch;
    case CharacterValidation::Integer:
      return ValidateSigned(text, pos, ch);
    case CharacterValidation::Decimal:
      // A comma is taken as a dot, so ',' typed at the end of "12" gives "12.". A second dot is
      // refused, and so is one in front of a leading minus.
      if (ch == u'.' || ch == u',')
        return text.find(u'.') == std::u16string::npos && !(pos == 0 && !text.empty() && text[0] == u'-') ? u'.' : 0;
      return ValidateSigned(text, pos, ch);
    case CharacterValidation::Alphanumeric:
      return IsAsciiLetterOrDigit(ch) ? ch : 0;
    case CharacterValidation::Name:
      return ValidateName(text, pos, ch);
    case CharacterValidation::EmailAddress:
      return ValidateEmail(text, pos, ch);
  }
  // Reached only with a value outside the enumeration; the character is then refused.
  return 0;
}

bool InputField::Insert(char16_t high, char16_t low) {
  const size_t units = low != 0 ? 2 : 1;
  // The limit is checked for the whole character: with one unit of room left, a surrogate pair is
  // refused rather than split.
  if (character_limit_ > 0 && text16_.size() + units > static_cast<size_t>(character_limit_)) return false;
  const bool newline = high == u'\n' || high == u'\r';
  if (newline) {
    if (line_type_ != LineType::MultiLineNewline) return false;
    // A carriage return is stored as a line feed. The new line still has to pass the validation
    // below, so an integer field refuses it even with the newline line type.
    high = u'\n';
  } else if (high < 0x20 || high == 0x7F) {
    return false;  // other control characters
  }
  // A hook replaces the built-in validation entirely. It gets the UTF-8 text, while the caret it
  // gets counts UTF-16 units, so the two differ after non-ASCII characters.
  auto validate = [this](char16_t ch) -> char16_t {
    if (on_validate_input_) return on_validate_input_(text_, caret_, ch);
    return Validate(text16_, caret_, ch);
  };
  const char16_t first = validate(high);
  if (first == 0) return false;
  if (units == 1) {
    // Inserts what the validation returned, which may differ from the typed character, such as an
    // upper-case letter at the start of a name.
    text16_.insert(text16_.begin() + caret_, first);
    caret_ += 1;
    return true;
  }
  // A pair goes in whole when both halves pass.
  if (validate(low) == 0) return false;
  // For a pair the validation only accepts or refuses: the typed halves go in unchanged, whatever
  // non-zero values it returned.
  text16_.insert(static_cast<size_t>(caret_), std::u16string{high, low});
  caret_ += 2;
  return true;
}

bool InputField::TypeCharacters(const std::string& typed) {
  if (typed.empty()) return false;
  const std::u16string units = utf16::FromUtf8(typed);
  bool changed = false;
  for (size_t i = 0; i < units.size(); ++i) {
    const bool pair = i + 1 < units.size() && utf16::IsSurrogatePair(units[i], units[i + 1]);
    const bool inserted = Insert(units[i], pair ? units[i + 1] : 0);
    // Steps over the low half whether the pair went in or was refused, so it is not tried again as
    // a character of its own.
    if (pair) ++i;
    if (inserted) text_ = utf16::ToUtf8(text16_);  // the hook reads the text so far
    changed = changed || inserted;
  }
  return changed;
}

bool InputField::HandleKeys(bool& endEdit) {
  const int size = static_cast<int>(text16_.size());
  if (Input::GetKeyDown(KeyCode::Escape)) {
    text16_ = original_;
    // Returning true even for an unedited text makes the caller store the restored one before the
    // end-edit event reports it.
    caret_ = static_cast<int>(text16_.size());
    endEdit = true;
    return true;
  }
  if (Input::GetKeyDown(KeyCode::Return)) {
    // Return takes the whole frame here: the caret keys, Backspace and Delete below are not looked
    // at.
    if (line_type_ == LineType::MultiLineNewline) return !read_only_ && Insert(u'\n', 0);
    endEdit = true;
    return false;
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow) && caret_ > 0)
    caret_ -= caret_ > 1 && utf16::IsSurrogatePair(text16_[caret_ - 2], text16_[caret_ - 1]) ? 2 : 1;
  if (Input::GetKeyDown(KeyCode::RightArrow) && caret_ < size)
    caret_ += static_cast<int>(utf16::CodePointUnits(text16_, static_cast<size_t>(caret_)));
  if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (Input::GetKeyDown(KeyCode::End)) caret_ = size;
  // A read-only field still moves its caret with the keys above; only the edits below are skipped.
  if (read_only_) return false;
  bool changed = false;
  if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    const int units = caret_ > 1 && utf16::IsSurrogatePair(text16_[caret_ - 2], text16_[caret_ - 1]) ? 2 : 1;
    text16_.erase(static_cast<size_t>(caret_ - units), static_cast<size_t>(units));
    caret_ -= units;
    changed = true;
  }
  // Asks for the length again, since Backspace in the same frame may have made `size` out of date.
  if (Input::GetKeyDown(KeyCode::Delete) && caret_ < static_cast<int>(text16_.size())) {
    text16_.erase(static_cast<size_t>(caret_), utf16::CodePointUnits(text16_, static_cast<size_t>(caret_)));
    changed = true;
  }
  return changed;
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
  if (!focused_) return;
  // The field takes the frame's keys: the event system sends no submit, cancel or move.
  eventData.Use();
  bool endEdit = false;
  bool changed = HandleKeys(endEdit);
  // TypeCharacters stands first so that a change made by a key cannot short-circuit it away.
  // Characters typed in the frame that ends the edit are dropped.
  if (!endEdit && !read_only_) changed = TypeCharacters(Input::inputString()) || changed;
  Ref<InputField> self(this);
  // One store for the frame: several typed characters lead to a single value-changed event.
  if (changed) Store(true);
  // A value-changed handler may have destroyed the field.
  if (endEdit && self) DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsActive() || !IsInteractable()) return;
  EventSystem* system = EventSystem::current();
  if (system != nullptr && !system->alreadySelecting() && system->currentSelectedGameObject() != gameObject()) {
    // Selecting calls OnSelect, which comes back here.
    system->SetSelectedGameObject(gameObject());
    // The nested call through OnSelect has already focused the field and saved the original text.
    // If it did not, the field is focused here.
    if (focused_) return;
  }
  focused_ = true;
  original_ = text16_;
  caret_ = static_cast<int>(text16_.size());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a handler that deactivates the field again, or makes it lose the
  // selection, does not get a second end-edit event.
  focused_ = false;
  UpdateLabel();
  on_end_edit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (IsLeft(eventData)) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  // Ending an edit with Return leaves the field selected, so a later submit can start editing
  // again.
  if (IsActive() && IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  // An end-edit handler may destroy the field; the Ref tells whether the base class may still be
  // called.
  Ref<InputField> self(this);
  DeactivateInputField();
  if (self) Selectable::OnDeselect(eventData);
}

void InputField::UpdateLabel() {
  if (Graphic* p = placeholder_.get()) p->set_enabled(text16_.empty());
  Text* label = text_component_.get();
  if (label == nullptr) return;
  if (input_type_ != InputType::Password) {
    label->set_text16(text16_);
    return;
  }
  label_.clear();
  // Steps by code point, so a surrogate pair shows one asterisk, not two.
  for (size_t i = 0; i < text16_.size(); i += utf16::CodePointUnits(text16_, i)) label_.push_back(asterisk_char_);
  label->set_text16(label_);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ends a running edit, with its event, before the base class handles the disabling.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine
