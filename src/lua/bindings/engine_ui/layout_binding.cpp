// The layout types: groups (base, row or column base, row, column, grid), elements, the
// rebuilder and the utility. Alignments, corners, axes and constraints arrive as integers.
#include "engine/luart/lua_class.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/layout/layout_utility.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"
#include "lua/bindings/engine_ui/enum_arguments.h"

namespace qv {

namespace {

using engine::GridLayoutGroup;
using engine::HorizontalOrVerticalLayoutGroup;
using engine::LayoutElement;
using engine::LayoutGroup;
using engine::LayoutUtility;
using engine::RectTransform;

// Axis 0 asks for the horizontal size and any other number for the vertical one, so 1, 2 and -1
// give the same result. Unlike the enumeration properties in this file, an odd axis raises no
// error. The engine's function therefore gets 0 or 1 and nothing else.
float MinSize(const RectTransform* rect, int axis) { return LayoutUtility::GetMinSize(rect, axis == 0 ? 0 : 1); }
// Folds the axis to 0 or 1 in the same way as MinSize.
float PreferredSize(const RectTransform* rect, int axis) {
  return LayoutUtility::GetPreferredSize(rect, axis == 0 ? 0 : 1);
}
// Same axis rule again; the three wrappers should stay alike so that a script can use one axis
// value for all of them.
float FlexibleSize(const RectTransform* rect, int axis) {
  return LayoutUtility::GetFlexibleSize(rect, axis == 0 ? 0 : 1);
}

}  // namespace

void Lua_LayoutGroup::reg(lua_State* L) {
  // The size properties and layoutPriority have no setter here: scripts read what the group
  // reports and influence it through padding, childAlignment and the children. childAlignment is a
  // TextAnchor checked up to LowerRight, so a number past that raises before the group is touched.
  engine::LuaClass<LayoutGroup>(L, "LayoutGroup")
      .Base<engine::UIBehaviour>()
      .Method<&LayoutGroup::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal")
      .Method<&LayoutGroup::CalculateLayoutInputVertical>("CalculateLayoutInputVertical")
      .Method<&LayoutGroup::SetLayoutHorizontal>("SetLayoutHorizontal")
      .Method<&LayoutGroup::SetLayoutVertical>("SetLayoutVertical")
      .Property<&LayoutGroup::padding, &LayoutGroup::set_padding>("padding")
      .Property<&LayoutGroup::childAlignment,
                &SetChecked<LayoutGroup, engine::TextAnchor, &LayoutGroup::set_childAlignment,
                            engine::TextAnchor::LowerRight>>("childAlignment")
      .Property<&LayoutGroup::minWidth>("minWidth")
      .Property<&LayoutGroup::preferredWidth>("preferredWidth")
      .Property<&LayoutGroup::flexibleWidth>("flexibleWidth")
      .Property<&LayoutGroup::minHeight>("minHeight")
      .Property<&LayoutGroup::preferredHeight>("preferredHeight")
      .Property<&LayoutGroup::flexibleHeight>("flexibleHeight")
      .Property<&LayoutGroup::layoutPriority>("layoutPriority");
}

void Lua_HorizontalOrVerticalLayoutGroup::reg(lua_State* L) {
  using G = HorizontalOrVerticalLayoutGroup;
  // Members shared by rows and columns are bound once on this base. It has to be registered after
  // LayoutGroup and before the two concrete groups that name it as their base.
  engine::LuaClass<G>(L, "HorizontalOrVerticalLayoutGroup")
      .Base<LayoutGroup>()
      .Property<&G::spacing, &G::set_spacing>("spacing")
      .Property<&G::childForceExpandWidth, &G::set_childForceExpandWidth>("childForceExpandWidth")
      .Property<&G::childForceExpandHeight, &G::set_childForceExpandHeight>("childForceExpandHeight")
      .Property<&G::childControlWidth, &G::set_childControlWidth>("childControlWidth")
      .Property<&G::childControlHeight, &G::set_childControlHeight>("childControlHeight")
      .Property<&G::childScaleWidth, &G::set_childScaleWidth>("childScaleWidth")
      .Property<&G::childScaleHeight, &G::set_childScaleHeight>("childScaleHeight")
      .Property<&G::reverseArrangement, &G::set_reverseArrangement>("reverseArrangement");
}

void Lua_HorizontalLayoutGroup::reg(lua_State* L) {
  // Adds no members: spacing and the child settings come from HorizontalOrVerticalLayoutGroup,
  // padding and alignment from LayoutGroup. A property meant for rows and columns alike belongs on
  // the shared base.
  engine::LuaClass<engine::HorizontalLayoutGroup>(L, "HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void Lua_VerticalLayoutGroup::reg(lua_State* L) {
  // Differs from the row group only in the C++ type and the script name.
  engine::LuaClass<engine::VerticalLayoutGroup>(L, "VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
}

void Lua_GridLayoutGroup::reg(lua_State* L) {
  using G = GridLayoutGroup;
  // Derives from LayoutGroup directly and not from the row and column base, so spacing is bound
  // again here with the grid's own accessors. The three enumerations each name their last value as
  // the bound: a startAxis above Vertical or a constraint above FixedRowCount is a script error.
  // constraintCount goes straight to the engine's setter.
  engine::LuaClass<G>(L, "GridLayoutGroup")
      .Base<LayoutGroup>()
      .Property<&G::startCorner, &SetChecked<G, G::Corner, &G::set_startCorner, G::Corner::LowerRight>>("startCorner")
      .Property<&G::startAxis, &SetChecked<G, G::Axis, &G::set_startAxis, G::Axis::Vertical>>("startAxis")
      .Property<&G::cellSize, &G::set_cellSize>("cellSize")
      .Property<&G::spacing, &G::set_spacing>("spacing")
      .Property<&G::constraint, &SetChecked<G, G::Constraint, &G::set_constraint, G::Constraint::FixedRowCount>>(
          "constraint")
      .Property<&G::constraintCount, &G::set_constraintCount>("constraintCount");
}

void Lua_LayoutElement::reg(lua_State* L) {
  using E = LayoutElement;
  // The same size names as on LayoutGroup, but with setters: there they are results to read, here
  // they are values a script supplies for one element. They go to the engine's setters as they
  // come, with no range check in the binding.
  engine::LuaClass<E>(L, "LayoutElement")
      .Base<engine::UIBehaviour>()
      .Method<&E::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal")
      .Method<&E::CalculateLayoutInputVertical>("CalculateLayoutInputVertical")
      .Property<&E::ignoreLayout, &E::set_ignoreLayout>("ignoreLayout")
      .Property<&E::minWidth, &E::set_minWidth>("minWidth")
      .Property<&E::minHeight, &E::set_minHeight>("minHeight")
      .Property<&E::preferredWidth, &E::set_preferredWidth>("preferredWidth")
      .Property<&E::preferredHeight, &E::set_preferredHeight>("preferredHeight")
      .Property<&E::flexibleWidth, &E::set_flexibleWidth>("flexibleWidth")
      .Property<&E::flexibleHeight, &E::set_flexibleHeight>("flexibleHeight")
      .Property<&E::layoutPriority, &E::set_layoutPriority>("layoutPriority");
}

void Lua_LayoutRebuilder::reg(lua_State* L) {
  // Both are static, so scripts call them on the class itself and need no instance. The engine's
  // functions are bound without a wrapper, so the binding adds no checks of its own.
  engine::LuaClass<engine::LayoutRebuilder>(L, "LayoutRebuilder")
      .Static<&engine::LayoutRebuilder::MarkLayoutForRebuild>("MarkLayoutForRebuild")
      .Static<&engine::LayoutRebuilder::ForceRebuildLayoutImmediate>("ForceRebuildLayoutImmediate");
}

void Lua_LayoutUtility::reg(lua_State* L) {
  // The three functions with an axis argument go through the wrappers above, which normalise it.
  // The Width and Height forms have the axis in their name, so there is nothing to normalise and
  // they are bound directly.
  engine::LuaClass<LayoutUtility>(L, "LayoutUtility")
      .Static<&MinSize>("GetMinSize")
      .Static<&PreferredSize>("GetPreferredSize")
      .Static<&FlexibleSize>("GetFlexibleSize")
      .Static<&LayoutUtility::GetMinWidth>("GetMinWidth")
      .Static<&LayoutUtility::GetPreferredWidth>("GetPreferredWidth")
      .Static<&LayoutUtility::GetFlexibleWidth>("GetFlexibleWidth")
      .Static<&LayoutUtility::GetMinHeight>("GetMinHeight")
      .Static<&LayoutUtility::GetPreferredHeight>("GetPreferredHeight")
      .Static<&LayoutUtility::GetFlexibleHeight>("GetFlexibleHeight");
}

}  // namespace qv
