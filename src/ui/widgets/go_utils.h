// The script-facing UI facade: static helpers that act on a scene object's components. Every
// helper follows the same rules:
// - a null (or destroyed) first object makes it do nothing and return its neutral result
//   (nothing, null, false or the empty text);
// - components are looked up on the object itself, the first one of the type; "finds" below
//   means an absent component makes the helper do nothing, "adds" that it is added when absent;
// - a coordinate, angle, scale, cell size or tri-state of exactly -1 keeps the current value
//   (999999 for mask offsets and scales); a tri-state's 0 means off, any other value on.
// Main thread only.
#pragma once

#include <string>

#include "anim/spine/spine_helper.h"
#include "anim/spine/spine_render_helper.h"
#include "anim/tween.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"
#include "resources/downloads/game_multi_async_res.h"
#include "resources/downloads/game_single_async_res.h"
#include "services/queue/callback.h"
#include "services/queue/game_queue_task.h"
#include "ui/framework/custom_event_record.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/widgets/pointer_callbacks.h"
#include "ui/widgets/ui_multi_image_value_to.h"
#include "ui/widgets/ui_press_event.h"

namespace engine {
class TypeInfo;
}

namespace qv {

class GOUtils {
 public:
  using ObjectCallback = Callback<void(engine::GameObject*)>;
  using TextCallback = Callback<void(const std::string&)>;
  using IntCallback = Callback<void(int)>;
  using BoolCallback = Callback<void(bool)>;

  // --- objects ---
  // A new instance of the template at `prefabPath` (under `parent` when given), or null when the
  // path holds no template.
  static engine::GameObject* InitializePrefab(const std::string& prefabPath, engine::Transform* parent,
                                              bool worldPositionStays);
  // The same over frames; `callback` gets the instance, or null.
  static void InitializePrefabAsync(const std::string& prefabPath, engine::Transform* parent, bool worldPositionStays,
                                    const ObjectCallback& callback);
  // The descendant at `childName` ("a/b" paths too); null, and with logError the error line
  // "Child Not Found <name>", when there is none.
  static engine::GameObject* GetChild(engine::GameObject* parent, const std::string& childName, bool logError);
  // The first component of `type` on the child at `childName`.
  static engine::Component* GetChildComponent(engine::GameObject* parent, const std::string& childName,
                                              const engine::TypeInfo* type);
  // The first component of `type`, added when absent and forceAdd is set.
  static engine::Component* GetComponent(engine::GameObject* obj, const engine::TypeInfo* type, bool forceAdd);
  // Destroys the first component of `type` at the end of the frame.
  static void RemoveComponent(engine::GameObject* obj, const engine::TypeInfo* type);
  // Destroys the object at once, or at the end of the frame.
  static void Destroy(engine::GameObject* obj, bool isImmediately);
  // Detaches every direct child now and destroys it at the end of the frame.
  static void DestroyAllChildren(engine::GameObject* obj);
  static void SetAllChildActive(engine::GameObject* obj, bool isActive);
  // "ancestor/.../name" up to (not including) the first ancestor carrying a `type`, or the root.
  static std::string GetFullPath(engine::GameObject* obj, const engine::TypeInfo* type);
  // The `type` component found farthest up among the object and its ancestors.
  static engine::Component* GetTopComponentInParent(engine::GameObject* obj, const engine::TypeInfo* type);
  // Finds the pool container and makes it hold `count` instances of the template, named objName.
  static void RefreshPoolContainer(engine::GameObject* obj, const std::string& prefabName, int count,
                                   const std::string& objName);

  // --- transforms (-1 keeps a component) ---
  static void SetLocalPosition(engine::GameObject* obj, float x, float y, float z);
  static void SetPosition(engine::GameObject* obj, float x, float y, float z);
  static void SetLocalEulerAngles(engine::GameObject* obj, float x, float y, float z);
  static void SetLocalScale(engine::GameObject* obj, float x, float y, float z);
  // Re-parents, then sets the local position unless all three are -1, then renames unless the
  // name is empty.
  static void SetParent(engine::GameObject* obj, engine::GameObject* parent, bool worldPositionStays, float x, float y,
                        float z, const std::string& name);

  // --- texts ---
  // Finds the text; a text size fitter on the object takes the text instead (and resizes).
  static void SetText(engine::GameObject* obj, const std::string& text);
  // As above, then the text's colour.
  static void SetText(engine::GameObject* obj, const std::string& text, engine::Color color);
  static void SetSizeFitterText(engine::GameObject* obj, const std::string& text);
  static void SwitchTextColorToOld(engine::GameObject* obj);
  static void SwitchTextColorToNew(engine::GameObject* obj, engine::Color color);

  // --- images and effects ---
  // Puts the sprite at imagePath + localizeExt + imagePathExt (".png" when empty) on the
  // object's image: loaded at once, or over frames when isAsyncLoad. A sprite that is not there
  // is downloaded on demand and put on then (one retry: a download that still yields no sprite
  // ends in the warning); when that fails, the path without localizeExt is tried, and without it
  // the warning "Image Not Found [imagePath]" ends the attempt. A later call on the same image
  // wins over an earlier one still loading.
  static void SetImage(engine::GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
                       const std::string& localizeExt, bool isAsyncLoad);
  // The same for the object's sprite renderer.
  static void SetSprite(engine::GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
                        const std::string& localizeExt, bool isAsyncLoad);
  // Finds the mask image; 999999 keeps a value.
  static void SetMaskImage(engine::GameObject* obj, float offsetX, float offsetY, float scaleX, float scaleY);
  // Finds the multi-mask image; an index out of range does nothing.
  static void SetMultiMaskImage(engine::GameObject* obj, int index, float offsetX, float offsetY, float scaleX,
                                float scaleY);
  // Adds the effect group; both setters run, -1 passing the current value.
  static void SetEffectGroup(engine::GameObject* obj, int isGray, int isGlow);

  // --- layout ---
  // Lays out the vertical (or horizontal) group along its axis, adds the content size fitter,
  // sets its fit on that axis unless fitMode is -1 (0 unconstrained, 1 minimum, else preferred)
  // and applies it at once.
  static void LayoutContentSize(engine::GameObject* obj, bool isVertical, int fitMode);
  static void LayoutUIContentSize(engine::GameObject* obj);
  // type: 1 min width, 2 min height, 3 preferred width, 4 preferred height, 5 flexible width,
  // 6 flexible height; other types change nothing.
  static void LayoutElementSize(engine::GameObject* obj, int type, float size);
  static void SetGridLayoutGroupCellSize(engine::GameObject* obj, float x, float y);

  // --- input ---
  // Adds a click listener to the button; false without one.
  static bool AddClickEvent(engine::GameObject* obj, const Action& callback);
  // Removes that listener, or every run-time listener for none (editor listeners stay).
  static void RemoveClickEvent(engine::GameObject* obj, const Action& callback);
  // Every run-time click listener replaced by this one.
  static void SetObjectClickCallBack(engine::GameObject* obj, const Action& callback);
  static void SetInputFieldValueChangeListener(engine::GameObject* obj, const TextCallback& callback);
  static void SetDropDownValueChangeListener(engine::GameObject* obj, const IntCallback& callback);
  static void SetSelectable(engine::GameObject* obj, int isInteractable);
  // Adds the canvas group and sets interactable, blocks-raycasts, ignore-parent-groups.
  static void SetCanvasGroup(engine::GameObject* obj, int isInteractable, int isBlockRaycast, int isIgnoreParentGroup);
  static void AddDragEvent(engine::GameObject* obj, const PointerEventCallback& onBeginDrag,
                           const PointerEventCallback& onDrag, const PointerEventCallback& onEndDrag);
  // Adds the press detector; a time above 0 replaces the long-press time; the four callbacks
  // replace theirs (none clears).
  static void SetPressEvent(engine::GameObject* obj, float longPressTime, const Action& pressDown,
                            const Action& pressUp, const Action& longPressDown, const Action& longPressUp);
  static void SetPressMoveEvent(engine::GameObject* obj, bool isHorizontal, float minPressMoveDistance,
                                const UIPressEvent::PressMoveCallBack& pressMove, const Action& click);
  static void SetLongPressTriggerEvent(engine::GameObject* obj, float longPressTime, float longPressTriggerTime,
                                       const UIPressEvent::LongPressTriggerCallBack& callback);

  // --- UI assemblies ---
  static void LoadUIGroup(engine::GameObject* obj, const UIGroupLoader::LoadDone& callback);
  static void SetUIGroupActive(engine::GameObject* obj, bool isActive);
  // Finds the action selector and selects the way named actionName.
  static void SelectActionSelector(engine::GameObject* obj, const std::string& actionName);
  // Finds the UI event component and sets its custom-event hook.
  static void SetCustomEvent(engine::GameObject* obj, const CustomEventHook& hook);
  static void ResetCustomEvent(engine::GameObject* obj, const std::string& eventName);
  static void FireCustomEvent(engine::GameObject* obj, const std::string& eventName);

  // --- tweens ---
  // Finds the tween player's entry named tweenName (the first for an empty name); a duration
  // other than 0 replaces the entry's; plays it backwards or forwards.
  static void PlayTween(engine::GameObject* obj, const std::string& tweenName, bool isPlayInverse, float duration);
  static void StopTween(engine::GameObject* obj, const std::string& tweenName);
  static void SetTweenEvent(engine::GameObject* obj, const std::string& tweenName, const Action& onComplete,
                            const Action& onStart);
  // Moves the object in its own plane from (startX, startY) to (endX, endY), -1 taking the
  // current local coordinate; null without an object.
  static UAnimation::Tween* TweenMoveTo(engine::GameObject* obj, float startX, float startY, float endX, float endY,
                                        float duration, float delay, const std::string& easeName, bool removeAllTweens,
                                        const Action& onComplete);
  // Moves the object from objFrom to objEnd (a missing one is the object itself).
  static UAnimation::Tween* TweenMoveTo(engine::GameObject* obj, engine::GameObject* objFrom,
                                        engine::GameObject* objEnd, float duration, float delay,
                                        const std::string& easeName, bool removeAllTweens, const Action& onComplete);

  // --- skeletal animations and card flips ---
  // Sets the named skeleton ("0": the helper's own) when one is named, then plays aniName
  // (playMode 2 loop, 1 at once, else queued). onLoadDone hears exactly once: false when the
  // object, its helper or the asset is unavailable (also when the load is dropped), true once
  // the animation was started.
  static void PlaySpine(engine::GameObject* objSpine, const std::string& assetName, bool isAsync,
                        const std::string& aniName, int playMode, const SpineHelper::LoadDoneCallback& onLoadDone,
                        bool checkSameSpine);
  static void StopSpine(engine::GameObject* objSpine);
  // A given callback replaces its slot; none keeps the current one.
  static void SetSpineEvent(engine::GameObject* objSpine, const SpineHelper::NameCallback& onActionEnd,
                            const SpineHelper::NameCallback& onAniEvent);
  static void SetSpineScale(engine::GameObject* objSpine, float scale, bool isOrigin);
  // Adds the bone follower to objSrc and makes it follow boneName of spDst's skeleton (none when
  // spDst is missing).
  static void FollowRenderSpineBone(engine::GameObject* objSrc, SpineRenderHelper* spDst, const std::string& boneName,
                                    float posScale, bool followZPosition, bool followBoneRotation,
                                    bool followSkeletonFlip, bool followBoneScale);
  static void PlayRollOverAnimation(engine::GameObject* objRoll, bool isReverse, const Action& onComplete);
  static void RollToFront(engine::GameObject* objRoll, const Action& onComplete);
  static void RollToBack(engine::GameObject* objRoll, const Action& onComplete);
  // --- value animators (each adds its animator, except the layered bar, which needs its
  // editor-set images and is only found) ---
  static void TextValueTo(engine::GameObject* obj, float beginNum, float endNum, float duration,
                          const std::string& format, float deltaTime, const Action& endAction, bool isUpdateByDelta);
  static void ScrollBarValueTo(engine::GameObject* obj, float beginNum, float endNum, float duration,
                               const Action& endAction, bool isUpdateByDelta);
  static void ImageValueTo(engine::GameObject* obj, float beginNum, float endNum, float duration,
                           const Action& endAction, bool isUpdateByDelta);
  static void MultiImageValueTo(engine::GameObject* obj, float beginPercent, int beginValueIndex, float endPercent,
                                int endValueIndex, float duration, const Action& endAction, bool isUpdateByDelta);
  static void SetMultiImageSingleEndCallBack(engine::GameObject* obj,
                                             const QuorvanUI::UIMultiImageValueTo::SingleEndCallBack& callback);
  static void ResetMultiImageValueTo(engine::GameObject* obj);
  // Adds the running text; speed above 0, waits of 0 or more replace theirs; runs runTimes
  // times (once below 2).
  static void TextRun(engine::GameObject* obj, const std::string& content, int runTimes, float moveSpeed,
                      float preWaitTime, float endWaitTime, const Action& onRunComplete);

  // --- timers ---
  // Starts (or restarts with these values and actions) the named task of the object's timer,
  // adding the timer when missing. Times are seconds of real time; any action may be none.
  static void TimerRunTask(engine::GameObject* obj, const std::string& taskName, float delayTime, float repeatTime,
                           int repeatCount, const Action& taskAction, const Action& repeatAction,
                           const Action& completeAction);
  // Restarts an existing task from now.
  static void TimeStartTask(engine::GameObject* obj, const std::string& taskName);
  // Stops the named task of the object's timer, or every task for an empty name.
  static void TimerStopTask(engine::GameObject* obj, const std::string& taskName);
  static void TimerBegin(engine::GameObject* obj);
  static void TimerSetTaskEvent(engine::GameObject* obj, const std::string& taskName, const Action& taskEventCallBack,
                                const Action& repeatEventCallBack, const Action& completeEventCallBack);

  // --- task queues ---
  // Queues one task of the given steps (none left out) on the object's task queue, adding the
  // queue when missing. False for a null object or when the queue refuses the task.
  static bool ExecQueueTask(engine::GameObject* obj, GameQueueTask::TaskStep taskAction1,
                            GameQueueTask::TaskStep taskAction2, GameQueueTask::TaskStep taskAction3,
                            GameQueueTask::TaskStep taskAction4, int bindID);
  // Clears the object's task queue, when it has one.
  static void ClearQueueTask(engine::GameObject* obj);
  // 1 wait, 2 pulse, 3 cancel, 4 cancel all; other values nothing.
  static void SetQueueTaskState(engine::GameObject* obj, int state);
  static void BeginUITaskQueue(engine::GameObject* obj);
  static void SetUITaskQueueCompleteCallBack(engine::GameObject* obj, const Action& callback);
  static void SetUITaskCallBack(engine::GameObject* obj, const Action& callback);
  static void CancelUITask(engine::GameObject* obj);

  // --- on-demand downloads ---
  // Starts the on-demand download of an asset for the object. Without an object, or when
  // on-demand resources are not set up, the callback (when given) hears FAILED at once and the
  // result is false.
  static bool StartDownloadAsyncRes(engine::GameObject* obj, const std::string& assetName,
                                    const GameSingleAsyncRes::DownloadStateCallback& callback);
  static void StopDownloadAsyncRes(engine::GameObject* obj);
  static void SetDownloadAsyncResEvent(engine::GameObject* obj,
                                       const GameSingleAsyncRes::DownloadStateCallback& callback, bool isDetail);
  // False, without calling back, without an object or on-demand resources.
  static bool StartMultiDownloadAsyncRes(engine::GameObject* obj,
                                         const GameMultiAsyncRes::DownloadStateCallback& callback, bool isDetail);
  static void PauseMultiDownloadAsyncRes(engine::GameObject* obj, bool isPause);
  static void SetMultiDownloadAsyncResEvent(engine::GameObject* obj,
                                            const GameMultiAsyncRes::DownloadStateCallback& callback, bool isDetail);

  // --- video ---
  // Adds the media player and plays; given callbacks replace the player's, none keeps them.
  static void PlayVideo(engine::GameObject* obj, const std::string& videoName, bool isLoop, int sourceType,
                        const Action& onComplete, const Action& onPrepared);
};

}  // namespace qv
