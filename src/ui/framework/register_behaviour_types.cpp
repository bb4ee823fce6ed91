/*
 * Enters the designer behaviours into the type registry under the names that stored data uses,
 * with their fields, events and callable methods. Plain members are registered directly, while
 * event lists and action ways have custom readers that walk the JSON themselves. The action types
 * are registered in the same call, because ReadWays turns each stored action into an asset through
 * ActionTypes. Registration therefore has to come before any scene or template with these
 * behaviours is read.
 */
#include "ui/framework/register_behaviour_types.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/reflection.h"
#include "resources/pools/ui_events.h"
#include "ui/framework/action_selector.h"
#include "ui/framework/action_types.h"
#include "ui/framework/common_show_hide.h"
#include "ui/framework/scene_actions.h"
#include "ui/framework/scene_connection.h"
#include "ui/framework/scene_jump_manager.h"
#include "ui/framework/ui_actions.h"
#include "ui/framework/ui_common_wrapper.h"
#include "ui/framework/ui_event.h"
#include "ui/framework/ui_event_handler.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_screen_adpter.h"

namespace qv {

namespace {

using engine::TypeRegistry;
using Json = nlohmann::json;

// {"_uiEvents": [entries]} of a component that keeps its list behind uiEvents().
template <class T>
void ReadUIEvents(T& owner, const Json& v, engine::RefResolver& refs) {
  // The getter below holds a Ref instead of the address of the list, so it yields null once the
  // component is gone.
  engine::Ref<T> self(&owner);
  UIEvents::ReadEntries(v, refs, "\"" + owner.gameObject()->name() + "\"._uiEvents",
                        [self]() { return self ? &self.get()->uiEvents() : nullptr; });
}

// {"_actionWays": [{"name": .., "param": .., "isNeedWaitOrCancel": .., "_actions": [{"type": ..,
//   "asset": ..} or null], "_paramList": [..], "onStartPlay": [persistent calls]}]}
void ReadWays(ActionSelector& selector, const Json& v, engine::RefResolver& refs) {
  engine::Ref<ActionSelector> owner(&selector);
  // at() throws when the key is absent, and the check after it rejects a value that is not an
  // array; both happen before a way is added.
  const Json& ways = v.at("_actionWays");
  if (!ways.is_array()) throw std::invalid_argument("\"_actionWays\" must be an array");
  for (size_t i = 0; i < ways.size(); ++i) {
    const Json& stored = ways[i];
    // This reference is good for the current pass only: adding the next way may reallocate the
    // vector and move every way in it.
    ActionWay& way = selector._wayList.AddNewActionWay();
    way.name = stored.value("name", std::string());
    way.param = stored.value("param", std::string());
    // A way stored without this flag counts as one that waits, so its selection goes through the
    // routine and offers the hook an op.
    way.isNeedWaitOrCancel = stored.value("isNeedWaitOrCancel", true);
    way._paramList = stored.value("_paramList", std::vector<std::string>());
    for (const Json& action : stored.value("_actions", Json::array())) {
      // A null entry, or an action that fails to load, still takes its place in the list, because
      // Play pairs actions and parameters by index. With "_actions" [null, B] and "_paramList"
      // ["a", "b"], B sits at index 1 and gets "b"; dropping the null would hand it "a".
      way._actions.emplace_back(action.is_null() ? nullptr
                                                 : ActionTypes::Load(action.at("type").get<std::string>(),
                                                                     action.at("asset").get<std::string>()));
    }
    // Leaving here keeps the event unmade for ways that store no calls, since onStartPlay()
    // creates it on first use.
    if (!stored.contains("onStartPlay")) continue;
    // Names the way in messages: the third way of an object called Menu gives "Menu"._wayList[2].
    const std::string where = "\"" + selector.gameObject()->name() + "\"._wayList[" + std::to_string(i) + "]";
    // The getter finds the way again through the owner and its index, as a stored address would
    // dangle once the list grows or the selector is destroyed. The index i matches the way's
    // position as long as the list was empty when reading began.
    engine::ReadPersistentCalls(stored["onStartPlay"], refs, where, [owner, i]() -> engine::EngineEventBase* {
      ActionSelector* self = owner.get();
      ActionWay* found = self != nullptr ? self->_wayList.GetWay(static_cast<int>(i)) : nullptr;
      return found != nullptr ? &found->onStartPlay() : nullptr;
    });
  }
}

// These strings are the "type" values in stored action ways. A new action class needs a line here,
// or ActionTypes::Load logs its name as unknown and the way keeps an empty entry.
void RegisterActionTypes() {
  ActionTypes::Register<UIAssemblyShowAction>("UIAssemblyShowAction");
  ActionTypes::Register<UIAssemblyHideAction>("UIAssemblyHideAction");
  ActionTypes::Register<UIAssemblyLoadAction>("UIAssemblyLoadAction");
  ActionTypes::Register<UIPageShowAction>("UIPageShowAction");
  ActionTypes::Register<UIPageAsyncShowAction>("UIPageAsyncShowAction");
  ActionTypes::Register<UIPageBackAction>("UIPageBackAction");
  ActionTypes::Register<UIPageBackUntilAction>("UIPageBackUntilAction");
  ActionTypes::Register<UIPageHideAction>("UIPageHideAction");
  ActionTypes::Register<SceneJumpAction>("SceneJumpAction");
  ActionTypes::Register<SceneBackAction>("SceneBackAction");
}

}  // namespace

void RegisterUIBehaviourTypes() {
  RegisterActionTypes();
  // ReadUIEvents is instantiated per component type, since the reader has to accept that exact
  // type; it needs only uiEvents() and gameObject() from it.
  TypeRegistry::Register<UIEvent>("UIEvent").Custom("_uiEvents", &ReadUIEvents<UIEvent>);
  // The method names are strings separate from the C++ identifiers, so renaming a member does not
  // alter the name it is registered under. Change a string only together with the data that uses
  // it.
  TypeRegistry::Register<UICommonWrapper>("UICommonWrapper")
      .Custom("_uiEvents", &ReadUIEvents<UICommonWrapper>)
      .Method("SetActive", &UICommonWrapper::SetActive)
      .Method("SetActiveInverse", &UICommonWrapper::SetActiveInverse)
      .Method("SetChildActive", &UICommonWrapper::SetChildActive)
      .Method("SetLocalPositionX", &UICommonWrapper::SetLocalPositionX)
      .Method("SetLocalPositionY", &UICommonWrapper::SetLocalPositionY)
      .Method("SetPositionX", &UICommonWrapper::SetPositionX)
      .Method("SetPositionY", &UICommonWrapper::SetPositionY)
      .Method("SetPositionZ", &UICommonWrapper::SetPositionZ)
      .Method("SetLocalScaleX", &UICommonWrapper::SetLocalScaleX)
      .Method("SetLocalScaleY", &UICommonWrapper::SetLocalScaleY)
      .Method("SetRotationX", &UICommonWrapper::SetRotationX)
      .Method("SetRotationY", &UICommonWrapper::SetRotationY)
      .Method("SetRotationZ", &UICommonWrapper::SetRotationZ)
      .Method("SetLocalRotationX", &UICommonWrapper::SetLocalRotationX)
      .Method("SetLocalRotationY", &UICommonWrapper::SetLocalRotationY)
      .Method("SetLocalRotationZ", &UICommonWrapper::SetLocalRotationZ)
      .Method("SetEulerAnglesX", &UICommonWrapper::SetEulerAnglesX)
      .Method("SetEulerAnglesY", &UICommonWrapper::SetEulerAnglesY)
      .Method("SetEulerAnglesZ", &UICommonWrapper::SetEulerAnglesZ)
      .Method("SetLocalEulerAnglesX", &UICommonWrapper::SetLocalEulerAnglesX)
      .Method("SetLocalEulerAnglesY", &UICommonWrapper::SetLocalEulerAnglesY)
      .Method("SetLocalEulerAnglesZ", &UICommonWrapper::SetLocalEulerAnglesZ)
      .Method("SetAlpha", &UICommonWrapper::SetAlpha)
      .Method("SetColor", &UICommonWrapper::SetColor)
      .Method("ReleaseGamePoolObject", &UICommonWrapper::ReleaseGamePoolObject)
      .Method("ReleasePoolObject", &UICommonWrapper::ReleasePoolObject)
      .Method("FireUIEvent", &UICommonWrapper::FireUIEvent)
      .Method("PlaySound", &UICommonWrapper::PlaySound)
      .Method("PauseMusic", &UICommonWrapper::PauseMusic)
      .Method("SetEscapeEnable", &UICommonWrapper::SetEscapeEnable);
  TypeRegistry::Register<UIEventHandler>("UIEventHandler")
      .Method("SetPositionX", &UIEventHandler::SetPositionX)
      .Method("SetPositionY", &UIEventHandler::SetPositionY)
      .Method("SetScale", &UIEventHandler::SetScale)
      .Method("SetTouchable", &UIEventHandler::SetTouchable)
      .Method("PlaySound", &UIEventHandler::PlaySound)
      .Method("PauseMusic", &UIEventHandler::PauseMusic)
      .Method("SetEscapeEnable", &UIEventHandler::SetEscapeEnable);
  // The two events are private, so they are registered through accessors that return references to
  // them.
  TypeRegistry::Register<CommonShowHide>("CommonShowHide")
      .Event("onShow", &CommonShowHide::onShow)
      .Event("onHide", &CommonShowHide::onHide)
      .Method("Show", &CommonShowHide::Show)
      .Method("Hide", &CommonShowHide::Hide)
      .Method("AutoChangeState", &CommonShowHide::AutoChangeState);
  // Select is overloaded, so each cast picks one version for the member pointer; without it the
  // address would be ambiguous. Both go under the same name and differ in their parameter, an
  // index or a way's name.
  TypeRegistry::Register<ActionSelector>("ActionSelector")
      .Field("defauActionltIndex", &ActionSelector::defauActionltIndex)
      .Custom("_wayList", &ReadWays)
      .Method("Select", static_cast<void (ActionSelector::*)(int)>(&ActionSelector::Select))
      .Method("Select", static_cast<void (ActionSelector::*)(const std::string&)>(&ActionSelector::Select))
      .Method("SelectDefault", &ActionSelector::SelectDefault);
  TypeRegistry::Register<UIScreenAdpter>("UIScreenAdpter")
      .Field("AutoWidth", &UIScreenAdpter::AutoWidth)
      .Field("WidthAutoScale", &UIScreenAdpter::WidthAutoScale)
      .Field("WHSameScale", &UIScreenAdpter::WHSameScale)
      .Field("XAdapterOffset", &UIScreenAdpter::XAdapterOffset)
      .Field("Width", &UIScreenAdpter::Width)
      .Field("Height", &UIScreenAdpter::Height)
      .Field("SpecialMobileXAdapterOffset", &UIScreenAdpter::SpecialMobileXAdapterOffset);
  // Registered by name alone, with no fields, events or methods.
  TypeRegistry::Register<SceneJumpManager>("SceneJumpManager");
  TypeRegistry::Register<SceneConnectionObject>("SceneConnectionObject")
      .Field("sceneName", &SceneConnectionObject::sceneName)
      .Field("uiScene", &SceneConnectionObject::uiScene);
}

}  // namespace qv
