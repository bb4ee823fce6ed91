// GameLocalDB for scripts: the key/value operations (keys and values of any script value, as
// their text) and the raw SQL pass-throughs on the live instance.
#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/database/game_local_db.h"

namespace qv {

namespace {

using Db = GameLocalDB;
using Text = lua_values::LuaObjectText;

// Maps the argument lists a script may use onto the overloads of one database object. Keys and
// values arrive already converted to text, the wrapper unpacks that text, and the host call does
// the work. Since a Text parameter accepts any script value, forms with such parameters can only
// be told apart by argument count, so each overload set using them has one form per count. The
// script obtains the object from INSTANCE before calling the instance methods.
std::string Get1(Db& db, const Text& key) { return db.GetValue(key.text); }
std::string Get2(Db& db, const Text& key, const std::string& defValue) { return db.GetValue(key.text, defValue); }
std::string Get3(Db& db, int userId, const Text& key, const std::string& defValue) {
  return db.GetValue(userId, key.text, defValue);
}
std::string Get4(Db& db, const std::string& tableName, int userId, const Text& key, const std::string& defValue) {
  return db.GetValue(tableName, userId, key.text, defValue);
}

std::optional<std::string> All1(Db& db, int userId) { return db.GetAllValues(userId); }
std::optional<std::string> All2(Db& db, int userId, int limit) { return db.GetAllValues(userId, limit); }
// Takes two arguments like All2, so the type of the first one, text here and a number there, is
// what separates the two forms.
std::optional<std::string> AllIn2(Db& db, const std::string& tableName, int userId) {
  return db.GetAllValues(tableName, userId);
}
std::optional<std::string> AllIn3(Db& db, const std::string& tableName, int userId, int limit) {
  return db.GetAllValues(tableName, userId, limit);
}

// Different script values can share one text: true and "true" both address the key "true", and a
// table used as a key or value is stored as the word "table", without its contents.
void Set2(Db& db, const Text& key, const Text& value) { db.SetValue(key.text, value.text); }
void Set3(Db& db, int userId, const Text& key, const Text& value) { db.SetValue(userId, key.text, value.text); }
void Set4(Db& db, const std::string& tableName, int userId, const Text& key, const Text& value) {
  db.SetValue(tableName, userId, key.text, value.text);
}

void Delete1(Db& db, const Text& key) { db.DeleteValue(key.text); }
void Delete2(Db& db, int userId, const Text& key) { db.DeleteValue(userId, key.text); }
void Delete3(Db& db, const std::string& tableName, int userId, const Text& key) {
  db.DeleteValue(tableName, userId, key.text);
}

int NonQuery3(Db& db, const std::string& tableName, const std::string& colDefine, const std::string& sql) {
  return db.TryExecNonQuery(tableName, colDefine, sql);
}
// inputJSON is passed on only in this form; the three-argument form leaves the choice to the host.
int NonQuery4(Db& db, const std::string& tableName, const std::string& colDefine, const std::string& sql,
              bool inputJSON) {
  return db.TryExecNonQuery(tableName, colDefine, sql, inputJSON);
}

// The constants are wrapped in functions because a property is registered from a getter; no setter
// is given for them.
std::string_view DefName() { return Db::UserTableDefName; }
int DefId() { return Db::UserTableDefId; }
std::string_view DefCol() { return Db::UserTableDefCol; }

}  // namespace

void Lua_GameLocalDB::reg(lua_State* L) {
  engine::LuaClass<Db>(L, "GameLocalDB")
      .StaticProperty<&Db::INSTANCE>("INSTANCE")
      .Static<&Db::Destroy>("Destroy")
      .StaticProperty<&DefName>("UserTableDefName")
      .StaticProperty<&DefId>("UserTableDefId")
      .StaticProperty<&DefCol>("UserTableDefCol")
      .Method<&Get1, &Get2, &Get3, &Get4>("GetValue")
      .Method<&All1, &All2, &AllIn2, &AllIn3>("GetAllValues")
      .Method<&Set2, &Set3, &Set4>("SetValue")
      .Method<&Delete1, &Delete2, &Delete3>("DeleteValue")
      .Method<&Db::TryExecQuery>("TryExecQuery")
      .Method<&NonQuery3, &NonQuery4>("TryExecNonQuery")
      .Method<&Db::TryAddOrUpdate>("TryAddOrUpdate")
      .Base<engine::Behaviour>();
}

}  // namespace qv
