// InputField with InputField.ContentType, InputField.InputType, InputField.SubmitEvent and
// InputField.OnChangeEvent (engine events of a text). Enumerations arrive as integers: content
// types Standard 0 to Custom 9 (as InputField.ContentType names them), input types Standard 0,
// AutoCorrect 1, Password 2; line types SingleLine 0, MultiLineSubmit 1, MultiLineNewline 2;
// character validations None 0, Integer 1, Decimal 2, Alphanumeric 3, Name 4, EmailAddress 5.
// Characters cross as their UTF-16 code unit (a number). onValidateInput is write-only: a
// function (text, caret position, character) -> character (0 refuses it; nothing or nil keeps
// the character) replaces the hook, nil or a removal of that function clears it.
#include <string>

#include "engine/luart/lua_callback_value.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/engine_ui/control_events.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"
#include "lua/bindings/engine_ui/enum_arguments.h"

namespace qv {

namespace {

using engine::InputField;

// SubmitEvent and OnChangeEvent carry the same payload but are separate structs, because each is
// registered as a class under its own name. As aliases they would be one C++ type with two
// registrations.
struct SubmitEvent : TypedEventHandle<std::string> {};
struct OnChangeEvent : TypedEventHandle<std::string> {};

int CharacterLimit(const InputField& f) { return f.characterLimit(); }
int Caret(const InputField& f) { return f.caretPosition(); }
// The UTF-16 code unit widens to int, so scripts read a number: '*' comes back as 42.
int Asterisk(const InputField& f) { return f.asteriskChar(); }
void SetAsterisk(InputField& f, int c) {
  // Tested before the cast, which would otherwise wrap: 65578 would turn into 42. A character
  // beyond 65535 needs two code units and cannot be used.
  if (c <= 0 || c > 0xFFFF) throw engine::LuaScriptError("asteriskChar must be a UTF-16 code unit (1 to 65535)");
  f.set_asteriskChar(static_cast<char16_t>(c));
}
const std::string& GetText(const InputField& f) { return f.text(); }
void SetText(InputField& f, const std::string& t) { f.set_text(t); }
void SetTextWithoutNotify(InputField& f, const std::string& t) { f.SetTextWithoutNotify(t); }

// The field has one hook, so anything but a removal replaces the current function and does not add
// to it. A removal clears the hook without comparing functions.
void SetValidateInput(InputField& f, engine::LuaCallbackValue value) {
  const engine::LuaFunction function = value.function;
  if (value.op == engine::LuaCallbackOp::Remove || !function.valid()) {
    f.set_onValidateInput(nullptr);
    return;
  }
  // The function is captured by value because the argument it came from is gone when the field
  // calls the hook. The index is handed on as the field counts it, with no shift to Lua's counting
  // from 1.
  f.set_onValidateInput([function](const std::string& text, int index, char16_t c) -> char16_t {
    const std::optional<int> result = function.Call<int>(text, index, static_cast<int>(c));
    // No result means the script had no opinion, and the typed character stays.
    if (!result) return c;
    // Out of range results refuse the character instead of being cut to 16 bits. For a typed 'a'
    // (97), returning 65 inserts 'A', 0 refuses it, and 70000 also refuses it where a bare cast
    // would give 4464.
    return *result > 0 && *result <= 0xFFFF ? static_cast<char16_t>(*result) : 0;
  });
}

}  // namespace

void Lua_InputField::reg(lua_State* L) {
  using T = InputField;
  // Enumerations go through SetChecked with their last value, so contentType takes 9 and raises on
  // 10. A nullptr getter makes onValidateInput write-only, while the two events have only a
  // getter: scripts add listeners to them but cannot replace them.
  engine::LuaClass<T>(L, "InputField")
      .Base<engine::Selectable>()
      .Method<&SetTextWithoutNotify>("SetTextWithoutNotify")
      .Method<&T::ActivateInputField>("ActivateInputField")
      .Method<&T::DeactivateInputField>("DeactivateInputField")
      .Method<&T::MoveTextEnd>("MoveTextEnd")
      .Property<&GetText, &SetText>("text")
      .Property<&CharacterLimit, &T::set_characterLimit>("characterLimit")
      .Property<&T::contentType, &SetChecked<T, T::ContentType, &T::set_contentType, T::ContentType::Custom>>(
          "contentType")
      .Property<&T::inputType, &SetChecked<T, T::InputType, &T::set_inputType, T::InputType::Password>>("inputType")
      .Property<&T::lineType, &SetChecked<T, T::LineType, &T::set_lineType, T::LineType::MultiLineNewline>>("lineType")
      .Property<&T::characterValidation, &SetChecked<T, T::CharacterValidation, &T::set_characterValidation,
                                                     T::CharacterValidation::EmailAddress>>("characterValidation")
      .Property<&T::multiLine>("multiLine")
      .Property<&T::readOnly, &T::set_readOnly>("readOnly")
      .Property<&Asterisk, &SetAsterisk>("asteriskChar")
      .Property<&T::textComponent, &T::set_textComponent>("textComponent")
      .Property<&T::placeholder, &T::set_placeholder>("placeholder")
      .Property<&T::isFocused>("isFocused")
      .Property<&Caret, &T::set_caretPosition>("caretPosition")
      .Property<nullptr, &SetValidateInput>("onValidateInput")
      .Property<&EventOf<OnChangeEvent, T, T::OnChangeEvent, &T::onValueChanged>>("onValueChanged")
      .Property<&EventOf<SubmitEvent, T, T::SubmitEvent, &T::onEndEdit>>("onEndEdit");
}

// Written out by hand, so the numbers have to match the C++ enumeration. Custom must remain the
// last one, as the contentType setter uses it as its bound.
void Lua_InputField_ContentType::reg(lua_State* L) {
  engine::LuaClass<InputField::ContentType>(L, "InputField.ContentType")
      .Constant("Standard", 0)
      .Constant("Autocorrected", 1)
      .Constant("IntegerNumber", 2)
      .Constant("DecimalNumber", 3)
      .Constant("Alphanumeric", 4)
      .Constant("Name", 5)
      .Constant("EmailAddress", 6)
      .Constant("Password", 7)
      .Constant("Pin", 8)
      .Constant("Custom", 9);
}

// Not interchangeable with InputField.ContentType: Password is 2 here and 7 there. Assigning 7 to
// inputType raises, but assigning 2 to contentType is accepted and means IntegerNumber.
void Lua_InputField_InputType::reg(lua_State* L) {
  engine::LuaClass<InputField::InputType>(L, "InputField.InputType")
      .Constant("Standard", 0)
      .Constant("AutoCorrect", 1)
      .Constant("Password", 2);
}

// The payload type given here has to agree with the one in SubmitEvent's TypedEventHandle,
// std::string in both.
void Lua_InputField_SubmitEvent::reg(lua_State* L) {
  RegisterControlEvent<SubmitEvent, std::string>(L, "InputField.SubmitEvent");
}

void Lua_InputField_OnChangeEvent::reg(lua_State* L) {
  RegisterControlEvent<OnChangeEvent, std::string>(L, "InputField.OnChangeEvent");
}

}  // namespace qv
