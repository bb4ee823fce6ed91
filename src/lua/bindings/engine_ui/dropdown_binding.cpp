// Dropdown with Dropdown.OptionData, Dropdown.OptionDataList and Dropdown.DropdownEvent (an
// engine event of an integer). Option lists cross as arrays (tables indexed from 1) of
// OptionData values; AddOptions also takes arrays of texts or of sprites (each element one
// option).
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/images/image.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/engine_ui/control_events.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

namespace {

using engine::Dropdown;
using engine::Sprite;
using OptionData = Dropdown::OptionData;
using OptionDataList = Dropdown::OptionDataList;

// A struct of its own rather than an alias of TypedEventHandle<int>. The onValueChanged getter and
// RegisterControlEvent below both name it, and they have to go on naming the same type.
struct DropdownEvent : TypedEventHandle<int> {};

// An array of options from a script: OptionData values, texts or sprites.
struct Options {
  std::vector<OptionData> items;
};

}  // namespace

}  // namespace qv

namespace engine {

// Lets the binding templates take and return Options like a built-in type. A specialization has to
// sit in the namespace of its template and be declared before the registrations below use it,
// which is why qv is closed above and opened again afterwards.
template <>
struct LuaType<qv::Options> {
  // Looks at the container only. A table with a bad element passes here and raises in Read.
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static qv::Options Read(lua_State* L, int i) {
    if (!lua_istable(L, i)) ThrowArgTypeError(L, i, "table");
    qv::Options out;
    // The raw length ignores any __len metamethod. An empty table gives 0 and so an empty list.
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
    // Pushing an element shifts relative indices: with i = -1, the second lua_rawgeti would
    // otherwise index the wrong value. The absolute index stays on the table.
    const int table = lua_absindex(L, i);
    for (lua_Integer k = 1; k <= n; ++k) {
      lua_rawgeti(L, table, k);
      // Popped before a bad element raises: the stack is restored either way.
      struct Pop {
        lua_State* L;
        ~Pop() { lua_pop(L, 1); }
      } pop{L};
      // lua_type, not lua_isstring, because lua_isstring also accepts numbers: the element 5 is
      // not taken as the text "5".
      if (lua_type(L, -1) == LUA_TSTRING) {
        out.items.emplace_back(LuaType<std::string>::Read(L, -1));
      } else if (LuaType<qv::OptionData>::Is(L, -1)) {
        out.items.push_back(LuaType<qv::OptionData>::Read(L, -1));
      } else if (!lua_isnil(L, -1) && LuaType<Sprite*>::Is(L, -1)) {
        // A sprite alone makes an option with an empty text. The nil test before it keeps a hole
        // in the array from becoming an option with a null sprite.
        out.items.emplace_back(std::string(), LuaType<Sprite*>::Read(L, -1));
      } else {
        // The unfinished list is dropped with the exception, so no partial list leaves Read. k is
        // the script's own index: a bad second element is reported as option 2.
        throw LuaScriptError("option " + std::to_string(k) + " is no text, sprite or Dropdown.OptionData");
      }
    }
    return out;
  }
  // Builds a new table on each call. A script that adds or removes entries in it changes the table
  // alone and has to assign it back to the property.
  static int Push(lua_State* L, const qv::Options& list) {
    lua_createtable(L, static_cast<int>(list.items.size()), 0);
    lua_Integer index = 0;
    for (const qv::OptionData& item : list.items) {
      LuaType<qv::OptionData>::Push(L, item);
      // lua_rawseti pops the option just pushed, so the table is on top again for the next round.
      // The increment comes first, which puts the first option at index 1.
      lua_rawseti(L, -2, ++index);
    }
    return 1;
  }
};

}  // namespace engine

namespace qv {

namespace {

Options GetOptions(Dropdown& d) { return {d.options()}; }
// The list read from the script is a temporary, so its items are moved into the control instead of
// copied.
void SetOptions(Dropdown& d, Options options) { d.set_options(std::move(options.items)); }
void AddOptions(Dropdown& d, const Options& options) { d.AddOptions(options.items); }
Options ListOptions(const OptionDataList& l) { return {l.options}; }
void SetListOptions(OptionDataList& l, Options options) { l.options = std::move(options.items); }
OptionData NewOption() { return {}; }
OptionDataList NewOptionList() { return {}; }
// Scripts exchange sprites as plain pointers while the option keeps a holder object, so image is
// bound through this pair and not with Field as text is.
Sprite* OptionImage(const OptionData& o) { return o.image.get(); }
void SetOptionImage(OptionData& o, Sprite* s) { o.image = s; }

}  // namespace

void Lua_Dropdown::reg(lua_State* L) {
  using T = Dropdown;
  engine::LuaClass<T>(L, "Dropdown")
      .Base<engine::Selectable>()
      .Method<&T::SetValueWithoutNotify>("SetValueWithoutNotify")
      .Method<&T::RefreshShownValue>("RefreshShownValue")
      .Method<&AddOptions>("AddOptions")
      .Method<&T::ClearOptions>("ClearOptions")
      .Method<&T::Show>("Show")
      .Method<&T::Hide>("Hide")
      .Property<&T::templateRect, &T::set_template>("template")
      .Property<&T::captionText, &T::set_captionText>("captionText")
      .Property<&T::captionImage, &T::set_captionImage>("captionImage")
      .Property<&T::itemText, &T::set_itemText>("itemText")
      .Property<&T::itemImage, &T::set_itemImage>("itemImage")
      .Property<&GetOptions, &SetOptions>("options")
      .Property<&EventOf<DropdownEvent, T, T::DropdownEvent, &T::onValueChanged>>("onValueChanged")
      .Property<&T::value, &T::set_value>("value");
}

void Lua_Dropdown_OptionData::reg(lua_State* L) {
  engine::LuaClass<OptionData>(L, "Dropdown.OptionData")
      .Constructor<&NewOption>()
      .Field<&OptionData::text>("text")
      .Property<&OptionImage, &SetOptionImage>("image");
}

// Reading options yields a fresh table, so list.options[1] = x leaves the list unchanged. Read the
// table, edit it, then assign it.
void Lua_Dropdown_OptionDataList::reg(lua_State* L) {
  engine::LuaClass<OptionDataList>(L, "Dropdown.OptionDataList")
      .Constructor<&NewOptionList>()
      .Property<&ListOptions, &SetListOptions>("options");
}

void Lua_Dropdown_DropdownEvent::reg(lua_State* L) {
  RegisterControlEvent<DropdownEvent, int>(L, "Dropdown.DropdownEvent");
}

}  // namespace qv
