// Static views of the current engine - its clocks, its screen and the application - for code
// that has no engine at hand. Main thread only, like the engine.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"

namespace engine {

// Holds no state: each call asks the engine that is current at that moment, so values should not
// be expected to carry over when another engine becomes current. Calls need a current engine.
struct Time {
  static double time() { return Engine::Current().time(); }
  static double deltaTime() { return Engine::Current().deltaTime(); }
  static double unscaledTime() { return Engine::Current().unscaledTime(); }
  static double unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static double realtimeSinceStartup() { return Engine::Current().realtimeSinceStartup(); }
  static int frameCount() { return Engine::Current().frameCount(); }
  static double timeScale() { return Engine::Current().timeScale(); }
  // Changes the engine's own scale, so it affects everyone who reads that engine's clocks.
  static void set_timeScale(double s) { Engine::Current().set_timeScale(s); }
  static int64_t UtcNowMilliseconds() { return Engine::Current().UtcNowMilliseconds(); }
  static int32_t TickCount() { return Engine::Current().TickCount(); }
};

// Read from the engine's application info on each call, so a changed size shows at once.
struct Screen {
  static int width() { return Engine::Current().app().screenWidth; }
  static int height() { return Engine::Current().app().screenHeight; }
};

// Reads the same application info as Screen. The strings are returned by reference into it, so
// copy one that must outlive the engine.
struct Application {
  static const AppInfo& info() { return Engine::Current().app(); }
  static const std::string& persistentDataPath() { return info().persistentDataPath; }
  static const std::string& streamingAssetsPath() { return info().streamingAssetsPath; }
  static const std::string& temporaryCachePath() { return info().temporaryCachePath; }
  static const std::string& dataPath() { return info().dataPath; }
  static const std::string& identifier() { return info().identifier; }
  static const std::string& version() { return info().version; }
  static const std::string& platform() { return info().platform; }
  static bool isEditor() { return info().isEditor; }
  static NetworkReachability internetReachability() { return info().internetReachability; }
  // Goes through TryCurrent, unlike its neighbours, so it can be asked with no engine present and
  // answers false.
  static bool isPlaying() {
    Engine* e = Engine::TryCurrent();
    return e != nullptr && e->isPlaying();
  }
  static void Quit() { Engine::Current().Quit(); }
};

}  // namespace engine
