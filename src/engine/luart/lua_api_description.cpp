/*
 * Finds or creates the class and member records that registrations fill in, and turns class keys
 * into script names when the reference is written out.
 */
#include "engine/luart/lua_api_description.h"

#include <algorithm>

#include "engine/luart/detail/state_context.h"

namespace engine {

std::string LuaDocContext::ClassName(const void* key) const {
  // Looked up at call time, so a key resolves once its class is registered, even if the member
  // naming it came first.
  const LuaClassInfo* cls = lua_detail::Context(L_).classes.ForKey(key);
  return cls != nullptr ? cls->name : "any";
}

std::string LuaDocContext::Callback(std::string shape) {
  callbacks_.insert(shape);
  return shape;
}

LuaApiClass& LuaApiDescription::Class(std::string_view name) {
  auto it = std::find_if(classes_.begin(), classes_.end(), [&](const LuaApiClass& c) { return c.name == name; });
  if (it != classes_.end()) return *it;
  // Growth may move the records, so a reference returned earlier holds only until another class is
  // added.
  LuaApiClass& cls = classes_.emplace_back();
  cls.name = std::string(name);
  return cls;
}

LuaApiMember& LuaApiDescription::Member(LuaApiClass& cls, std::string_view name, LuaApiMember::Kind kind) {
  // Kind is part of the match: a Method and a StaticMethod sharing a name get separate records.
  auto it = std::find_if(cls.members.begin(), cls.members.end(),
                         [&](const LuaApiMember& m) { return m.name == name && m.kind == kind; });
  if (it != cls.members.end()) return *it;
  LuaApiMember& member = cls.members.emplace_back();
  member.name = std::string(name);
  member.kind = kind;
  return member;
}

namespace lua_detail {

LuaApiDescription* ApiOf(lua_State* L) { return Context(L).api; }
// Stored as a plain pointer; the context does not own the description.
void SetApiOf(lua_State* L, LuaApiDescription* api) { Context(L).api = api; }

}  // namespace lua_detail
}  // namespace engine
