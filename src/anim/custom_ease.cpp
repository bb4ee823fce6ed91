/*
 * Resolves a curve name to an ease through a per-engine map, calling the loader only on a miss.
 * The loader and the map live in one engine module, so engines do not share curves.
 */
#include "anim/custom_ease.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qv::UAnimation {

namespace {

EaseCurve* LoadFromResources(const std::string& name) { return engine::Resources::Load<EaseCurve>(name); }

struct CustomEaseState {
  explicit CustomEaseState(engine::Engine&) {}
  CustomEase::Loader loader;
  std::map<std::string, engine::Ref<EaseCurve>> curveMap;
};

CustomEaseState& State() { return engine::Engine::Current().Module<CustomEaseState>(); }

}  // namespace

CustomEase::Loader& CustomEase::loader() { return State().loader; }

EaseFunction CustomEase::GetEaseFunc(const std::string& name) {
  CustomEaseState& state = State();
  auto found = state.curveMap.find(name);
  // An entry whose asset is gone counts as a miss and is loaded again.
  if (found == state.curveMap.end() || !found->second) {
    // A copy: the loader may replace itself.
    const Loader load = state.loader ? state.loader : Loader(&LoadFromResources);
    if (EaseCurve* curve = load(name)) {
      // Replaces a dead entry as well as adding a new one, where a plain insert would keep the
      // old.
      found = state.curveMap.insert_or_assign(name, engine::Ref<EaseCurve>(curve)).first;
    } else {
      engine::Debug::LogError(
          engine::FormatIndexed("Can not find a curve named: {0} at path:{1} ", {name, name + ".asset"}));
      return EaseFunction(&EaseFunc::EaseLinear);
    }
  }
  return found->second->AsEaseFunction();
}

}  // namespace qv::UAnimation
