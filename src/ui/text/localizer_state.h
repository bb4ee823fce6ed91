// What a singleton localiser keeps for the current engine: the live localiser and the scripts'
// two callbacks (localise one element; after a refresh). The first localiser made becomes the
// live one and is kept across scene loads; when it goes, the callbacks go with it, so that
// localisation stays off until the scripts set them again. Main thread only.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/object.h"
#include "services/queue/callback.h"

namespace qv {

template <class Localizer, class Localize>
struct LocalizerState {
  explicit LocalizerState(engine::Engine&) {}

  engine::Ref<Localizer> instance;
  Localize onLocalize;
  Action onRefreshAll;

  static LocalizerState& Current() { return engine::Engine::Current().Module<LocalizerState>(); }
  static Localizer* Live() { return Current().instance.get(); }
  // The live localiser, or a new one on a new object `name`.
  static Localizer* Instance(const char* name) {
    if (Localizer* l = Live()) return l;
    return engine::Engine::Current().CreateGameObject(name)->template AddComponent<Localizer>();
  }
  // From a localiser's Awake.
  static void Adopt(Localizer* localizer) {
    LocalizerState& state = Current();
    if (!state.instance) state.instance = localizer;
    engine::Engine::Current().DontDestroyOnLoad(localizer->gameObject());
  }
  // From a localiser's OnDestroy: true when it was the live one, whose callbacks are now gone.
  static bool Release(Localizer* localizer) {
    LocalizerState& state = Current();
    if (state.instance.get() != localizer) return false;
    state = LocalizerState(engine::Engine::Current());
    return true;
  }
};

}  // namespace qv
