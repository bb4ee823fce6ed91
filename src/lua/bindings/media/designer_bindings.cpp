// The map screens' helpers and the lottery wheel: timed moves, map templates and the draw.
// Lists of scene objects and of parameter texts reach scripts as tables and are written from
// tables; callbacks are write-only.
#include <string>
#include <vector>

#include "designer/lottery_draw.h"
#include "designer/move_excuter.h"
#include "designer/u_expedition_map_controller.h"
#include "designer/ur_map_template.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/media/media_bindings.h"
#include "lua/bindings/services/lua_values.h"

namespace qv {

namespace {

using lua_values::LuaArray;
using Objects = std::vector<engine::Ref<engine::GameObject>>;

// Copies the list into plain pointers in the same order. A null reference keeps its place: a,
// null, b yields three items, so positions still match the host's list. The result holds no
// references of its own.
LuaArray<engine::GameObject*> ToScript(const Objects& objects) {
  LuaArray<engine::GameObject*> out;
  out.items.reserve(objects.size());
  for (const auto& o : objects) out.items.push_back(o.get());
  return out;
}
Objects FromScript(const LuaArray<engine::GameObject*>& objects) {
  // The iterator pair selects the vector's range constructor, which makes one Ref from each
  // pointer and keeps length and order. An empty table gives an empty list.
  return {objects.items.begin(), objects.items.end()};
}

// The form without a follower; it and MoveWith are bound together as overloads of ExecMove.
void Move(MoveExcuter& self, engine::Vector3 startPos, engine::Vector3 endPos, int moveTime) {
  self.ExecMove(startPos, endPos, moveTime);
}
void MoveWith(MoveExcuter& self, engine::Vector3 startPos, engine::Vector3 endPos, int moveTime,
              engine::Transform* follwer) {
  self.ExecMove(startPos, endPos, moveTime, follwer);
}
int GetMoveTime(MoveExcuter& self) { return self.MoveTime; }
void SetMoveTime(MoveExcuter& self, int moveTime) { self.MoveTime = moveTime; }

// Leaves the parameter index to the host's one-argument form; Param below passes it explicitly.
std::string FirstParam(URMapTemplate& self, int index) { return self.GetGridParam(index); }
std::string Param(URMapTemplate& self, int index, int paramIndex) { return self.GetGridParam(index, paramIndex); }
// Scripts get a copy, so editing the table does not change the template. To change the grids, a
// script assigns a whole table back, which replaces the list through SetGrids.
LuaArray<engine::GameObject*> GetGrids(URMapTemplate& self) { return ToScript(self.gridObjList); }
void SetGrids(URMapTemplate& self, const LuaArray<engine::GameObject*>& grids) { self.gridObjList = FromScript(grids); }
LuaArray<LuaArray<std::string>> GetParams(URMapTemplate& self) {
  LuaArray<LuaArray<std::string>> out;
  // The inner braces wrap a copy of each row as an array of its own. Rows are kept even when
  // empty: {"a", "b"} and {} give two inner tables, the second with no items.
  for (const auto& params : self.gridParamsList) out.items.push_back({params});
  return out;
}
void SetParams(URMapTemplate& self, const LuaArray<LuaArray<std::string>>& params) {
  // Clearing first makes the assignment a replacement: three old rows and two new ones leave two,
  // not five. An empty table leaves no rows.
  self.gridParamsList.clear();
  for (const auto& p : params.items) self.gridParamsList.push_back(p.items);
}

// Scripts read the progresses as a table (a copy); the host fills the list.
LuaArray<float> GetProgress(UExpeditionMapController& self) { return {self.LayersProgress()}; }

// Uses the same copying conversion as the grid list, so a changed table takes effect only once it
// is assigned back to lightPnls.
LuaArray<engine::GameObject*> GetPanels(LotteryDraw& self) { return ToScript(self.lightPnls); }
void SetPanels(LotteryDraw& self, const LuaArray<engine::GameObject*>& panels) { self.lightPnls = FromScript(panels); }

}  // namespace

void Lua_MoveExcuter::reg(lua_State* L) {
  // The null getter makes onMoveEnd write-only, and IsMoving has no setter, so scripts can watch a
  // move but not alter that flag.
  engine::LuaClass<MoveExcuter>(L, "MoveExcuter")
      .Base<engine::Behaviour>()
      .Method<&Move, &MoveWith>("ExecMove")
      .Property<nullptr, &LuaCallbackSetter<&MoveExcuter::onMoveEnd>>("onMoveEnd")
      .Property<&GetMoveTime, &SetMoveTime>("MoveTime")
      .Property<&MoveExcuter::MoveSpeedScale, &MoveExcuter::set_MoveSpeedScale>("MoveSpeedScale")
      .Property<&MoveExcuter::IsMoving>("IsMoving");
}

void Lua_URMapTemplate::reg(lua_State* L) {
  // gridCount, gridObjList and gridParamsList are set independently: assigning one here does not
  // update the others, so a script that replaces the grids has to bring the count and parameters
  // in line itself.
  engine::LuaClass<URMapTemplate>(L, "URMapTemplate")
      .Base<engine::Behaviour>()
      .Method<&URMapTemplate::GetGridCount>("GetGridCount")
      .Method<&URMapTemplate::GetGrid>("GetGrid")
      .Method<&FirstParam, &Param>("GetGridParam")
      .Property<&GetGrids, &SetGrids>("gridObjList")
      .Property<&GetParams, &SetParams>("gridParamsList")
      .Field<&URMapTemplate::gridCount>("gridCount");
}

void Lua_UExpeditionMapController::reg(lua_State* L) {
  // LayersProgress has a getter alone, since scripts receive a copy of the list; ScrollRect and
  // LayersCapacity can be written.
  engine::LuaClass<UExpeditionMapController>(L, "UExpeditionMapController")
      .Base<engine::Behaviour>()
      .Method<&UExpeditionMapController::SetScrollRect>("SetScrollRect")
      .Method<&UExpeditionMapController::MoveToLayer>("MoveToLayer")
      .Property<&UExpeditionMapController::ScrollRect, &UExpeditionMapController::set_ScrollRect>("ScrollRect")
      .Property<&UExpeditionMapController::LayersCapacity, &UExpeditionMapController::set_LayersCapacity>(
          "LayersCapacity")
      .Property<&GetProgress>("LayersProgress");
}

void Lua_LotteryDraw::reg(lua_State* L) {
  // The three callbacks have no getter, so a script cannot read back a handler it has set. The
  // turn counts and delays are plain fields, written without a check in this file, so keeping
  // minDelay and maxDelay consistent is up to the script.
  engine::LuaClass<LotteryDraw>(L, "LotteryDraw")
      .Base<engine::Behaviour>()
      .Method<&LotteryDraw::OneTry>("OneTry")
      .Method<&LotteryDraw::TenTry>("TenTry")
      .Method<&LotteryDraw::RefreshPnl>("RefreshPnl")
      .Property<nullptr, &LuaCallbackSetter<&LotteryDraw::onDrawBegin>>("onDrawBegin")
      .Property<nullptr, &LuaCallbackSetter<&LotteryDraw::onDrawEnd>>("onDrawEnd")
      .Property<nullptr, &LuaCallbackSetter<&LotteryDraw::onMoveNext>>("onMoveNext")
      .Property<&GetPanels, &SetPanels>("lightPnls")
      .Field<&LotteryDraw::upTimes>("upTimes")
      .Field<&LotteryDraw::downTimes>("downTimes")
      .Field<&LotteryDraw::initDelay>("initDelay")
      .Field<&LotteryDraw::upDelay>("upDelay")
      .Field<&LotteryDraw::downDelay>("downDelay")
      .Field<&LotteryDraw::minDelay>("minDelay")
      .Field<&LotteryDraw::maxDelay>("maxDelay");
}

}  // namespace qv
