#include "lua/bindings/bind_lists.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

const BindList& BindEngine::GetBindList() {
  static const BindList list = {
      &Lua_Vector2::reg,
      &Lua_Vector3::reg,
      &Lua_Vector4::reg,
      &Lua_Quaternion::reg,
      &Lua_Color::reg,
      &Lua_Hash128::reg,
      &Lua_Rect::reg,
      &Lua_RectOffset::reg,
      &Lua_Application::reg,
      &Lua_SystemInfo::reg,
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
      &Lua_AsyncOperation::reg,
      &Lua_Coroutine::reg,
      &Lua_TextAsset::reg,
      &Lua_Resources::reg,
      &Lua_WaitForSeconds::reg,
      &Lua_WaitForSecondsRealtime::reg,
      &Lua_WaitForEndOfFrame::reg,
      &Lua_KeyCode::reg,
      &Lua_EngineEventBase::reg,
      &Lua_EngineEvent::reg,
  };
  return list;
}

}  // namespace qv
