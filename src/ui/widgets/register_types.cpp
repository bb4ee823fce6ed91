/*
 * Registers the widget component types with the engine's TypeRegistry, tying each type name and
 * property name to a C++ type and its members. RegisterWidgetTypes is the entry point and runs
 * four groups: relays, buttons, displays and layout helpers. Plain members go through Field and
 * event accessors through Event, while Custom takes a function that reads the JSON value itself.
 * The custom readers for events hand on a getter instead of an event pointer, so the target is
 * looked up when it is needed and can turn out to be gone.
 */
#include "ui/widgets/register_types.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/engine_event.h"
#include "engine/core/reflection.h"
#include "ui/widgets/button_click_listener.h"
#include "ui/widgets/down_up_event_trigger.h"
#include "ui/widgets/q_button.h"
#include "ui/widgets/tween_scale_button.h"
#include "ui/widgets/ui_button_grey.h"
#include "ui/widgets/ui_common_button.h"
#include "ui/widgets/ui_connect_helper.h"
#include "ui/widgets/ui_content_size_fitter.h"
#include "ui/widgets/ui_drag_event.h"
#include "ui/widgets/ui_drag_touch.h"
#include "ui/widgets/ui_high_light_button.h"
#include "ui/widgets/ui_multi_scroll.h"
#include "ui/widgets/ui_pointer_touch.h"
#include "ui/widgets/ui_press_event.h"
#include "ui/widgets/ui_progress_bar_mask.h"
#include "ui/widgets/ui_run_text.h"
#include "ui/widgets/ui_screen_click.h"
#include "ui/widgets/ui_spine_high_light.h"
#include "ui/widgets/ui_text_size_fitter.h"
#include "ui/widgets/ui_text_switch_color.h"
#include "ui/widgets/ui_tint_button_modifier.h"

namespace qv {

namespace {

using engine::TypeRegistry;

// The quoted names are independent of the C++ identifiers: renaming a member leaves its string
// alone, while changing a string changes the name the data has to use.
void RegisterRelays() {
  TypeRegistry::Register<UIDragBehaviour>("UIDragBehaviour");
  TypeRegistry::Register<UIDragEvent>("UIDragEvent").Field("isTouchAble", &UIDragEvent::isTouchAble);
  // Types from nested namespaces are registered under their short name, so two classes with the
  // same short name would ask for the same registry name.
  TypeRegistry::Register<QuorvanUI::UIDragTouch>("UIDragTouch")
      .Field("isTouchAble", &QuorvanUI::UIDragTouch::isTouchAble);
  TypeRegistry::Register<QuorvanUI::UIPointerTouch>("UIPointerTouch")
      .Field("isTouchAble", &QuorvanUI::UIPointerTouch::isTouchAble);
  // The event names carry an underscore that the accessors onDown and onUp do not have.
  TypeRegistry::Register<DownUpEventTrigger>("DownUpEventTrigger")
      .Event("_onDown", &DownUpEventTrigger::onDown)
      .Event("_onUp", &DownUpEventTrigger::onUp);
  TypeRegistry::Register<Assets::UComponent::Component::UI::Button::ButtonClickListener>("ButtonClickListener");
  TypeRegistry::Register<UIMultiScroll>("UIMultiScroll");
  // A press source carries its designer events, like a pooled object.
  TypeRegistry::Register<UIPressEvent>("UIPressEvent")
      .Custom("_uiEvents",
              [](UIPressEvent& p, const nlohmann::json& v, engine::RefResolver& refs) {
                // The getter captures a Ref and not the address of p, so a call after the
                // component is destroyed yields null instead of a dangling pointer.
                engine::Ref<UIPressEvent> owner(&p);
                // The text names the place being read: on an object called Play it is
                // "Play".UIPressEvent._uiEvents, with the quotes around the object name.
                UIEvents::ReadEntries(v, refs, "\"" + p.gameObject()->name() + "\".UIPressEvent._uiEvents",
                                      [owner]() { return owner ? &owner->uiEvents() : nullptr; });
              })
      .Field("_longPressTime", &UIPressEvent::_longPressTime)
      .Field("_longPressTriggerTime", &UIPressEvent::_longPressTriggerTime)
      .Field("_minPressMoveDistance", &UIPressEvent::_minPressMoveDistance)
      .Field("_isMoveHorizontal", &UIPressEvent::_isMoveHorizontal);
}

// A state button's own entries, [{"_state": <QButton.State>, "_event": [persistent calls]}], and
// the button settings templates give it.
void RegisterStateButton() {
  // interactable, transition and onClick belong to the base button and are reached through setters
  // or an accessor, so they use Custom and not a member pointer.
  TypeRegistry::Register<QButton>("QButton")
      .Custom("_selectionEvents",
              [](QButton& b, const nlohmann::json& v, engine::RefResolver& refs) {
                // Another JSON type is refused with a clear message before the loop indexes into
                // it.
                if (!v.is_array()) throw std::invalid_argument("expected an array of selection state events");
                engine::Ref<QButton> owner(&b);
                for (size_t i = 0; i < v.size(); ++i) {
                  // An entry without "_state" reads as 0, which is QButton::State::Normal.
                  const int state = v.at(i).value("_state", 0);
                  // The range must be checked before the cast: 0 to 3 are the enumerators of
                  // QButton::State, and a 4 throws "selection state 4".
                  if (state < 0 || state > 3) throw std::invalid_argument("selection state " + std::to_string(state));
                  // The entry has to be in the list before its calls are read, because the getter
                  // below looks it up by position. That position is i as long as the list was
                  // empty when reading began.
                  b._selectionEvents.emplace_back(static_cast<QButton::State>(state));
                  // An entry without calls still stays in the list; evt() makes its event on first
                  // use.
                  if (!v.at(i).contains("_event")) continue;
                  engine::ReadPersistentCalls(
                      v.at(i).at("_event"), refs, "\"" + b.gameObject()->name() + "\".QButton._selectionEvents",
                      [owner, i]() -> engine::EngineEventBase* {
                        // Owner and index are captured rather than the entry's address, since the
                        // vector moves its entries as later ones are appended. The bounds test
                        // covers a list that has since become shorter.
                        QButton* self = owner.get();
                        return self != nullptr && i < self->_selectionEvents.size() ? &self->_selectionEvents[i].evt()
                                                                                    : nullptr;
                      });
                }
              })
      .Custom("interactable",
              [](QButton& b, const nlohmann::json& v, engine::RefResolver&) { b.set_interactable(v.get<bool>()); })
      .Custom("transition",
              [](QButton& b, const nlohmann::json& v, engine::RefResolver&) {
                // The transition is given as the enumerator's integer value; a JSON string makes
                // get<int> throw.
                b.set_transition(static_cast<engine::Selectable::Transition>(v.get<int>()));
              })
      .Custom("onClick", [](QButton& b, const nlohmann::json& v, engine::RefResolver& refs) {
        // As with the entries above, the Ref lets the getter return null once the button is gone.
        engine::Ref<QButton> owner(&b);
        engine::ReadPersistentCalls(
            v, refs, "\"" + b.gameObject()->name() + "\".QButton.onClick",
            [owner]() -> engine::EngineEventBase* { return owner ? &owner.get()->onClick() : nullptr; });
      });
}

void RegisterButtons() {
  using namespace QuorvanUI;
  // QButton has its own function because its entries need a custom reader; the other buttons here
  // get by with Field and Event.
  RegisterStateButton();
  // The registered names onDown and onUp differ from the accessors, which end in Event.
  TypeRegistry::Register<UICommonButton>("UICommonButton")
      .Event("onDown", &UICommonButton::onDownEvent)
      .Event("onUp", &UICommonButton::onUpEvent);
  // Only the public settings are registered. The scales have just x and y, because Awake takes z
  // from the target.
  TypeRegistry::Register<TweenScaleButton>("TweenScaleButton")
      .Field("target", &TweenScaleButton::target)
      .Field("scaleDown", &TweenScaleButton::scaleDown)
      .Field("scaleUp", &TweenScaleButton::scaleUp)
      .Field("duration", &TweenScaleButton::duration)
      .Field("easeDown", &TweenScaleButton::easeDown)
      .Field("easeUp", &TweenScaleButton::easeUp)
      .Field("scaleFollowers", &TweenScaleButton::scaleFollowers);
  // Registered by name alone, with no fields or events to fill.
  TypeRegistry::Register<UIButtonGrey>("UIButtonGrey");
  TypeRegistry::Register<UIHighLightButton>("UIHighLightButton").Field("target", &UIHighLightButton::target);
  TypeRegistry::Register<UISpineHighLight>("UISpineHighLight");
  TypeRegistry::Register<UITintButtonModifier>("UITintButtonModifier")
      .Field("_tintButton", &UITintButtonModifier::_tintButton)
      .Field("disableColor", &UITintButtonModifier::disableColor);
}

// The display widgets need no custom readers, so each setting maps straight to a member.
void RegisterDisplays() {
  TypeRegistry::Register<UIScreenClick>("UIScreenClick")
      .Field("spinePath", &UIScreenClick::spinePath)
      .Field("animationName", &UIScreenClick::animationName);
  TypeRegistry::Register<UIRunText>("UIRunText")
      .Field("_runType", &UIRunText::_runType)
      .Field("_moveSpeed", &UIRunText::_moveSpeed)
      .Field("_preWaitingTime", &UIRunText::_preWaitingTime)
      .Field("_endWaitingTime", &UIRunText::_endWaitingTime);
  TypeRegistry::Register<UITextSwitchColor>("UITextSwitchColor");
}

// Layout settings are bound by member pointer, including those with a leading underscore, so these
// members must stay accessible from here.
void RegisterLayoutHelpers() {
  TypeRegistry::Register<UIContentSizeFitter>("UIContentSizeFitter")
      .Field("_isVertical", &UIContentSizeFitter::_isVertical)
      .Field("_baseSize", &UIContentSizeFitter::_baseSize)
      .Field("_minSize", &UIContentSizeFitter::_minSize)
      .Field("_sizeChildList", &UIContentSizeFitter::_sizeChildList);
  TypeRegistry::Register<QuorvanUI::UITextSizeFitter>("UITextSizeFitter")
      .Field("_textFullWidth", &QuorvanUI::UITextSizeFitter::_textFullWidth)
      .Field("_textFullHeight", &QuorvanUI::UITextSizeFitter::_textFullHeight);
  // brother, connectType and spacing are registered under exactly their member names.
  TypeRegistry::Register<UIConnectHelper>("UIConnectHelper")
      .Field("brother", &UIConnectHelper::brother)
      .Field("connectType", &UIConnectHelper::connectType)
      .Field("spacing", &UIConnectHelper::spacing);
  TypeRegistry::Register<QuorvanUI::UIProgressBarMask>("UIProgressBarMask")
      .Field("image", &QuorvanUI::UIProgressBarMask::image)
      .Field("rightToLeft", &QuorvanUI::UIProgressBarMask::rightToLeft)
      .Field("mask", &QuorvanUI::UIProgressBarMask::mask)
      .Field("light", &QuorvanUI::UIProgressBarMask::light)
      .Field("_percent", &QuorvanUI::UIProgressBarMask::_percent);
}

}  // namespace

// A new widget type has to be added to one of these groups, or this call leaves its name
// unregistered.
void RegisterWidgetTypes() {
  RegisterRelays();
  RegisterButtons();
  RegisterDisplays();
  RegisterLayoutHelpers();
}

}  // namespace qv
