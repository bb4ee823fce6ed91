// Rect and RectOffset: rectangles and insets, value classes copied in and out of the host.
#include <optional>

#include "engine/core/rect.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::Rect;
using engine::RectOffset;
using Number = std::optional<float>;
using Count = std::optional<int>;

// Rect(10, 20) is an empty rectangle at that point, and Rect(10, 20, 30) has width 30 and height
// 0. Sizes are not checked, so a negative width is stored as given.
Rect MakeRect(Number x, Number y, Number width, Number height) {
  return {x.value_or(0), y.value_or(0), width.value_or(0), height.value_or(0)};
}
// The order is left, right, top, bottom: RectOffset(4, 8) insets the two sides and leaves top and
// bottom at 0.
RectOffset MakeRectOffset(Count left, Count right, Count top, Count bottom) {
  return {left.value_or(0), right.value_or(0), top.value_or(0), bottom.value_or(0)};
}

}  // namespace

void Lua_Rect::reg(lua_State* L) {
  // Position and size are the writable fields. The edges, center and size have getters alone, so a
  // script moves xMax by changing x or width.
  engine::LuaClass<Rect>(L, "Rect")
      .Constructor<&MakeRect>()
      .Static<&Rect::MinMaxRect>("MinMaxRect")
      .Method<&Rect::Contains>("Contains")
      .Method<&Rect::Overlaps>("Overlaps")
      .Field<&Rect::x>("x")
      .Field<&Rect::y>("y")
      .Field<&Rect::width>("width")
      .Field<&Rect::height>("height")
      .Property<&Rect::xMin>("xMin")
      .Property<&Rect::yMin>("yMin")
      .Property<&Rect::xMax>("xMax")
      .Property<&Rect::yMax>("yMax")
      .Property<&Rect::center>("center")
      .Property<&Rect::size>("size");
}

void Lua_RectOffset::reg(lua_State* L) {
  // The four insets are whole numbers and writable; horizontal and vertical can only be read.
  engine::LuaClass<RectOffset>(L, "RectOffset")
      .Constructor<&MakeRectOffset>()
      .Field<&RectOffset::left>("left")
      .Field<&RectOffset::right>("right")
      .Field<&RectOffset::top>("top")
      .Field<&RectOffset::bottom>("bottom")
      .Property<&RectOffset::horizontal>("horizontal")
      .Property<&RectOffset::vertical>("vertical");
}

}  // namespace qv
