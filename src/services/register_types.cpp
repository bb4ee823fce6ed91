/*
 * Hands the service classes to the engine's TypeRegistry, each under a text name equal to its
 * class name, and attaches a few fields and one method by name. It keeps no state of its own.
 */
#include "services/register_types.h"

#include "engine/core/reflection.h"
#include "services/database/game_local_db.h"
#include "services/dispatch/async_task_util.h"
#include "services/dispatch/game_main_thread.h"
#include "services/log_capture/game_logger.h"
#include "services/perf/game_perf.h"
#include "services/perf/game_perf_switcher.h"
#include "services/perf/u_game_fps.h"
#include "services/queue/game_queue_task.h"
#include "services/queue/u_timer_queue.h"
#include "services/queue/ui_task.h"
#include "services/queue/ui_task_queue.h"
#include "services/timer/u_timer.h"
#include "services/utils/editor_only.h"
#include "services/utils/persist_objects.h"

namespace qv {

// The compiler checks the class names and member pointers but not the strings beside them, so
// after a rename in C++ the string still holds the old name and has to be changed by hand to
// match. A class added here also needs its header above, since its full definition is used.
void RegisterServiceTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<GameLogger>("GameLogger").Field("logPage", &GameLogger::logPage);
  TypeRegistry::Register<GameMainThread>("GameMainThread");
  TypeRegistry::Register<AsyncTaskUtil>("AsyncTaskUtil");
  TypeRegistry::Register<GameLocalDB>("GameLocalDB");
  TypeRegistry::Register<GamePerf>("GamePerf");
  TypeRegistry::Register<GamePerfSwitcher>("GamePerfSwitcher")
      .Field("isOpen", &GamePerfSwitcher::isOpen)
      .Field("isSingle", &GamePerfSwitcher::isSingle);
  TypeRegistry::Register<UGameFPS>("UGameFPS").Field("FPSMeasuringDelta", &UGameFPS::FPSMeasuringDelta);
  TypeRegistry::Register<GameQueueTask>("GameQueueTask");
  TypeRegistry::Register<UTimer>("UTimer").Method("PlaySound", &UTimer::PlaySound);
  TypeRegistry::Register<UITask>("UITask");
  TypeRegistry::Register<UITaskQueue>("UITaskQueue");
  TypeRegistry::Register<UTimerQueue>("UTimerQueue");
  TypeRegistry::Register<PersistObject>("PersistObject").Field("_key", &PersistObject::_key);
  TypeRegistry::Register<EditorOnly>("EditorOnly");
}

}  // namespace qv
