#include "services/register_types.h"

#include "engine/core/reflection.h"
#include "services/async_task_util.h"
#include "services/editor_only.h"
#include "services/game_local_db.h"
#include "services/game_logger.h"
#include "services/game_main_thread.h"
#include "services/game_perf.h"
#include "services/game_perf_switcher.h"
#include "services/game_queue_task.h"
#include "services/persist_objects.h"
#include "services/u_game_fps.h"
#include "services/u_timer.h"
#include "services/u_timer_queue.h"
#include "services/ui_task.h"
#include "services/ui_task_queue.h"

namespace qv {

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
