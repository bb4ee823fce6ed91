// GOUtils: the script-facing UI facade. Scripts name component types by their registered type
// names ("UIPressEvent"); an unknown name finds and adds nothing. SetText takes two or three
// arguments (the colour as one Color value) and TweenMoveTo ten (coordinates) or eight (two
// objects): the argument count picks the form.
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/go_utils.h"

namespace qv {

namespace {

using engine::Component;
using engine::GameObject;

// The five wrappers below that take a type name resolve it here. The result is passed on
// unchecked, so the handling of an unregistered name rests with the GOUtils functions. The names
// are plain strings in scripts: renaming a registered type breaks those scripts at run time, with
// no compile error.
const engine::TypeInfo* TypeNamed(std::string_view typeName) { return engine::TypeRegistry::Find(typeName); }

// The host function wants type information where a script has a name, so only the last argument is
// translated; the parent and the child's name pass through as they came.
Component* GetChildComponent(GameObject* parent, const std::string& childName, std::string_view typeName) {
  return GOUtils::GetChildComponent(parent, childName, TypeNamed(typeName));
}
// The name is resolved before the host call, so forceAdd has a type to add only when the name is
// registered. With forceAdd false the call is a lookup.
Component* GetComponent(GameObject* obj, std::string_view typeName, bool forceAdd) {
  return GOUtils::GetComponent(obj, TypeNamed(typeName), forceAdd);
}
// Returns nothing to the script, so a name that matches no registered type gives no sign of it
// here.
void RemoveComponent(GameObject* obj, std::string_view typeName) { GOUtils::RemoveComponent(obj, TypeNamed(typeName)); }
std::string GetFullPath(GameObject* obj, std::string_view typeName) {
  return GOUtils::GetFullPath(obj, TypeNamed(typeName));
}
// The result is typed as the general Component, because the concrete type is known only by name at
// run time; the same holds for the other two wrappers that return a component.
Component* GetTopComponentInParent(GameObject* obj, std::string_view typeName) {
  return GOUtils::GetTopComponentInParent(obj, TypeNamed(typeName));
}

// SetText is overloaded, so its bare address is ambiguous as a template argument; the cast names
// the form wanted. The casts also pin the signatures: changing a parameter in GOUtils stops the
// build here instead of quietly altering what scripts can call.
constexpr auto kSetText = static_cast<void (*)(GameObject*, const std::string&)>(&GOUtils::SetText);
// Has one parameter more than the form above, the colour, and that difference in count is what
// tells the two apart: SetText(obj, "x") has two arguments, SetText(obj, "x", colour) three.
constexpr auto kSetColoredText =
    static_cast<void (*)(GameObject*, const std::string&, engine::Color)>(&GOUtils::SetText);
// The count is one object, six floats, a text, a flag and a callback: 1 + 6 + 1 + 1 + 1 = 10. A
// default or extra parameter on either tween form must keep the two counts different.
constexpr auto kTweenMoveToPoints =
    static_cast<UAnimation::Tween* (*)(GameObject*, float, float, float, float, float, float, const std::string&, bool,
                                       const Action&)>(&GOUtils::TweenMoveTo);
// Two objects stand in place of four of the floats, which leaves two: 3 + 2 + 1 + 1 + 1 = 8
// arguments. Scripts that drop trailing arguments change the count by which the form is picked.
constexpr auto kTweenMoveToObjects =
    static_cast<UAnimation::Tween* (*)(GameObject*, GameObject*, GameObject*, float, float, const std::string&, bool,
                                       const Action&)>(&GOUtils::TweenMoveTo);

}  // namespace

// The script name of a function is the text given here, independent of the C++ name. The type-name
// wrappers keep the host's names, so scripts do not notice that a local function stands between.
void Lua_GOUtils::reg(lua_State* L) {
  // Everything except the constructor is registered as static, so scripts call with a dot. By
  // Lua's own rule a colon call puts the value before the colon in front as an extra argument:
  // GOUtils:SetText(obj, "x") passes three arguments, not two, which matters where the count picks
  // the form. SetText and TweenMoveTo are the two names that list more than one form; a new
  // overload for another name needs a cast constant like theirs.
  engine::LuaClass<GOUtils>(L, "GOUtils")
      .Constructor<&engine::LuaConstruct<GOUtils>>()
      // objects
      .Static<&GOUtils::InitializePrefab>("InitializePrefab")
      .Static<&GOUtils::InitializePrefabAsync>("InitializePrefabAsync")
      .Static<&GOUtils::GetChild>("GetChild")
      .Static<&GetChildComponent>("GetChildComponent")
      .Static<&GetComponent>("GetComponent")
      .Static<&RemoveComponent>("RemoveComponent")
      .Static<&GOUtils::Destroy>("Destroy")
      .Static<&GOUtils::DestroyAllChildren>("DestroyAllChildren")
      .Static<&GOUtils::SetAllChildActive>("SetAllChildActive")
      .Static<&GetFullPath>("GetFullPath")
      .Static<&GetTopComponentInParent>("GetTopComponentInParent")
      .Static<&GOUtils::RefreshPoolContainer>("RefreshPoolContainer")
      // transforms
      .Static<&GOUtils::SetLocalPosition>("SetLocalPosition")
      .Static<&GOUtils::SetPosition>("SetPosition")
      .Static<&GOUtils::SetLocalEulerAngles>("SetLocalEulerAngles")
      .Static<&GOUtils::SetLocalScale>("SetLocalScale")
      .Static<&GOUtils::SetParent>("SetParent")
      // texts
      .Static<kSetText, kSetColoredText>("SetText")
      .Static<&GOUtils::SetSizeFitterText>("SetSizeFitterText")
      .Static<&GOUtils::SwitchTextColorToOld>("SwitchTextColorToOld")
      .Static<&GOUtils::SwitchTextColorToNew>("SwitchTextColorToNew")
      // images and effects
      .Static<&GOUtils::SetImage>("SetImage")
      .Static<&GOUtils::SetSprite>("SetSprite")
      .Static<&GOUtils::SetMaskImage>("SetMaskImage")
      .Static<&GOUtils::SetMultiMaskImage>("SetMultiMaskImage")
      .Static<&GOUtils::SetEffectGroup>("SetEffectGroup")
      // layout
      .Static<&GOUtils::LayoutContentSize>("LayoutContentSize")
      .Static<&GOUtils::LayoutUIContentSize>("LayoutUIContentSize")
      .Static<&GOUtils::LayoutElementSize>("LayoutElementSize")
      .Static<&GOUtils::SetGridLayoutGroupCellSize>("SetGridLayoutGroupCellSize")
      // input
      .Static<&GOUtils::AddClickEvent>("AddClickEvent")
      .Static<&GOUtils::RemoveClickEvent>("RemoveClickEvent")
      .Static<&GOUtils::SetObjectClickCallBack>("SetObjectClickCallBack")
      .Static<&GOUtils::SetInputFieldValueChangeListener>("SetInputFieldValueChangeListener")
      .Static<&GOUtils::SetDropDownValueChangeListener>("SetDropDownValueChangeListener")
      .Static<&GOUtils::SetSelectable>("SetSelectable")
      .Static<&GOUtils::SetCanvasGroup>("SetCanvasGroup")
      .Static<&GOUtils::AddDragEvent>("AddDragEvent")
      .Static<&GOUtils::SetPressEvent>("SetPressEvent")
      .Static<&GOUtils::SetPressMoveEvent>("SetPressMoveEvent")
      .Static<&GOUtils::SetLongPressTriggerEvent>("SetLongPressTriggerEvent")
      // UI assemblies
      .Static<&GOUtils::LoadUIGroup>("LoadUIGroup")
      .Static<&GOUtils::SetUIGroupActive>("SetUIGroupActive")
      .Static<&GOUtils::SelectActionSelector>("SelectActionSelector")
      .Static<&GOUtils::SetCustomEvent>("SetCustomEvent")
      .Static<&GOUtils::ResetCustomEvent>("ResetCustomEvent")
      .Static<&GOUtils::FireCustomEvent>("FireCustomEvent")
      // tweens
      .Static<&GOUtils::PlayTween>("PlayTween")
      .Static<&GOUtils::StopTween>("StopTween")
      .Static<&GOUtils::SetTweenEvent>("SetTweenEvent")
      .Static<kTweenMoveToPoints, kTweenMoveToObjects>("TweenMoveTo")
      // skeletal animations, card flips, running text
      .Static<&GOUtils::PlaySpine>("PlaySpine")
      .Static<&GOUtils::StopSpine>("StopSpine")
      .Static<&GOUtils::SetSpineEvent>("SetSpineEvent")
      .Static<&GOUtils::SetSpineScale>("SetSpineScale")
      .Static<&GOUtils::FollowRenderSpineBone>("FollowRenderSpineBone")
      .Static<&GOUtils::PlayRollOverAnimation>("PlayRollOverAnimation")
      .Static<&GOUtils::RollToFront>("RollToFront")
      .Static<&GOUtils::RollToBack>("RollToBack")
      .Static<&GOUtils::TextRun>("TextRun")
      // value animators
      .Static<&GOUtils::TextValueTo>("TextValueTo")
      .Static<&GOUtils::ScrollBarValueTo>("ScrollBarValueTo")
      .Static<&GOUtils::ImageValueTo>("ImageValueTo")
      .Static<&GOUtils::MultiImageValueTo>("MultiImageValueTo")
      .Static<&GOUtils::SetMultiImageSingleEndCallBack>("SetMultiImageSingleEndCallBack")
      .Static<&GOUtils::ResetMultiImageValueTo>("ResetMultiImageValueTo")
      // timers
      .Static<&GOUtils::TimerRunTask>("TimerRunTask")
      .Static<&GOUtils::TimeStartTask>("TimeStartTask")
      .Static<&GOUtils::TimerStopTask>("TimerStopTask")
      .Static<&GOUtils::TimerBegin>("TimerBegin")
      .Static<&GOUtils::TimerSetTaskEvent>("TimerSetTaskEvent")
      // task queues
      .Static<&GOUtils::ExecQueueTask>("ExecQueueTask")
      .Static<&GOUtils::ClearQueueTask>("ClearQueueTask")
      .Static<&GOUtils::SetQueueTaskState>("SetQueueTaskState")
      .Static<&GOUtils::BeginUITaskQueue>("BeginUITaskQueue")
      .Static<&GOUtils::SetUITaskQueueCompleteCallBack>("SetUITaskQueueCompleteCallBack")
      .Static<&GOUtils::SetUITaskCallBack>("SetUITaskCallBack")
      .Static<&GOUtils::CancelUITask>("CancelUITask")
      // on-demand downloads
      .Static<&GOUtils::StartDownloadAsyncRes>("StartDownloadAsyncRes")
      .Static<&GOUtils::StopDownloadAsyncRes>("StopDownloadAsyncRes")
      .Static<&GOUtils::SetDownloadAsyncResEvent>("SetDownloadAsyncResEvent")
      .Static<&GOUtils::StartMultiDownloadAsyncRes>("StartMultiDownloadAsyncRes")
      .Static<&GOUtils::PauseMultiDownloadAsyncRes>("PauseMultiDownloadAsyncRes")
      .Static<&GOUtils::SetMultiDownloadAsyncResEvent>("SetMultiDownloadAsyncResEvent")
      // video
      .Static<&GOUtils::PlayVideo>("PlayVideo");
}

}  // namespace qv
