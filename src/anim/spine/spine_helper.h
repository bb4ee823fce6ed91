// One interface over the two forms of skeletal animation, for the scripts, the UI facade and a
// few widgets: loading a skeleton data asset by name (from the loaded bundles, else by
// downloading its on-demand bundle first), playing animations on two tracks (0 for the looping
// base animation, 1 for one-shot actions), pausing, time scale, scale, tint, grey, bone
// positions, and the runtime's notifications relayed to editor hooks and script callbacks.
// SpineRenderHelper is the world form, SpineUIHelper the UI form; each sits on the object of
// its runtime component.
//
// Loads. A name is the given one, or spineName when that is empty; its asset path is the name
// and ".asset". While an asset is fetched the object is hidden (its earlier active state is
// saved once across overlapping loads and restored once). Every load that is given onDone
// reports to it exactly once, except where noted: true when the asset is in place, false when
// it cannot be had - no name, a failed or stopped download, a bundle that arrived without the
// asset, a later load that took over, or the helper going away first. The world form's
// asynchronous load without a name returns false and reports nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_type.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_assets.h"
#include "services/queue/callback.h"
#include "services/queue/event_list.h"

namespace qv {

class SpineHelper : public engine::Behaviour {
 public:
  using LoadDoneCallback = Callback<void(bool)>;
  using NameCallback = Callback<void(const std::string&)>;

  // An editor hook: raised when an animation (complete hooks) or an animation event (play
  // hooks) of that name comes.
  struct SpineEvent {
    std::string eventName;
    EventList eventAction;
  };

  std::string spineName;          // loaded when a load names no asset, and at creation
  std::string startingAnimation;  // played at creation
  bool startingLoop = true;
  bool isSyncPlay = false;  // new track entries start in phase with the real-time clock
  std::vector<engine::Color> colorCachePool;
  std::vector<SpineEvent> aniCompleteEvents;
  std::vector<SpineEvent> aniPlayEvents;
  NameCallback onSpineActionEnd;  // called by OnActionEnd
  NameCallback onSpineEvent;      // every animation event, by its name

  // Set when a track entry starts, cleared when one completes (every loop).
  bool isPlaying() const { return _isPlaying; }

  // Loads the named asset at once from the loaded bundles, else hides the object and fetches
  // it (returning false; onDone hears the outcome). With checkSameSpine, the name already loaded
  // reports true at once and changes nothing.
  virtual bool SetSkeletonAsset(const std::string& assetName, LoadDoneCallback onDone = nullptr,
                                bool checkSameSpine = false);
  // Hides the object and loads the named asset over frames (fetching it when no loaded bundle
  // has it); true once the load is under way.
  virtual bool SetSkeletonAssetAsync(const std::string& assetName, LoadDoneCallback onDone = nullptr,
                                     bool checkSameSpine = false);
  // Clears track 0 and queues the one-shot on track 1 after what plays there.
  virtual void Play(const std::string& aniName) = 0;
  // Clears every track and plays the one-shot on track 1 now.
  virtual void PlayImmediately(const std::string& aniName) = 0;
  // Plays the animation looping on track 0.
  virtual void PlayLoop(const std::string& aniName) = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void SetTimeScale(float timeScale) = 0;
  // The object's local scale becomes (fScale, fScale, 1); with isOrigin also the factor of the
  // bone positions.
  virtual void SetSpineScale(float fScale, bool isOrigin);
  virtual void SetSpineGray(bool isGray) = 0;
  virtual void SetSpineColor(engine::Color color) = 0;
  // Where a bone is, in the object's units; (0, 0, 0) for a bone the skeleton lacks.
  virtual engine::Vector3 GetBonePos(const std::string& boneName) = 0;
  // The animation of the state's current track entry, or the empty text.
  virtual std::string GetCurrentAnimation();
  virtual void OnActionEnd(const std::string& aniName);
  virtual void OnAniEvent(const std::string& aniEventName);

  // SetSpineColor of the pool's colour at `index`; nothing for an index outside the pool.
  void SetSpineCacheColor(int index);

  void OnDestroy() override;

 protected:
  // What a form does for the loads.
  // The type the synchronous load asks the resource loader for.
  virtual const engine::AssetType& syncLoadType() const = 0;
  // Puts `asset` in place (the world or the UI switch) and registers the notifications.
  virtual void SwitchTo(engine::SkeletonDataAsset& asset) = 0;
  // Whether an asynchronous load without a name reports false to its onDone.
  virtual bool reportsUnnamedAsyncLoad() const = 0;
  // Runs after the asynchronous load has put its asset in place.
  virtual void AfterAsyncSwitch() {}
  // The animation state of the runtime component, or null while none is loaded.
  virtual engine::AnimationState* state() const = 0;
  // The name of the runtime component's data asset, for log lines.
  virtual std::string dataAssetName() const = 0;

  // Registers the notifications on the state made by a switch.
  void RegisterNotifications(engine::AnimationState& state);
  // Logs "Spine[{0}] Exception[{1}]" with the data asset's name.
  void LogFailure(const std::string& message) const;

  bool _isPlaying = false;
  float _timeScale = 1;     // saved by pause and resume
  float _originScale = 60;  // skeleton units to the object's units, for bone positions
  std::string _curSpineName;
  int _pendingActive = -1;  // -1 nothing saved, 0 was inactive, 1 was active

 private:
  // A load waiting for an asynchronous load or a download to finish.
  struct PendingLoad {
    uint32_t id = 0;
    std::string name;
    LoadDoneCallback onDone;
    bool checkSameSpine = false;
    bool async = false;
    bool downloaded = false;  // its download has succeeded: no second one
  };
  class DownloadWatch;

  bool LoadNow(const std::string& assetName, LoadDoneCallback onDone, bool checkSameSpine, bool downloaded);
  bool LoadOverFrames(const std::string& assetName, LoadDoneCallback onDone, bool checkSameSpine, bool downloaded);
  std::string ResolveName(const std::string& assetName) const { return assetName.empty() ? spineName : assetName; }
  // Saves the active state (unless one is saved) and hides the object.
  void Hide();
  void RestoreActiveState();
  // Fetches the bundle of the pending load's asset.
  void StartDownload(PendingLoad load);
  // Ends the pending load (if any) with false and stops its download.
  void StopDownload();
  void OnAsyncLoaded(uint32_t id, engine::Object* asset);
  void OnDownloadState(uint32_t id, int32_t state);
  void OnDownloadLost(uint32_t id);
  // The pending load of `id`, taken; none when another one is pending (or none is).
  std::optional<PendingLoad> TakePending(uint32_t id);
  static void Report(const LoadDoneCallback& onDone, bool ok);

  std::optional<PendingLoad> pending_;
  uint32_t next_load_id_ = 1;
};

}  // namespace qv
