// GOUtils: texts, layout, input, UI assemblies and custom events.
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/text/component/text.h"
#include "ui/framework/action_selector.h"
#include "ui/framework/ui_event.h"
#include "ui/widgets/go_utils.h"
#include "ui/widgets/ui_content_size_fitter.h"
#include "ui/widgets/ui_drag_event.h"
#include "ui/widgets/ui_text_size_fitter.h"
#include "ui/widgets/ui_text_switch_color.h"

namespace qv {

namespace {

using engine::GameObject;

// A script callback always converts to the same callback object, so its shared target names
// the listener for a later removal.
template <class C>
const void* ListenerKey(const C& callback) {
  // The address serves purely as an identity to compare, so adding and removing must both be given
  // a callback with the same shared target.
  return callback.target().get();
}

}  // namespace

// A Text must be present even when a UITextSizeFitter is, or the call does nothing. When both are
// there the string goes to the fitter alone and the label is not written here.
void GOUtils::SetText(GameObject* obj, const std::string& text) {
  if (obj == nullptr) return;
  auto* label = obj->GetComponent<engine::Text>();
  if (label == nullptr) return;
  if (auto* fitter = obj->GetComponent<QuorvanUI::UITextSizeFitter>()) {
    fitter->set_text(text);
  } else {
    label->set_text(text);
  }
}

// The null check can follow the first call because the two-argument SetText accepts null itself.
// The colour goes straight to the label, also when the string went through a fitter.
void GOUtils::SetText(GameObject* obj, const std::string& text, engine::Color color) {
  SetText(obj, text);
  if (obj == nullptr) return;
  if (auto* label = obj->GetComponent<engine::Text>()) label->set_color(color);
}

// Adds the fitter if it is missing. That has a lasting effect: later SetText calls on an object
// with a Text then take the fitter branch too.
void GOUtils::SetSizeFitterText(GameObject* obj, const std::string& text) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<QuorvanUI::UITextSizeFitter>()->set_text(text);
}

// Works with SwitchTextColorToNew through one UITextSwitchColor on the object, which whichever of
// the two runs first adds.
void GOUtils::SwitchTextColorToOld(GameObject* obj) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<UITextSwitchColor>()->RestoreColor();
}

void GOUtils::SwitchTextColorToNew(GameObject* obj, engine::Color color) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<UITextSwitchColor>()->ChangeColor(color);
}

// Lays out one axis right away, in the order group, then fitter. For example, isVertical with
// fitMode 2 computes and applies the VerticalLayoutGroup, sets verticalFit to PreferredSize and
// calls SetLayoutVertical; the horizontal axis is not touched. The layout group is optional, but a
// missing ContentSizeFitter is added.
void GOUtils::LayoutContentSize(GameObject* obj, bool isVertical, int fitMode) {
  if (obj == nullptr) return;
  const int axis = isVertical ? 1 : 0;
  engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
  // Only a group matching the axis is looked for, so a vertical request on an object with just a
  // HorizontalLayoutGroup goes straight to the fitter.
  if (isVertical) {
    group = obj->GetComponent<engine::VerticalLayoutGroup>();
  } else {
    group = obj->GetComponent<engine::HorizontalLayoutGroup>();
  }
  if (group != nullptr) {
    if (axis == 0) {
      // Inputs are computed before the layout is set, since the second step places children by the
      // sizes the first one gathers.
      group->CalculateLayoutInputHorizontal();
      group->SetLayoutHorizontal();
    } else {
      group->CalculateLayoutInputVertical();
      group->SetLayoutVertical();
    }
  }
  auto* fitter = obj->GetOrAddComponent<engine::ContentSizeFitter>();
  // -1 leaves the fit mode as it is; the fitter still runs below with whatever mode it holds.
  if (fitMode != -1) {
    using FitMode = engine::ContentSizeFitter::FitMode;
    // 0 and 1 are matched exactly and everything else, such as 2 or 7, ends up as PreferredSize.
    const FitMode mode = fitMode == 0   ? FitMode::Unconstrained
                         : fitMode == 1 ? FitMode::MinSize
                                        : FitMode::PreferredSize;
    if (axis == 0) {
      fitter->set_horizontalFit(mode);
    } else {
      fitter->set_verticalFit(mode);
    }
  }
  if (axis == 0) {
    fitter->SetLayoutHorizontal();
  } else {
    fitter->SetLayoutVertical();
  }
}

// Unlike LayoutContentSize this adds nothing: an object without a UIContentSizeFitter is left
// alone.
void GOUtils::LayoutUIContentSize(GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* fitter = obj->GetComponent<UIContentSizeFitter>()) fitter->SetLayout();
}

// Odd types set a width and even ones a height: 1 and 2 the minimum, 3 and 4 the preferred, 5 and
// 6 the flexible size. Other types are ignored. The size is passed on unchanged, so -1 does not
// mean "keep" here as it does in SetGridLayoutGroupCellSize.
void GOUtils::LayoutElementSize(GameObject* obj, int type, float size) {
  if (obj == nullptr) return;
  auto* element = obj->GetComponent<engine::LayoutElement>();
  if (element == nullptr) return;
  switch (type) {
    case 1:
      element->set_minWidth(size);
      break;
    case 2:
      element->set_minHeight(size);
      break;
    case 3:
      element->set_preferredWidth(size);
      break;
    case 4:
      element->set_preferredHeight(size);
      break;
    case 5:
      element->set_flexibleWidth(size);
      break;
    case 6:
      element->set_flexibleHeight(size);
      break;
    default:
      break;
  }
}

void GOUtils::SetGridLayoutGroupCellSize(GameObject* obj, float x, float y) {
  if (obj == nullptr) return;
  auto* grid = obj->GetComponent<engine::GridLayoutGroup>();
  if (grid == nullptr) return;
  const engine::Vector2 current = grid->cellSize();
  // Each axis given as -1 keeps its current value: with a cell of 100 by 80, passing (-1, 50)
  // gives 100 by 50.
  grid->set_cellSize({x == -1 ? current.x : x, y == -1 ? current.y : y});
}

// Adds to the listeners already on the button and returns true only if there was a button to add
// to. The lambda holds its own copy of the callback, so the caller's reference need not outlive
// the call, and the key lets RemoveClickEvent find the listener again.
bool GOUtils::AddClickEvent(GameObject* obj, const Action& callback) {
  if (obj == nullptr) return false;
  auto* button = obj->GetComponent<engine::Button>();
  if (button == nullptr) return false;
  button->onClick().AddListener([callback] { callback(); }, ListenerKey(callback));
  return true;
}

void GOUtils::RemoveClickEvent(GameObject* obj, const Action& callback) {
  if (obj == nullptr) return;
  auto* button = obj->GetComponent<engine::Button>();
  if (button == nullptr) return;
  // An empty callback is a request to clear: it removes every listener of the button, also those
  // that other callers added.
  if (callback) {
    button->onClick().RemoveListener(ListenerKey(callback));
  } else {
    button->onClick().RemoveAllListeners();
  }
}

void GOUtils::SetObjectClickCallBack(GameObject* obj, const Action& callback) {
  if (obj == nullptr) return;
  auto* button = obj->GetComponent<engine::Button>();
  if (button == nullptr) return;
  // Clearing first makes this a replacement, where AddClickEvent accumulates. With an empty
  // callback the button ends up with no listeners.
  button->onClick().RemoveAllListeners();
  if (callback) button->onClick().AddListener([callback] { callback(); }, ListenerKey(callback));
}

// Adds a listener without clearing earlier ones, so repeated calls build up. An empty callback is
// ignored and cannot be used to clear.
void GOUtils::SetInputFieldValueChangeListener(GameObject* obj, const TextCallback& callback) {
  if (obj == nullptr || !callback) return;
  if (auto* field = obj->GetComponent<engine::InputField>()) {
    field->onValueChanged().AddListener([callback](std::string text) { callback(text); }, ListenerKey(callback));
  }
}

// Follows the same rules as the input field version: listeners add up and an empty callback
// changes nothing.
void GOUtils::SetDropDownValueChangeListener(GameObject* obj, const IntCallback& callback) {
  if (obj == nullptr || !callback) return;
  if (auto* dropdown = obj->GetComponent<engine::Dropdown>()) {
    dropdown->onValueChanged().AddListener([callback](int value) { callback(value); }, ListenerKey(callback));
  }
}

// Three states in an int: -1 leaves the control as it is, 0 disables it and any other value
// enables it.
void GOUtils::SetSelectable(GameObject* obj, int isInteractable) {
  if (obj == nullptr || isInteractable == -1) return;
  if (auto* selectable = obj->GetComponent<engine::Selectable>()) selectable->set_interactable(isInteractable != 0);
}

// Each flag is -1 to keep, 0 for false and anything else for true. The CanvasGroup is added even
// when all three are -1.
void GOUtils::SetCanvasGroup(GameObject* obj, int isInteractable, int isBlockRaycast, int isIgnoreParentGroup) {
  if (obj == nullptr) return;
  auto* group = obj->GetOrAddComponent<engine::CanvasGroup>();
  if (isInteractable != -1) group->set_interactable(isInteractable != 0);
  if (isBlockRaycast != -1) group->set_blocksRaycasts(isBlockRaycast != 0);
  if (isIgnoreParentGroup != -1) group->set_ignoreParentGroups(isIgnoreParentGroup != 0);
}

void GOUtils::AddDragEvent(GameObject* obj, const PointerEventCallback& onBeginDrag, const PointerEventCallback& onDrag,
                           const PointerEventCallback& onEndDrag) {
  if (obj == nullptr) return;
  auto* drag = obj->GetOrAddComponent<UIDragEvent>();
  // All three handlers are written on each call, so an empty one is passed on too and does not
  // mean "keep the previous handler".
  drag->SetBeginDragEvent(onBeginDrag);
  drag->SetDragEvent(onDrag);
  drag->SetEndDragEvent(onEndDrag);
}

// Shares one UIPressEvent per object with SetPressMoveEvent and SetLongPressTriggerEvent, so the
// three calls configure the same component and can be combined.
void GOUtils::SetPressEvent(GameObject* obj, float longPressTime, const Action& pressDown, const Action& pressUp,
                            const Action& longPressDown, const Action& longPressUp) {
  if (obj == nullptr) return;
  auto* press = obj->GetOrAddComponent<UIPressEvent>();
  // Zero or a negative time keeps the component's current one, whereas the four callbacks below
  // are handed over whatever they are.
  if (longPressTime > 0) press->set_longPressTime(longPressTime);
  press->SetPressDownCallBack(pressDown);
  press->SetPressUpCallBack(pressUp);
  press->SetLongPressDownCallBack(longPressDown);
  press->SetLongPressUpCallBack(longPressUp);
}

// The direction is written on each call, but the distance only when positive, so passing 0 keeps
// the distance set earlier.
void GOUtils::SetPressMoveEvent(GameObject* obj, bool isHorizontal, float minPressMoveDistance,
                                const UIPressEvent::PressMoveCallBack& pressMove, const Action& click) {
  if (obj == nullptr) return;
  auto* press = obj->GetOrAddComponent<UIPressEvent>();
  press->set_isMoveHorizontal(isHorizontal);
  if (minPressMoveDistance > 0) press->set_minPressMoveDistance(minPressMoveDistance);
  press->SetClickCallBack(click);
  press->SetPressMoveCallBack(pressMove);
}

void GOUtils::SetLongPressTriggerEvent(GameObject* obj, float longPressTime, float longPressTriggerTime,
                                       const UIPressEvent::LongPressTriggerCallBack& callback) {
  if (obj == nullptr) return;
  auto* press = obj->GetOrAddComponent<UIPressEvent>();
  // This is the same long press time that SetPressEvent sets, and the last positive value wins:
  // 0.5 set there stays if 0 is passed here.
  if (longPressTime > 0) press->set_longPressTime(longPressTime);
  if (longPressTriggerTime > 0) press->set_longPressTriggerTime(longPressTriggerTime);
  press->SetLongPressTriggerCallBack(callback);
}

// Without a UIGroupLoader the callback is dropped and not called, so a caller must not count on it
// to go on.
void GOUtils::LoadUIGroup(GameObject* obj, const UIGroupLoader::LoadDone& callback) {
  if (obj == nullptr) return;
  if (auto* loader = obj->GetComponent<UIGroupLoader>()) loader->LoadUIGroup(callback);
}

void GOUtils::SetUIGroupActive(GameObject* obj, bool isActive) {
  if (obj == nullptr) return;
  if (auto* loader = obj->GetComponent<UIGroupLoader>()) loader->SetGroupActive(isActive);
}

void GOUtils::SelectActionSelector(GameObject* obj, const std::string& actionName) {
  if (obj == nullptr) return;
  if (auto* selector = obj->GetComponent<ActionSelector>()) selector->Select(actionName);
}

// The UIEvent must already be on the object; the hook is not kept for one added later.
void GOUtils::SetCustomEvent(GameObject* obj, const CustomEventHook& hook) {
  if (obj == nullptr) return;
  if (auto* events = obj->GetComponent<UIEvent>()) events->SetCustomEvent(hook);
}

void GOUtils::ResetCustomEvent(GameObject* obj, const std::string& eventName) {
  if (obj == nullptr) return;
  if (auto* events = obj->GetComponent<UIEvent>()) events->ResetCustomEvent(eventName);
}

// Firing on an object without a UIEvent does nothing and gives the caller no sign of it.
void GOUtils::FireCustomEvent(GameObject* obj, const std::string& eventName) {
  if (obj == nullptr) return;
  if (auto* events = obj->GetComponent<UIEvent>()) events->FireCustomEvent(eventName);
}

}  // namespace qv
