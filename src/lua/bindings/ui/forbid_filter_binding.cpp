// ForbidFilter: the forbidden-word filter, as shared handles (the engine's shared one through
// INSTANCE, or new ones). Indices are UTF-16 code units of the text.
#include <memory>
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/text/forbid_filter.h"

namespace qv {

namespace {

using FilterPtr = std::shared_ptr<ForbidFilter>;

FilterPtr New() { return std::make_shared<ForbidFilter>(); }

// Texts are required: nil is an error, as for the tables.
const std::string& Required(const std::optional<std::string>& text, const char* what) {
  if (!text) throw engine::LuaScriptError(std::string(what) + " is nil");
  return *text;
}
bool Check(ForbidFilter& f, const std::optional<std::string>& checkWord, int index) {
  return f.CheckForbidWord(Required(checkWord, "checkWord"), index);
}
std::string Get(ForbidFilter& f, const std::optional<std::string>& checkWord, int index,
                const std::string& forbidWord) {
  return f.GetForbidWord(Required(checkWord, "checkWord"), index, forbidWord);
}
std::string Replace(ForbidFilter& f, const std::optional<std::string>& checkWord, const std::string& replaceWord,
                    bool replaceEveryChar) {
  return f.ReplaceForbidWord(Required(checkWord, "checkWord"), replaceWord, replaceEveryChar);
}

constexpr auto kInitBoth = engine::LuaForm<void(const engine::LuaTable&, const engine::LuaTable&)>(&ForbidFilter::Init);
constexpr auto kInitWords = engine::LuaForm<void(const engine::LuaTable&)>(&ForbidFilter::Init);

}  // namespace

void Lua_ForbidFilter::reg(lua_State* L) {
  engine::LuaClass<FilterPtr>(L, "ForbidFilter")
      .Constructor<&New>()
      .StaticProperty<&ForbidFilter::INSTANCE>("INSTANCE")
      .Method<kInitBoth, kInitWords>("Init")
      .Method<&ForbidFilter::InitEmptyWord>("InitEmptyWord")
      .Method<&ForbidFilter::Reset>("Reset")
      .Method<&ForbidFilter::IsEmptyWord>("IsEmptyWord")
      .Method<&Check>("CheckForbidWord")
      .Method<&Get>("GetForbidWord")
      .Method<&Replace>("ReplaceForbidWord");
}

}  // namespace qv
