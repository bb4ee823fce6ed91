// The script interface of the UI helpers the scripts call directly: one wrapper per bound type,
// each registering its type under its script name. The binding lists name their `reg`
// functions in the order they must run. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_GOUtils {
  static void reg(lua_State* L);
};
struct Lua_UIAssemblyCache {
  static void reg(lua_State* L);
};
// The event data the relays hand to scripts (copies).
struct Lua_BaseEventData {
  static void reg(lua_State* L);
};
struct Lua_PointerEventData {
  static void reg(lua_State* L);
};
struct Lua_LoopListViewInitParam {
  static void reg(lua_State* L);
};
struct Lua_UILoopListView {
  static void reg(lua_State* L);
};
struct Lua_UILoopListViewItem {
  static void reg(lua_State* L);
};
struct Lua_UILoopListViewLoadingItem {
  static void reg(lua_State* L);
};
struct Lua_UISlideList {
  static void reg(lua_State* L);
};
struct Lua_UISlideListItem {
  static void reg(lua_State* L);
};
struct Lua_UIMultiScroll {
  static void reg(lua_State* L);
};
struct Lua_UIDragEvent {
  static void reg(lua_State* L);
};
struct Lua_UIPressEvent {
  static void reg(lua_State* L);
};
struct Lua_Assets_UComponent_Component_UI_Button_ButtonClickListener {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIDragTouch {
  static void reg(lua_State* L);
};
struct Lua_EventTriggerUtil {
  static void reg(lua_State* L);
};
// The trigger entries EventTriggerUtil hands out: a handle naming the trigger and the place.
struct Lua_EventTriggerUtil_Entry {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITextSizeFitter {
  static void reg(lua_State* L);
};
struct Lua_UIScreenClick {
  static void reg(lua_State* L);
};
struct Lua_ForbidFilter {
  static void reg(lua_State* L);
};
struct Lua_UILocalizeImage {
  static void reg(lua_State* L);
};
struct Lua_ImageLocalizer {
  static void reg(lua_State* L);
};
struct Lua_UILocalizeText {
  static void reg(lua_State* L);
};
struct Lua_TextLocalizer {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITimeCounter {
  static void reg(lua_State* L);
};
struct Lua_UICommonWrapper {
  static void reg(lua_State* L);
};
struct Lua_UIEvent {
  static void reg(lua_State* L);
};
struct Lua_SceneConnection {
  static void reg(lua_State* L);
};
struct Lua_SceneJumpManager {
  static void reg(lua_State* L);
};
struct Lua_SceneJumpOp {
  static void reg(lua_State* L);
};
struct Lua_SceneConfig {
  static void reg(lua_State* L);
};
struct Lua_ActionSelector {
  static void reg(lua_State* L);
};
struct Lua_ActionSelectOp {
  static void reg(lua_State* L);
};
struct Lua_UIImageLoader {
  static void reg(lua_State* L);
};
struct Lua_RedPointManager {
  static void reg(lua_State* L);
};
struct Lua_RedPointItem {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIImageValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIScrollbarValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITextValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIMultiImageValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITab {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITabItem {
  static void reg(lua_State* L);
};
struct Lua_UIStatusControl {
  static void reg(lua_State* L);
};
struct Lua_UIStatusControl_Status {
  static void reg(lua_State* L);
};
struct Lua_Palette {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIDataHandler {
  static void reg(lua_State* L);
};
// The dynamic lists: the shared base (no constructor) and the two axis classes.
struct Lua_UIHorizontalOrVerticalDynamicList {
  static void reg(lua_State* L);
};
struct Lua_UIVerticalDynamicListView {
  static void reg(lua_State* L);
};
struct Lua_UIHorizontalDynamicListView {
  static void reg(lua_State* L);
};

}  // namespace qv
