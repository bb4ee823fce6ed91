// Vector2, Vector3, Vector4, Quaternion and Color: value classes whose constructors take any
// leading part of their components (the rest keep the engine's defaults). Matrix4x4 and
// AnimationCurve: the placements and keyed curves that tweens take and give.
#include <optional>

#include "engine/core/animation_curve.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using Coord = std::optional<float>;

// Each missing coordinate becomes 0, so Vector2(3) is (3, 0) and Vector2() is (0, 0).
engine::Vector2 MakeVector2(Coord x, Coord y) { return {x.value_or(0), y.value_or(0)}; }
engine::Vector3 MakeVector3(Coord x, Coord y, Coord z) { return {x.value_or(0), y.value_or(0), z.value_or(0)}; }
engine::Vector4 MakeVector4(Coord x, Coord y, Coord z, Coord w) {
  return {x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)};
}
// A missing w becomes 1, not 0, so Quaternion() is (0, 0, 0, 1), the rotation that changes
// nothing. With 0 there it would have no length and stand for no rotation.
engine::Quaternion MakeQuaternion(Coord x, Coord y, Coord z, Coord w) {
  return {x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(1)};
}
// A missing alpha becomes 1, so Color(1, 0, 0) is opaque red and Color() is opaque black rather
// than invisible.
engine::Color MakeColor(Coord r, Coord g, Coord b, Coord a) {
  return {r.value_or(0), g.value_or(0), b.value_or(0), a.value_or(1)};
}

// Used for the constructor as well as for the static property, so Matrix4x4() starts as the
// identity and not as a matrix of zeros.
engine::Matrix4x4 Identity() { return engine::Matrix4x4::identity(); }
engine::Matrix4x4 Inverse(engine::Matrix4x4& self) { return self.inverse(); }
// Rows and columns from 0 to 3; others are a script error.
float Get(engine::Matrix4x4& self, int row, int column) {
  // The subscripts below check nothing themselves, so a call such as Get(0, 4) has to be stopped
  // here. Indices count from 0, unlike the arrays scripts get from the host, which start at 1.
  if (row < 0 || row > 3 || column < 0 || column > 3) throw engine::LuaScriptError("Matrix4x4: index out of range");
  // The row comes first: Get(0, 3) reads the last element of the first row.
  return self.m[row][column];
}

}  // namespace

void Lua_Vector2::reg(lua_State* L) {
  using engine::Vector2;
  engine::LuaClass<Vector2>(L, "Vector2").Constructor<&MakeVector2>().Field<&Vector2::x>("x").Field<&Vector2::y>("y");
}

void Lua_Vector3::reg(lua_State* L) {
  using engine::Vector3;
  // The coordinates are fields that scripts can read and write; magnitude has only a getter, so a
  // script changes the length through x, y and z.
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
  // identity and inverse are properties, so scripts read them without a call: Quaternion.identity,
  // q.inverse. Euler is a function and needs its arguments.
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
  // The components are stored as given: neither MakeColor nor the fields limit them to the range
  // from 0 to 1.
  engine::LuaClass<Color>(L, "Color")
      .Constructor<&MakeColor>()
      .Field<&Color::r>("r")
      .Field<&Color::g>("g")
      .Field<&Color::b>("b")
      .Field<&Color::a>("a");
}

// Colour bytes, as meshes store them; From and ToColor convert to and from float colours.
void Lua_Color32::reg(lua_State* L) {
  using engine::Color32;
  // The constructor takes four plain bytes, not the optional floats of MakeColor, so no component
  // has a default here, alpha included.
  engine::LuaClass<Color32>(L, "Color32")
      .Constructor<&engine::LuaConstruct<Color32, uint8_t, uint8_t, uint8_t, uint8_t>>()
      .Static<&Color32::From>("From")
      .Method<&Color32::ToColor>("ToColor")
      .Field<&Color32::r>("r")
      .Field<&Color32::g>("g")
      .Field<&Color32::b>("b")
      .Field<&Color32::a>("a");
}

void Lua_Matrix4x4::reg(lua_State* L) {
  using engine::Matrix4x4;
  // Elements can be read through Get but not written. A script gets a matrix other than the
  // identity from TRS, from inverse or from a host call that returns one.
  engine::LuaClass<Matrix4x4>(L, "Matrix4x4")
      .Constructor<&Identity>()
      .StaticProperty<&Identity>("identity")
      .Static<&Matrix4x4::TRS>("TRS")
      .Method<&Get>("Get")
      .Method<&Matrix4x4::MultiplyPoint3x4>("MultiplyPoint3x4")
      .Method<&Matrix4x4::MultiplyVector>("MultiplyVector")
      .Property<&Inverse>("inverse");
}

void Lua_AnimationCurve::reg(lua_State* L) {
  using engine::AnimationCurve;
  // A new curve is default-constructed and takes its keys one at a time through AddKey. length has
  // a getter alone, so it cannot be set to drop or add keys.
  engine::LuaClass<AnimationCurve>(L, "AnimationCurve")
      .Constructor<&engine::LuaConstruct<AnimationCurve>>()
      .Method<&AnimationCurve::Evaluate>("Evaluate")
      .Method<&AnimationCurve::AddKey>("AddKey")
      .Property<&AnimationCurve::length>("length");
}

}  // namespace qv
