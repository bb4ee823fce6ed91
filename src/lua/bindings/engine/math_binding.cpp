// Vector2, Vector3, Vector4, Quaternion and Color: value classes whose constructors take any
// leading part of their components (the rest keep the engine's defaults).
#include <optional>

#include "engine/core/math.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using Coord = std::optional<float>;

engine::Vector2 MakeVector2(Coord x, Coord y) { return {x.value_or(0), y.value_or(0)}; }
engine::Vector3 MakeVector3(Coord x, Coord y, Coord z) { return {x.value_or(0), y.value_or(0), z.value_or(0)}; }
engine::Vector4 MakeVector4(Coord x, Coord y, Coord z, Coord w) {
  return {x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)};
}
engine::Quaternion MakeQuaternion(Coord x, Coord y, Coord z, Coord w) {
  return {x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(1)};
}
engine::Color MakeColor(Coord r, Coord g, Coord b, Coord a) {
  return {r.value_or(0), g.value_or(0), b.value_or(0), a.value_or(1)};
}

}  // namespace

void Lua_Vector2::reg(lua_State* L) {
  using engine::Vector2;
  engine::LuaClass<Vector2>(L, "Vector2").Constructor<&MakeVector2>().Field<&Vector2::x>("x").Field<&Vector2::y>("y");
}

void Lua_Vector3::reg(lua_State* L) {
  using engine::Vector3;
  engine::LuaClass<Vector3>(L, "Vector3")
      .Constructor<&MakeVector3>()
      .Static<&Vector3::Scale>("Scale")
      .Property<&Vector3::magnitude>("magnitude")
      .Field<&Vector3::x>("x")
      .Field<&Vector3::y>("y")
      .Field<&Vector3::z>("z");
}

void Lua_Vector4::reg(lua_State* L) {
  using engine::Vector4;
  engine::LuaClass<Vector4>(L, "Vector4")
      .Constructor<&MakeVector4>()
      .Field<&Vector4::x>("x")
      .Field<&Vector4::y>("y")
      .Field<&Vector4::z>("z")
      .Field<&Vector4::w>("w");
}

void Lua_Quaternion::reg(lua_State* L) {
  using engine::Quaternion;
  engine::LuaClass<Quaternion>(L, "Quaternion")
      .Constructor<&MakeQuaternion>()
      .Static<&Quaternion::Euler>("Euler")
      .StaticProperty<&Quaternion::identity>("identity")
      .Property<&Quaternion::inverse>("inverse")
      .Field<&Quaternion::x>("x")
      .Field<&Quaternion::y>("y")
      .Field<&Quaternion::z>("z")
      .Field<&Quaternion::w>("w");
}

void Lua_Color::reg(lua_State* L) {
  using engine::Color;
  engine::LuaClass<Color>(L, "Color")
      .Constructor<&MakeColor>()
      .Field<&Color::r>("r")
      .Field<&Color::g>("g")
      .Field<&Color::b>("b")
      .Field<&Color::a>("a");
}

}  // namespace qv
