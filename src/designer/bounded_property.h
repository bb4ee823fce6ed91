// Bounded properties: a value kept within optional limits, shown in a text and announced when
// it changes. PropertyInt announces through its editor event; PropertyValue<T> through the
// virtual OnValueChanged, which PropertyFloat turns into its editor event, showing the value
// through a numeric pattern ("00.00" by default). Main thread only.
#pragma once

#include <string>

#include "designer/number_format.h"
#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/ui/text/component/text.h"

namespace qv::UDesign {

// Clamps `candidate` to the enabled limits; the maximum is tested first.
template <class T>
T Bounded(T candidate, bool enableMin, T min, bool enableMax, T max) {
  if (enableMax && candidate > max) return max;
  if (enableMin && candidate < min) return min;
  return candidate;
}

class PropertyInt : public engine::Behaviour {
 public:
  class ValueChangedEvent : public engine::EngineEvent<int> {};

  int value() const { return _value; }
  // An equal value changes nothing; another is stored, shown and announced.
  void set_value(int v);
  // value + delta within the enabled limits (and within int: a sum that does not fit is held
  // at the end of the range rather than wrapping).
  void AddValue(int delta);
  bool enableMin() const { return _enableMin; }
  void set_enableMin(bool on) { _enableMin = on; }
  int min() const { return _min; }
  void set_min(int v) { _min = v; }
  bool enableMax() const { return _enableMax; }
  void set_enableMax(bool on) { _enableMax = on; }
  int max() const { return _max; }
  void set_max(int v) { _max = v; }
  ValueChangedEvent& onValueChanged() { return _onValueChanged; }

  // Shows the value before the first frame.
  void Start() override;

  engine::Ref<engine::Text> _targetText;
  ValueChangedEvent _onValueChanged;
  int _value = 0;
  bool _enableMin = false;
  int _min = 0;
  bool _enableMax = false;
  int _max = 0;
};

template <class T>
class PropertyValue : public engine::Behaviour {
 public:
  T value() const { return _value; }
  void set_value(T v) {
    if (v == _value) return;
    _value = v;
    Show();
    OnValueChanged(v);
  }
  // value + delta (added as doubles) within the enabled limits.
  void AddValue(T delta) {
    const auto candidate = static_cast<T>(static_cast<double>(_value) + static_cast<double>(delta));
    set_value(Bounded(candidate, _enableMin, _min, _enableMax, _max));
  }
  bool enableMin() const { return _enableMin; }
  void set_enableMin(bool on) { _enableMin = on; }
  T min() const { return _min; }
  void set_min(T v) { _min = v; }
  bool enableMax() const { return _enableMax; }
  void set_enableMax(bool on) { _enableMax = on; }
  T max() const { return _max; }
  void set_max(T v) { _max = v; }

  void Start() override { Show(); }

  engine::Ref<engine::Text> _targetText;
  T _value{};
  bool _enableMin = false;
  T _min{};
  bool _enableMax = false;
  T _max{};

 protected:
  virtual void OnValueChanged(T) {}
  virtual std::string FormatValueString(T v) { return std::to_string(v); }

 private:
  void Show() {
    if (engine::Text* text = _targetText.get()) text->set_text(FormatValueString(_value));
  }
};

class PropertyFloat : public PropertyValue<float> {
 public:
  class ValueChangedEvent : public engine::EngineEvent<float> {};
  ValueChangedEvent& onValueChanged() { return _onValueChanged; }

  std::string _format = "00.00";
  ValueChangedEvent _onValueChanged;

 protected:
  void OnValueChanged(float v) override { _onValueChanged.Invoke(v); }
  std::string FormatValueString(float v) override { return FormatNumber(v, _format); }
};

}  // namespace qv::UDesign
