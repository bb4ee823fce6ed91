// QVRandom for scripts: constructed or created from a seed, drawn from by instance calls.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/random/qv_random.h"

namespace qv {

namespace {

using lua_values::LuaArray;

// The two draws need separate wrappers because NextInt is overloaded. The bounds are passed on in
// the order min, max without being checked or swapped here.
int32_t NextIntOnce(QVRandom& r) { return r.NextInt(); }
int32_t NextIntIn(QVRandom& r, int32_t min, int32_t max) { return r.NextInt(min, max); }
LuaArray<int32_t> MultiNextInt(QVRandom& r, int32_t count) { return {r.MultiNextInt(count)}; }
// Keeps "no result" apart from "an empty result": nullopt from the generator is returned as
// nullopt, while a vector with zero items still becomes an array with zero items. The vector is
// moved, not copied, which is fine because the local is not read again.
std::optional<LuaArray<int32_t>> MultiNextUniqueInt(QVRandom& r, int32_t tag, int32_t count, int32_t min, int32_t max) {
  std::optional<std::vector<int32_t>> values = r.MultiNextUniqueInt(tag, count, min, max);
  if (!values) return std::nullopt;
  return LuaArray<int32_t>{std::move(*values)};
}
// The constants are wrapped in functions because they are registered through getters. IntMax is
// the one that returns unsigned: a value above 2147483647 would not fit the int32_t the others
// use.
int32_t DefaultSeed() { return QVRandom::DEFAULT_RANDOM_SEED; }
uint32_t IntMax() { return QVRandom::RANDOM_INT_MAX; }
int32_t Const() { return QVRandom::RANDOM_CONST; }
int32_t Q() { return QVRandom::RANDOM_Q; }
int32_t R() { return QVRandom::RANDOM_R; }

}  // namespace

void Lua_QVRandom::reg(lua_State* L) {
  // The five constants are given a getter and no setter, so they are read-only to scripts. Draws
  // and Initialize work on the instance they are called on, not on a shared generator.
  engine::LuaClass<QVRandom>(L, "QVRandom")
      .Constructor<&engine::LuaConstruct<QVRandom>>()
      .Static<&QVRandom::Create>("Create")
      .Method<&QVRandom::Initialize>("Initialize")
      .Method<&NextIntOnce, &NextIntIn>("NextInt")
      .Method<&QVRandom::NextFloat>("NextFloat")
      .Method<&QVRandom::NextUniqueInt>("NextUniqueInt")
      .Method<&QVRandom::ClearUniqueRecord>("ClearUniqueRecord")
      .Method<&MultiNextInt>("MultiNextInt")
      .Method<&MultiNextUniqueInt>("MultiNextUniqueInt")
      .StaticProperty<&DefaultSeed>("DEFAULT_RANDOM_SEED")
      .StaticProperty<&IntMax>("RANDOM_INT_MAX")
      .StaticProperty<&Const>("RANDOM_CONST")
      .StaticProperty<&Q>("RANDOM_Q")
      .StaticProperty<&R>("RANDOM_R");
}

}  // namespace qv
