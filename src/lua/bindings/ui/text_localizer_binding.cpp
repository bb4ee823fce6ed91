// TextLocalizer and UILocalizeText: the localiser's registry and language switch, with its two
// write-only callbacks (OnLocalizeText: key -> text; OnRefreshAllText), and the localised text's
// key and language.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/text/text_localizer.h"
#include "ui/text/ui_localize_text.h"

namespace qv {

namespace {

// Gives the script a copy of the key, so nothing it does with the string reaches the component.
std::string TextKey(const UILocalizeText& t) { return t.textKey; }
// Assigns the key and does nothing more: it makes no call to refresh the text itself.
void SetTextKey(UILocalizeText& t, const std::string& key) { t.textKey = key; }

}  // namespace

void Lua_TextLocalizer::reg(lua_State* L) {
  // The two callbacks are static, so scripts assign them on the class and not on INSTANCE. For the
  // same reason they use LuaCallbackSlotSetter, where callbacks that belong to an object use
  // LuaCallbackSetter. languageType has no setter here.
  engine::LuaClass<TextLocalizer>(L, "TextLocalizer")
      .Base<engine::Behaviour>()
      .StaticProperty<&TextLocalizer::INSTANCE>("INSTANCE")
      .Static<&TextLocalizer::Initialize>("Initialize")
      .Static<&TextLocalizer::GetLanguageType>("GetLanguageType")
      .Static<&TextLocalizer::ExecLocalizeText>("ExecLocalizeText")
      .Static<&TextLocalizer::RefreshAllText>("RefreshAllText")
      .Static<&TextLocalizer::RegisterText>("RegisterText")
      .Static<&TextLocalizer::UnRegisterText>("UnRegisterText")
      .Method<&TextLocalizer::InternalRegisterText>("InternalRegisterText")
      .Property<&TextLocalizer::languageType>("languageType")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&TextLocalizer::OnLocalizeText>>("OnLocalizeText")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&TextLocalizer::OnRefreshAllText>>("OnRefreshAllText");
}

// The key goes through the two functions above, while languageType uses the component's own
// accessors.
void Lua_UILocalizeText::reg(lua_State* L) {
  // uiText is bound with a getter alone, so a script can use the text component it returns but not
  // put another in its place.
  engine::LuaClass<UILocalizeText>(L, "UILocalizeText")
      .Base<engine::Behaviour>()
      .Property<&TextKey, &SetTextKey>("textKey")
      .Property<&UILocalizeText::languageType, &UILocalizeText::set_languageType>("languageType")
      .Property<&UILocalizeText::uiText>("uiText");
}

}  // namespace qv
