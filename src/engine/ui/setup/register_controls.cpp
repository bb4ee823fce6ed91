// The event system's and the controls' types in the type registry, with their document fields.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/reflection.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/controls/toggle_group.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/event_trigger.h"
#include "engine/ui/eventsystem/graphic_raycaster.h"
#include "engine/ui/eventsystem/standalone_input_module.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/images/image.h"
#include "engine/ui/setup/field_readers.h"
#include "engine/ui/text/component/text.h"

namespace engine {

namespace {

using setup::FindAsset;
using setup::Json;
using setup::RefSet;
using setup::Set;

// A missing key leaves `out` as it was, so the caller's default survives. An explicit null counts
// as present and goes to the Color conversion.
void ReadColor(const Json& v, const char* key, Color& out) {
  if (v.contains(key)) out = v.at(key).get<Color>();
}

// Same contract as ReadColor, with the number converted by the registry's own helper instead of a
// plain get.
void ReadFloat(const Json& v, const char* key, float& out) {
  if (v.contains(key)) out = detail::JsonFieldNumber<float>(v.at(key));
}

// Overlays the document's keys on a default-constructed block, so {"fadeDuration": 0.2} changes
// that one value and keeps the default colours.
ColorBlock ColorBlockFrom(const Json& v) {
  // contains() is simply false on a JSON value that is no object, so without this check an array
  // or a number would quietly yield the defaults.
  if (!v.is_object()) throw std::invalid_argument("a colour block must be an object");
  ColorBlock c;
  ReadColor(v, "normalColor", c.normalColor);
  ReadColor(v, "highlightedColor", c.highlightedColor);
  ReadColor(v, "pressedColor", c.pressedColor);
  ReadColor(v, "selectedColor", c.selectedColor);
  ReadColor(v, "disabledColor", c.disabledColor);
  ReadFloat(v, "colorMultiplier", c.colorMultiplier);
  ReadFloat(v, "fadeDuration", c.fadeDuration);
  return c;
}

// Each sprite is assigned whether or not its key is there: a missing key reaches FindAsset as a
// JSON null. The result is a whole new state, not a patch of an existing one.
SpriteState SpriteStateFrom(const Json& v) {
  if (!v.is_object()) throw std::invalid_argument("a sprite state must be an object");
  SpriteState s;
  s.highlightedSprite = FindAsset<Sprite>(v.value("highlightedSprite", Json()));
  s.pressedSprite = FindAsset<Sprite>(v.value("pressedSprite", Json()));
  s.selectedSprite = FindAsset<Sprite>(v.value("selectedSprite", Json()));
  s.disabledSprite = FindAsset<Sprite>(v.value("disabledSprite", Json()));
  return s;
}

// Each key falls back to the default already in `t`. A key that is present with a value of the
// wrong type throws from the JSON library instead of falling back.
AnimationTriggers TriggersFrom(const Json& v) {
  if (!v.is_object()) throw std::invalid_argument("animation triggers must be an object");
  AnimationTriggers t;
  t.normalTrigger = v.value("normalTrigger", t.normalTrigger);
  t.highlightedTrigger = v.value("highlightedTrigger", t.highlightedTrigger);
  t.pressedTrigger = v.value("pressedTrigger", t.pressedTrigger);
  t.selectedTrigger = v.value("selectedTrigger", t.selectedTrigger);
  t.disabledTrigger = v.value("disabledTrigger", t.disabledTrigger);
  return t;
}

// The fields every control has.
template <class T>
void SelectableFields(TypeBuilder<T>& b) {
  Set<&Selectable::set_interactable>(b, "interactable");
  Set<&Selectable::set_transition>(b, "transition");
  // The block is built in full before the setter runs once, so a malformed one throws with the
  // control's colours untouched. Keys left out take ColorBlock's defaults, not the colours the
  // control had before. The two entries below work the same way.
  b.Custom("colors", [](T& t, const Json& v, RefResolver&) { t.set_colors(ColorBlockFrom(v)); });
  b.Custom("spriteState", [](T& t, const Json& v, RefResolver&) { t.set_spriteState(SpriteStateFrom(v)); });
  b.Custom("animationTriggers", [](T& t, const Json& v, RefResolver&) { t.set_animationTriggers(TriggersFrom(v)); });
  // The target graphic is another object, so it is bound through RefSet, unlike the plain values
  // above.
  RefSet<&Selectable::set_targetGraphic>(b, "targetGraphic");
}

// Registers the types that deliver events. Their simple settings are bound as member pointers,
// while EventTrigger needs a custom reader because each of its entries pairs an event type with a
// list of calls.
void RegisterEventSystem() {
  TypeRegistry::Register<EventSystem>("EventSystem")
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
      .Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
  // No fields are bound: the registration only makes the type known by name.
  TypeRegistry::Register<StandaloneInputModule>("StandaloneInputModule");
  TypeRegistry::Register<GraphicRaycaster>("GraphicRaycaster")
      .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
  // [{"eventID": <EventTriggerType>, "callback": [persistent calls]}]
  TypeRegistry::Register<EventTrigger>("EventTrigger")
      .Custom("triggers", [](EventTrigger& t, const Json& v, RefResolver& refs) {
        if (!v.is_array()) throw std::invalid_argument("expected an array of trigger entries");
        // The callback getter below captures this Ref and not the raw `t`, so it can test whether
        // the trigger is still there when it is called.
        Ref<EventTrigger> owner(&t);
        for (const Json& entry : v) {
          // An entry that is no object gets a null id, which fails the number check below and so
          // gives the same error as a bad id.
          const Json id = entry.is_object() ? entry.value("eventID", Json()) : Json();
          // The order matters: JsonNumberFits must pass before get<int>() is called, so that a
          // string or a number too large for int is rejected and not converted. The range is then
          // checked before the cast to the enum: -1 and 17 throw, 0 and 16 pass.
          if (!JsonNumberFits<int>(id) || id.get<int>() < 0 ||
              id.get<int>() > static_cast<int>(EventTriggerType::Cancel))
            throw std::invalid_argument("\"eventID\" must be an event trigger type (0 to 16)");
          // Taken before AddEntry, so it is the position the new entry gets: with two triggers
          // present, the new one is at index 2.
          const size_t index = t.triggers().size();
          t.AddEntry(static_cast<EventTriggerType>(id.get<int>()));
          // An entry without calls is still added. The id check has proved that `entry` is an
          // object, and this test makes the const operator[] below valid, since that one requires
          // the key to exist.
          if (!entry.contains("callback")) continue;
          // The string names the place in the document for messages: the third entry on an object
          // called Door reads "Door".EventTrigger.triggers[2].
          ReadPersistentCalls(entry["callback"], refs,
                              "\"" + t.gameObject()->name() + "\".EventTrigger.triggers[" + std::to_string(index) + "]",
                              [owner, index]() -> EngineEventBase* {
                                // The event is looked up again by index at each call instead of
                                // being kept as a pointer. The result is null once the component
                                // is gone or the list has become too short.
                                return owner && index < owner->triggers().size() ? &owner->triggers()[index]->callback
                                                                                 : nullptr;
                              });
        }
      });
}

// Each builder is kept in a named variable because SelectableFields takes it by non-const
// reference and needs its exact type to instantiate the shared fields for that control.
void RegisterControls() {
  auto selectable = TypeRegistry::Register<Selectable>("Selectable");
  SelectableFields(selectable);
  auto button = TypeRegistry::Register<Button>("Button");
  SelectableFields(button);
  button.Event("onClick", &Button::onClick);

  auto toggle = TypeRegistry::Register<Toggle>("Toggle");
  SelectableFields(toggle);
  // The transition is written straight to its member, while isOn goes through the setter without
  // notification, as do the values of the other controls below, so that loading a document does
  // not count as a user's change.
  toggle.Field("toggleTransition", &Toggle::toggleTransition)
      .Property("isOn", &Toggle::SetIsOnWithoutNotify)
      .Event("onValueChanged", &Toggle::onValueChanged);
  RefSet<&Toggle::set_graphic>(toggle, "graphic");
  RefSet<&Toggle::set_group>(toggle, "group");
  // Gets none of the shared control fields, only its own switch.
  TypeRegistry::Register<ToggleGroup>("ToggleGroup").Property("allowSwitchOff", &ToggleGroup::set_allowSwitchOff);

  auto slider = TypeRegistry::Register<Slider>("Slider");
  SelectableFields(slider);
  // Direction, range and rounding go through setters, so the slider's own code runs for each of
  // them instead of a bare member write.
  slider.Property("direction", &Slider::set_direction)
      .Property("minValue", &Slider::set_minValue)
      .Property("maxValue", &Slider::set_maxValue)
      .Property("wholeNumbers", &Slider::set_wholeNumbers)
      .Property("value", &Slider::SetValueWithoutNotify)
      .Event("onValueChanged", &Slider::onValueChanged);
  RefSet<&Slider::set_fillRect>(slider, "fillRect");
  RefSet<&Slider::set_handleRect>(slider, "handleRect");

  auto scrollbar = TypeRegistry::Register<Scrollbar>("Scrollbar");
  SelectableFields(scrollbar);
  scrollbar.Property("direction", &Scrollbar::set_direction)
      .Property("value", &Scrollbar::SetValueWithoutNotify)
      .Property("size", &Scrollbar::set_size)
      .Property("numberOfSteps", &Scrollbar::set_numberOfSteps)
      .Event("onValueChanged", &Scrollbar::onValueChanged);
  // Unlike the slider, a scrollbar binds a handle but no fill rectangle.
  RefSet<&Scrollbar::set_handleRect>(scrollbar, "handleRect");

  auto input = TypeRegistry::Register<InputField>("InputField");
  SelectableFields(input);
  input.Property("contentType", &InputField::set_contentType)
      .Property("lineType", &InputField::set_lineType)
      .Property("inputType", &InputField::set_inputType)
      .Property("characterValidation", &InputField::set_characterValidation)
      .Property("characterLimit", &InputField::set_characterLimit)
      .Property("readOnly", &InputField::set_readOnly)
      .Property("text", &InputField::SetTextWithoutNotify)
      .Event("onValueChanged", &InputField::onValueChanged)
      .Event("onEndEdit", &InputField::onEndEdit);
  // Both are separate objects that the field refers to, so the document names them instead of
  // holding their content.
  RefSet<&InputField::set_textComponent>(input, "textComponent");
  RefSet<&InputField::set_placeholder>(input, "placeholder");

  // "options": [{"text": "...", "image": "<sprite path>"}]
  auto dropdown = TypeRegistry::Register<Dropdown>("Dropdown");
  SelectableFields(dropdown);
  dropdown
      .Custom("options",
              [](Dropdown& d, const Json& v, RefResolver&) {
                // Everything is parsed into a local list first and handed over in one call, so a
                // bad option throws before the dropdown's present options are touched.
                if (!v.is_array()) throw std::invalid_argument("expected an array of options");
                std::vector<Dropdown::OptionData> options;
                for (const Json& o : v) {
                  if (!o.is_object()) throw std::invalid_argument("an option must be an object");
                  // Both keys are optional: {"text": "Low"} gives an option with that text and a
                  // null image lookup, and {} gives one with empty text.
                  options.emplace_back(o.value("text", std::string()), FindAsset<Sprite>(o.value("image", Json())));
                }
                d.set_options(std::move(options));
              })
      .Property("value", &Dropdown::SetValueWithoutNotify)
      .Event("onValueChanged", &Dropdown::onValueChanged);
  RefSet<&Dropdown::set_template>(dropdown, "template");
  RefSet<&Dropdown::set_captionText>(dropdown, "captionText");
  RefSet<&Dropdown::set_captionImage>(dropdown, "captionImage");
  RefSet<&Dropdown::set_itemText>(dropdown, "itemText");
  RefSet<&Dropdown::set_itemImage>(dropdown, "itemImage");

  auto scroll = TypeRegistry::Register<ScrollRect>("ScrollRect");
  // The shared control fields are not added here. Plain tuning numbers are bound as members, and
  // settings with a setter go through it.
  scroll.Property("horizontal", &ScrollRect::set_horizontal)
      .Property("vertical", &ScrollRect::set_vertical)
      .Property("movementType", &ScrollRect::set_movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Property("horizontalScrollbarVisibility", &ScrollRect::set_horizontalScrollbarVisibility)
      .Property("verticalScrollbarVisibility", &ScrollRect::set_verticalScrollbarVisibility)
      .Property("horizontalScrollbarSpacing", &ScrollRect::set_horizontalScrollbarSpacing)
      .Property("verticalScrollbarSpacing", &ScrollRect::set_verticalScrollbarSpacing)
      .Event("onValueChanged", &ScrollRect::onValueChanged);
  RefSet<&ScrollRect::set_content>(scroll, "content");
  RefSet<&ScrollRect::set_viewport>(scroll, "viewport");
  RefSet<&ScrollRect::set_horizontalScrollbar>(scroll, "horizontalScrollbar");
  RefSet<&ScrollRect::set_verticalScrollbar>(scroll, "verticalScrollbar");
}

}  // namespace

// The one function here visible to other files. Types registered in the two helpers become known
// to the registry only once this has run.
void RegisterEventSystemAndControlTypes() {
  RegisterEventSystem();
  RegisterControls();
}

}  // namespace engine
