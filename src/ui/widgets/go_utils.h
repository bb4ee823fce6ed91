// The script-facing UI facade: static helpers that act on a scene object's components. A null
// object makes every helper do nothing and return its neutral result. Main thread only.
#pragma once

#include <string>

#include "engine/core/gameobject.h"
#include "resources/downloads/game_single_async_res.h"
#include "services/queue/callback.h"
#include "services/queue/game_queue_task.h"

namespace qv {

class GOUtils {
 public:
  // Queues one task of the given steps (none left out) on the object's task queue, adding the
  // queue when missing. False for a null object or when the queue refuses the task.
  static bool ExecQueueTask(engine::GameObject* obj, GameQueueTask::TaskStep taskAction1,
                            GameQueueTask::TaskStep taskAction2, GameQueueTask::TaskStep taskAction3,
                            GameQueueTask::TaskStep taskAction4, int bindID);
  // Clears the object's task queue, when it has one.
  static void ClearQueueTask(engine::GameObject* obj);
  // Starts (or restarts with these values and actions) the named task of the object's timer,
  // adding the timer when missing. Times are seconds of real time; any action may be none.
  static void TimerRunTask(engine::GameObject* obj, const std::string& taskName, float delayTime, float repeatTime,
                           int repeatCount, const Action& taskAction, const Action& repeatAction,
                           const Action& completeAction);
  // Stops the named task of the object's timer, or every task for an empty name.
  static void TimerStopTask(engine::GameObject* obj, const std::string& taskName);

  // Puts the sprite at imagePath + localizeExt + imagePathExt (".png" when empty) on the
  // object's image: loaded at once, or over frames when isAsyncLoad. A sprite that is not there
  // is downloaded on demand and put on then; when that fails, the path without localizeExt is
  // tried, and without it the warning "Image Not Found [imagePath]" ends the attempt. Nothing
  // for a null object, an empty path or an object without an image.
  static void SetImage(engine::GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
                       const std::string& localizeExt, bool isAsyncLoad);
  // Starts the on-demand download of an asset for the object. Without an object, or when
  // on-demand resources are not set up, the callback (when given) hears FAILED at once and the
  // result is false.
  static bool StartDownloadAsyncRes(engine::GameObject* obj, const std::string& assetName,
                                    const GameSingleAsyncRes::DownloadStateCallback& callback);
};

}  // namespace qv
