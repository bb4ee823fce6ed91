// The script interface of the engine's own types: one wrapper per bound type (or small group of
// closely tied types), each registering its type under the engine's name. BindEngine's list
// (lua/bindings/bind_engine.cpp) runs them bases first. Main thread only.
#pragma once

#include <vector>

#include "engine/luart/lua_environment.h"

struct lua_State;

namespace qv {

// Math values: constructed by scripts, copied in and out of the host.
struct Lua_Vector2 {
  static void reg(lua_State* L);
};
struct Lua_Vector3 {
  static void reg(lua_State* L);
};
struct Lua_Vector4 {
  static void reg(lua_State* L);
};
struct Lua_Quaternion {
  static void reg(lua_State* L);
};
struct Lua_Color {
  static void reg(lua_State* L);
};
struct Lua_Color32 {
  static void reg(lua_State* L);
};
struct Lua_Matrix4x4 {
  static void reg(lua_State* L);
};
struct Lua_AnimationCurve {
  static void reg(lua_State* L);
};
struct Lua_Hash128 {
  static void reg(lua_State* L);
};
struct Lua_Rect {
  static void reg(lua_State* L);
};
struct Lua_RectOffset {
  static void reg(lua_State* L);
};

// Application, device, clocks and the log.
struct Lua_Application {
  static void reg(lua_State* L);
};
struct Lua_SystemInfo {
  static void reg(lua_State* L);
};
struct Lua_Screen {
  static void reg(lua_State* L);
};
// The bundle cache.
struct Lua_Caching {
  static void reg(lua_State* L);
};
struct Lua_Time {
  static void reg(lua_State* L);
};
struct Lua_Debug {
  static void reg(lua_State* L);
};

// The object model.
struct Lua_Object {
  static void reg(lua_State* L);
};
struct Lua_Component {
  static void reg(lua_State* L);
};
struct Lua_Behaviour {
  static void reg(lua_State* L);
};
struct Lua_Transform {
  static void reg(lua_State* L);
};
struct Lua_RectTransform {
  static void reg(lua_State* L);
};
struct Lua_GameObject {
  static void reg(lua_State* L);
};
struct Lua_Template {
  static void reg(lua_State* L);
};

// Sprites and the renderer that draws one in the world.
struct Lua_Sprite {
  static void reg(lua_State* L);
};
struct Lua_SpriteRenderer {
  static void reg(lua_State* L);
};

// Scenes.
struct Lua_LoadSceneMode {
  static void reg(lua_State* L);
};
struct Lua_Scene {
  static void reg(lua_State* L);
};
struct Lua_SceneManager {
  static void reg(lua_State* L);
};
struct Lua_SceneUtility {
  static void reg(lua_State* L);
};

// Assets and operations that finish in a later frame.
struct Lua_AsyncOperation {
  static void reg(lua_State* L);
};
struct Lua_Coroutine {
  static void reg(lua_State* L);
};
struct Lua_TextAsset {
  static void reg(lua_State* L);
};
// Fonts and the glyph metrics they report.
struct Lua_Font {
  static void reg(lua_State* L);
};
struct Lua_CharacterInfo {
  static void reg(lua_State* L);
};
struct Lua_Resources {
  static void reg(lua_State* L);
};
struct Lua_AssetBundle {
  static void reg(lua_State* L);
};

// What routines wait on.
struct Lua_WaitForSeconds {
  static void reg(lua_State* L);
};
struct Lua_WaitForSecondsRealtime {
  static void reg(lua_State* L);
};
struct Lua_WaitForEndOfFrame {
  static void reg(lua_State* L);
};

// The frame loop's structure: its record, the loop, and one marker type per phase and step
// (FrameLoopMarkerRegistrars, in loop order).
struct Lua_FrameLoopSystem {
  static void reg(lua_State* L);
};
struct Lua_FrameLoop {
  static void reg(lua_State* L);
};
const std::vector<engine::LuaRegistrar>& FrameLoopMarkerRegistrars();

// Input.
struct Lua_KeyCode {
  static void reg(lua_State* L);
};

// Engine events: the base and the form without arguments.
struct Lua_EngineEventBase {
  static void reg(lua_State* L);
};
struct Lua_EngineEvent {
  static void reg(lua_State* L);
};

}  // namespace qv
