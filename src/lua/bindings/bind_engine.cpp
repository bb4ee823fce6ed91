/*
 * Supplies the first of the three registration lists: a fixed sequence of engine core types,
 * followed by the frame loop markers that another function provides. The list is put together on
 * the first call and shared by reference afterwards. AllBindLists places it ahead of the UI and
 * program lists, so their types find their engine bases already registered.
 */
#include "lua/bindings/bind_lists.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/services/services_bindings.h"

namespace qv {

// The engine core's types, bases first; the frame loop's markers close the list.
const BindList& BindEngine::GetBindList() {
  // The lambda runs once, when the static is initialised, and lets the list be filled in two steps
  // while staying const.
  static const BindList list = [] {
    BindList types = {
        &Lua_Vector2::reg,
        &Lua_Vector3::reg,
        &Lua_Vector4::reg,
        &Lua_Quaternion::reg,
        &Lua_Color::reg,
        &Lua_Color32::reg,
        &Lua_Matrix4x4::reg,
        &Lua_AnimationCurve::reg,
        &Lua_Hash128::reg,
        &Lua_Rect::reg,
        &Lua_RectOffset::reg,
        &Lua_Application::reg,
        &Lua_SystemInfo::reg,
        &Lua_Screen::reg,
        &Lua_Caching::reg,
        &Lua_Time::reg,
        &Lua_Debug::reg,
        &Lua_Object::reg,
        &Lua_Component::reg,
        &Lua_Behaviour::reg,
        &Lua_Transform::reg,
        &Lua_RectTransform::reg,
        &Lua_GameObject::reg,
        &Lua_Template::reg,
        &Lua_Sprite::reg,
        &Lua_SpriteRenderer::reg,
        &Lua_LoadSceneMode::reg,
        &Lua_Scene::reg,
        &Lua_SceneManager::reg,
        &Lua_SceneUtility::reg,
        &Lua_AsyncOperation::reg,
        &Lua_Coroutine::reg,
        &Lua_TextAsset::reg,
        &Lua_Font::reg,
        &Lua_CharacterInfo::reg,
        &Lua_Resources::reg,
        &Lua_AssetBundle::reg,
        &Lua_EventList::reg,
        &Lua_WaitForSeconds::reg,
        &Lua_WaitForSecondsRealtime::reg,
        &Lua_WaitForEndOfFrame::reg,
        &Lua_KeyCode::reg,
        &Lua_EngineEventBase::reg,
        &Lua_EngineEvent::reg,
        &Lua_FrameLoopSystem::reg,
        &Lua_FrameLoop::reg,
    };
    // Only read here: the entries are copied in below and the markers' own list stays as it was.
    const BindList& markers = FrameLoopMarkerRegistrars();
    types.insert(types.end(), markers.begin(), markers.end());
    return types;
  }();
  return list;
}

}  // namespace qv
