/*
 * Supplies the last of the three registration lists, the one for the program's own classes.
 * Nothing is registered here: AllBindLists copies the entries in behind those of the engine core
 * and the canvas UI, and InstallBindLists hands them one by one to LuaManager. Position in the
 * list is therefore the order in which the wrappers run, and classes here can name engine types as
 * their base because those have been registered by then.
 */
#include "lua/bindings/anim/anim_bindings.h"
#include "lua/bindings/bind_lists.h"
#include "lua/bindings/boot/boot_bindings.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/bindings/media/media_bindings.h"
#include "lua/bindings/net/net_bindings.h"
#include "lua/bindings/platform/platform_bindings.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/services_bindings.h"
#include "lua/bindings/spine/spine_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "lua/bindings/ui/ui_effects_bindings.h"
#include "lua/bindings/ui_framework/ui_framework_bindings.h"

namespace qv {

// The program's own classes, in registration order. A nested type follows the type whose table
// holds it (AssetBundleGroup.Request after AssetBundleGroup); resource groups reach scripts as
// objects of CrossAssetBundleGroup, registered after GameRes.
const BindList& BindCustom::GetBindList() {
  // Built once, on the first call. A new wrapper has to be added by hand, below the wrapper of its
  // base or of the type whose table holds it; one left out still compiles, but its reg is not run
  // through this list. RollOverAnimation and Tween, for example, name engine::Behaviour as base,
  // which Lua_Behaviour registers in the engine list. Tween may stand above PathTo although
  // GetAction needs the PathTo class table, because that table is looked up when a script makes
  // the call, not during registration.
  static const BindList list = {
      &Lua_LuaCoroutine::reg,
      &Lua_WaitForLateUpdate::reg,
      &Lua_LuaManager::reg,
      &Lua_LuaBehaviour::reg,
      &Lua_LuaPluginUtil::reg,
      &Lua_SpineHelper::reg,
      &Lua_AsyncTaskUtil::reg,
      &Lua_QVPoolItem::reg,
      &Lua_QVRandom::reg,
      &Lua_GameCompress::reg,
      &Lua_GameIO::reg,
      &Lua_GameLocalDB::reg,
      &Lua_GameLogger::reg,
      &Lua_GameNetChecker::reg,
      &Lua_GamePerf::reg,
      &Lua_GameQueueTask::reg,
      &Lua_GameSecurity::reg,
      &Lua_GameWebRequest::reg,
      &Lua_GameBundleSetting::reg,
      &Lua_GameResDownloader::reg,
      &Lua_GameResDownloadTask::reg,
      &Lua_GameResLoader::reg,
      &Lua_GameResLoader_GameResAssetBundle::reg,
      &Lua_GameAsyncRes::reg,
      &Lua_GameAsyncResInfo::reg,
      &Lua_GameMultiAsyncRes::reg,
      &Lua_GameSingleAsyncRes::reg,
      &Lua_GamePerfSwitcher::reg,
      &Lua_GameObjectPool::reg,
      &Lua_GameObjectPoolActiver::reg,
      &Lua_GameObjectPoolContainer::reg,
      &Lua_PoolGameObject::reg,
      &Lua_MediaPlayer::reg,
      &Lua_PrefabLoader::reg,
      &Lua_UGameTime::reg,
      &Lua_RollOverAnimation::reg,
      &Lua_UIAssembly::reg,
      &Lua_UIGroup::reg,
      &Lua_UIGroupLoader::reg,
      &Lua_UExpeditionMapController::reg,
      &Lua_URMapTemplate::reg,
      &Lua_CUtils::reg,
      &Lua_GOUtils::reg,
      &Lua_Assets_Network_Ping::reg,
      &Lua_Assets_Network_Pong::reg,
      &Lua_Assets_Network_Request::reg,
      &Lua_Assets_Network_Response::reg,
      &Lua_Assets_Network_ResponseV2::reg,
      &Lua_Assets_Network_Broadcast::reg,
      &Lua_Assets_Network_BroadcastV2::reg,
      &Lua_Assets_Network_Session::reg,
      &Lua_Assets_Network_SessionManager::reg,
      &Lua_ListInt::reg,
      &Lua_ListDouble::reg,
      &Lua_ListString::reg,
      &Lua_String::reg,
      &Lua_UIEffect::reg,
      &Lua_UIEffectGroup::reg,
      &Lua_UIMaskImage::reg,
      &Lua_MoveExcuter::reg,
      &Lua_UTimer::reg,
      &Lua_UTimer_UTimerTask::reg,
      &Lua_LotteryDraw::reg,
      &Lua_SkeletonRenderer::reg,
      &Lua_SkeletonAnimation::reg,
      &Lua_AnimationState::reg,
      &Lua_SkeletonEvent::reg,
      &Lua_Skeleton::reg,
      &Lua_SpineUIHelper::reg,
      &Lua_SpineRenderHelper::reg,
      &Lua_UAnimation_Tween::reg,
      &Lua_UAnimation_Tween_EaseFunction::reg,
      &Lua_UAnimation_Tween_EaseFunc::reg,
      &Lua_UAnimation_TweenMode::reg,
      &Lua_UAnimation_PathTo::reg,
      &Lua_UAnimation_TweenExt::reg,
      &Lua_TweenPlayer::reg,
      &Lua_TweenPlayer_TweenActionSerialized::reg,
      &Lua_TweenPlayer_TweenEventSerialized::reg,
      &Lua_UAnimation_TweenEventSender::reg,
      &Lua_UAnimation_EaseType::reg,
      &Lua_UAnimation_EaseCurve::reg,
      &Lua_UAnimation_CustomEase::reg,
      &Lua_UIActionOp::reg,
      &Lua_UIPage::reg,
      &Lua_UIAssemblyCache::reg,
      &Lua_UISceneManager::reg,
      &Lua_UIScene::reg,
      &Lua_SwitchToCanvasRenderer::reg,
      &Lua_UIIdentifier::reg,
      &Lua_AudioManager::reg,
      &Lua_AudioPlayer::reg,
      &Lua_GameRes::reg,
      &Lua_CrossAssetBundleGroup::reg,
      &Lua_Http::reg,
      &Lua_GameBuildSetting::reg,
      &Lua_AssetBundleGroup::reg,
      &Lua_AssetBundleGroup_Request::reg,
      &Lua_AssetBundleGroup_AssetBundleManifestWrapper::reg,
      &Lua_AssetBundleLoader::reg,
      &Lua_FBManager::reg,
      &Lua_GameSDK::reg,
      &Lua_GameSDK_RoutGroupInfo::reg,
      &Lua_PreLoader::reg,
      &Lua_CDebug::reg,
      &Lua_QVDebug::reg,
      &Lua_PersistObjects::reg,
      &Lua_GameReporter::reg,
  };
  // The reference is to the static list itself, so it stays valid between calls and repeated calls
  // copy nothing. AllBindLists relies on this when it takes the address of the result.
  return list;
}

}  // namespace qv
