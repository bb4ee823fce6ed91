// What the tween suites share: an engine with the UI types, a tween on a fresh object, and an
// action that records what its tween hands it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/tween.h"
#include "engine/ui/ui_test.h"

namespace animtest {

using qv::UAnimation::Tween;

// Records every Go and Update of its tween.
class Probe final : public qv::UAnimation::IAction {
 public:
  struct Call {
    float transTime;
    float realTime;
  };
  int goes = 0;
  std::vector<Call> updates;
  std::vector<std::string>* trace = nullptr;  // "go" and "update" lines, when set

  void Go() override {
    ++goes;
    if (trace != nullptr) trace->push_back("go");
  }
  void Update(float transTime, float realTime) override {
    updates.push_back({transTime, realTime});
    if (trace != nullptr) trace->push_back("update " + std::to_string(transTime));
  }
  Call last() const { return updates.empty() ? Call{-1, -1} : updates.back(); }
};

class TweenTest : public uitest::UITest {
 protected:
  // A tween on a new object, with a probe registered.
  Tween& MakeTween(const std::string& name = "Animated") {
    object = engine().CreateGameObject(name);
    tween = Tween::Make(object);
    tweenRef = tween;
    // Held here too, so that it can be read after its tween let go of it.
    probeHold = std::make_shared<Probe>();
    tween->RegAction(probeHold);
    probe = probeHold.get();
    return *tween;
  }
  bool Alive() const { return tweenRef.get() != nullptr; }

  engine::GameObject* object = nullptr;
  Tween* tween = nullptr;
  Probe* probe = nullptr;
  std::shared_ptr<Probe> probeHold;
  engine::Ref<Tween> tweenRef;
};

}  // namespace animtest
