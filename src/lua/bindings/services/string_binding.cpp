// String: the base library's text helpers. Texts themselves are Lua strings; nil reads as the
// null text, which the tests below treat as empty.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/lua_lists.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"

namespace qv {

namespace {

// The class the helpers hang on; texts themselves never cross as objects of it.
struct StringClass {};

std::string Empty() { return {}; }
bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
bool IsNullOrWhiteSpace(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
template <class Texts>
std::string JoinAll(std::string_view separator, const Texts& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}
std::string JoinList(std::string_view separator, ListString& texts) {
  return texts ? JoinAll(separator, *texts) : std::string();
}
std::string JoinArray(std::string_view separator, lua_values::LuaArray<std::string> texts) {
  return JoinAll(separator, texts.items);
}
std::string Concat(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }
// Ordinal comparison: negative, zero or positive.
int32_t CompareOrdinal(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

void Lua_String::reg(lua_State* L) {
  engine::LuaClass<StringClass>(L, "String")
      .StaticProperty<&Empty>("Empty")
      .Static<&IsNullOrEmpty>("IsNullOrEmpty")
      .Static<&IsNullOrWhiteSpace>("IsNullOrWhiteSpace")
      .Static<&JoinList, &JoinArray>("Join")
      .Static<&Concat>("Concat")
      .Static<&CompareOrdinal>("CompareOrdinal");
}

}  // namespace qv
