// RectTransform: the rectangles of the canvas UI. Corners come back as an array of four
// Vector3 (bottom left, top left, top right, bottom right); axes and edges are integers
// (Horizontal 0, Vertical 1; Left 0, Right 1, Top 2, Bottom 3).
#include <array>

#include "engine/luart/lua_class.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace engine {

// The four corners as a table of Vector3, indexed from 1. Push only.
template <>
struct LuaType<std::array<Vector3, 4>> {
  static int Push(lua_State* L, const std::array<Vector3, 4>& corners) {
    lua_createtable(L, 4, 0);
    for (int i = 0; i < 4; ++i) {
      LuaType<Vector3>::Push(L, corners[static_cast<size_t>(i)]);
      lua_rawseti(L, -2, i + 1);
    }
    return 1;
  }
};

}  // namespace engine

namespace qv {

namespace {

using engine::RectTransform;

std::array<engine::Vector3, 4> LocalCorners(RectTransform& self) {
  std::array<engine::Vector3, 4> c;
  self.GetLocalCorners(c);
  return c;
}

std::array<engine::Vector3, 4> WorldCorners(RectTransform& self) {
  std::array<engine::Vector3, 4> c;
  self.GetWorldCorners(c);
  return c;
}

void SetSize(RectTransform& self, RectTransform::Axis axis, float size) { self.SetSizeWithCurrentAnchors(axis, size); }

}  // namespace

void Lua_RectTransform::reg(lua_State* L) {
  engine::LuaClass<RectTransform>(L, "RectTransform")
      .Base<engine::Transform>()
      .Method<&LocalCorners>("GetLocalCorners")
      .Method<&WorldCorners>("GetWorldCorners")
      .Method<&SetSize>("SetSizeWithCurrentAnchors")
      .Method<&RectTransform::SetInsetAndSizeFromParentEdge>("SetInsetAndSizeFromParentEdge")
      .Method<&RectTransform::ForceUpdateRectTransforms>("ForceUpdateRectTransforms")
      .Property<&RectTransform::anchorMin, &RectTransform::set_anchorMin>("anchorMin")
      .Property<&RectTransform::anchorMax, &RectTransform::set_anchorMax>("anchorMax")
      .Property<&RectTransform::pivot, &RectTransform::set_pivot>("pivot")
      .Property<&RectTransform::sizeDelta, &RectTransform::set_sizeDelta>("sizeDelta")
      .Property<&RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition>("anchoredPosition")
      .Property<&RectTransform::anchoredPosition3D, &RectTransform::set_anchoredPosition3D>("anchoredPosition3D")
      .Property<&RectTransform::offsetMin, &RectTransform::set_offsetMin>("offsetMin")
      .Property<&RectTransform::offsetMax, &RectTransform::set_offsetMax>("offsetMax")
      .Property<&RectTransform::rect>("rect");
}

}  // namespace qv
