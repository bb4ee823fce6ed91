// Watches a slider against a narrower range than its own and raises events when its value
// leaves the range (ExceedMax, ExceedMin) or comes back (Normal); in Clamp mode it holds the
// slider inside. The clamp's own write back to the slider is not re-checked: the slider's
// other listeners learn the clamped value, but the limit raises nothing for it, so pushing on
// beyond a limit raises nothing after the first event. Main thread only.
#pragma once

#include "designer/designer_events.h"
#include "engine/core/component.h"
#include "engine/ui/controls/slider.h"

namespace qv::UDesign {

class SliderLimit : public engine::Behaviour {
 public:
  enum class MovementType { Clamp = 0, Unrestricted = 1 };
  enum class EventType { ExceedMax = 0, ExceedMin = 1, Normal = 2 };
  class SliderLimitEvents : public EnumableEngineEvents<EventType> {
   public:
    SliderLimitEvents() : EnumableEngineEvents<EventType>("SliderLimit.EventType") {}
  };

  MovementType moveType() const { return _moveType; }
  void set_moveType(MovementType t);
  float limitMin() const { return _limitMin; }
  void set_limitMin(float v);
  float limitMax() const { return _limitMax; }
  void set_limitMax(float v);
  // The slider on the same object, looked up on every use.
  engine::Slider* slider() const;
  // The slider's value within [limitMin, limitMax].
  float limitedValue() const;
  SliderLimitEvents& events() { return *_events; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  MovementType _moveType = MovementType::Clamp;
  float _limitMin = 0;
  float _limitMax = 1;
  std::unique_ptr<SliderLimitEvents> _events = std::make_unique<SliderLimitEvents>();
  bool _overflow = false;

 private:
  // +1 above the maximum, -1 below the minimum, else 0.
  int Check() const;
  void Revalidate();
  void Raise(EventType type);

  bool _clamping = false;
};

const char* NameOf(SliderLimit::EventType type);

}  // namespace qv::UDesign
