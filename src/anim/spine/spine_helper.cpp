/*
 * Carries a skeleton load from a name to an asset in place, and relays the runtime's animation
 * notifications. A load tries the resource loader first, at once or over frames, and on a miss
 * goes through StartDownload, whose success leads back into the same kind of load, marked as
 * downloaded. pending_ holds the one load being waited for; a late result acts only if its id
 * matches, and TakePending empties the slot so that one result consumes it. _pendingActive carries
 * the object's active state from the first Hide to the next restore. SwitchTo and the other
 * virtual calls supply what differs between the forms.
 */
#include "anim/spine/spine_helper.h"

#include <fmt/format.h>

#include <exception>
#include <memory>

#include "engine/core/gameobject.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_download_state.h"
#include "resources/downloads/game_single_async_res.h"
#include "resources/game_res_loader.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
std::string AssetPath(const std::string& name) { return name + ".asset"; }
}  // namespace

// Lives as long as some holder keeps the download handler it rides in: when the download lets
// the handler go without having told it a final state (its component was destroyed, say), the
// helper hears that the download is lost.
class SpineHelper::DownloadWatch {
 public:
  DownloadWatch(SpineHelper& helper, uint32_t id) : helper_(&helper), id_(id) {}
  ~DownloadWatch() {
    if (SpineHelper* h = helper_.get()) h->OnDownloadLost(id_);
  }
  // The destructor reports the loss, so a copy going away would report it while the download still
  // runs.
  DownloadWatch(const DownloadWatch&) = delete;
  DownloadWatch& operator=(const DownloadWatch&) = delete;
  void Heard(int32_t state) const {
    if (SpineHelper* h = helper_.get()) h->OnDownloadState(id_, state);
  }

 private:
  engine::Ref<SpineHelper> helper_;
  uint32_t id_;
};

void SpineHelper::Report(const LoadDoneCallback& onDone, bool ok) {
  if (onDone) onDone(ok);
}

void SpineHelper::LogFailure(const std::string& message) const {
  QVDebug::LogError(fmt::format("Spine[{0}] Exception[{1}]", dataAssetName(), message), "QVDebug");
}

bool SpineHelper::SetSkeletonAsset(const std::string& assetName, LoadDoneCallback onDone, bool checkSameSpine) {
  return LoadNow(assetName, std::move(onDone), checkSameSpine, false);
}

bool SpineHelper::SetSkeletonAssetAsync(const std::string& assetName, LoadDoneCallback onDone, bool checkSameSpine) {
  return LoadOverFrames(assetName, std::move(onDone), checkSameSpine, false);
}

bool SpineHelper::LoadNow(const std::string& assetName, LoadDoneCallback onDone, bool checkSameSpine, bool downloaded) {
  const std::string name = ResolveName(assetName);
  if (name.empty()) {
    Report(onDone, false);
    return false;
  }
  // Tested before StopDownload, so asking for the skeleton already in place leaves a pending load
  // undisturbed.
  if (checkSameSpine && name == _curSpineName) {
    Report(onDone, true);
    return true;
  }
  StopDownload();
  auto* asset =
      dynamic_cast<engine::SkeletonDataAsset*>(GameResLoader::INSTANCE()->LoadRes(AssetPath(name), syncLoadType()));
  if (asset == nullptr) {
    if (downloaded) {
      // The fetched bundle does not hold the asset either: fetching again would only loop.
      LogFailure("the downloaded bundle holds no skeleton data " + AssetPath(name));
      Report(onDone, false);
      return false;
    }
    // The id 0 is only a filler: StartDownload gives the load its real one. The load takes onDone
    // along, so the false returned here means not in place yet, and the outcome comes through the
    // callback.
    StartDownload({0, name, std::move(onDone), checkSameSpine, false, false});
    return false;
  }
  RestoreActiveState();
  SwitchTo(*asset);
  _curSpineName = name;
  Report(onDone, true);
  return true;
}

bool SpineHelper::LoadOverFrames(const std::string& assetName, LoadDoneCallback onDone, bool checkSameSpine,
                                 bool downloaded) {
  const std::string name = ResolveName(assetName);
  if (name.empty()) {
    if (reportsUnnamedAsyncLoad()) Report(onDone, false);
    return false;
  }
  if (checkSameSpine && name == _curSpineName) {
    Report(onDone, true);
    return true;
  }
  Hide();
  StopDownload();
  const uint32_t id = next_load_id_++;
  // Stored before the loader is called, so that a callback arriving within that call already finds
  // its load.
  pending_ = PendingLoad{id, name, std::move(onDone), checkSameSpine, true, downloaded};
  const engine::Ref<SpineHelper> self(this);
  GameResLoader::INSTANCE()->LoadResAsync(AssetPath(name), engine::AssetType::Any(), [self, id](engine::Object* asset) {
    if (SpineHelper* h = self.get()) h->OnAsyncLoaded(id, asset);
  });
  return true;
}

// A result whose id is not the pending one belongs to a load that was superseded or abandoned,
// whose onDone has already been told false, and is dropped.
void SpineHelper::OnAsyncLoaded(uint32_t id, engine::Object* loaded) {
  std::optional<PendingLoad> load = TakePending(id);
  if (!load) return;
  auto* asset = dynamic_cast<engine::SkeletonDataAsset*>(loaded);
  if (asset == nullptr) {
    if (!load->downloaded) {
      StartDownload(std::move(*load));
      return;
    }
    RestoreActiveState();
    LogFailure("the downloaded bundle holds no skeleton data " + AssetPath(load->name));
    Report(load->onDone, false);
    return;
  }
  RestoreActiveState();
  // This runs from the loader's routine: a failing switch must end here, not in the loader.
  try {
    SwitchTo(*asset);
  } catch (const std::exception& e) {
    LogFailure(e.what());
    Report(load->onDone, false);
    return;
  }
  AfterAsyncSwitch();
  // Set before the report, so an onDone that asks for the same asset with checkSameSpine is
  // answered at once.
  _curSpineName = load->name;
  Report(load->onDone, true);
}

void SpineHelper::StartDownload(PendingLoad load) {
  // The download component joins while the object is still as it was: added to a hidden object
  // it would show it for a moment to set itself up.
  auto* downloader = gameObject()->GetOrAddComponent<GameSingleAsyncRes>();
  Hide();
  load.id = next_load_id_++;
  const uint32_t id = load.id;
  const std::string name = load.name;
  pending_ = std::move(load);
  auto watch = std::make_shared<DownloadWatch>(*this, id);
  GameSingleAsyncRes::DownloadStateCallback handler = [watch](int32_t state, float, int32_t) { watch->Heard(state); };
  // From here the handler and its copies alone keep the watch, so their release marks the download
  // as lost.
  watch.reset();
  if (!GameAsyncRes::IsAsyncEnable()) {
    // Takes the path of a real failure: OnDownloadState takes the load, restores the object and
    // reports false. The watch then dies with the handler but finds its load already taken, so no
    // second report follows.
    handler(static_cast<int32_t>(GameResDownloadState::FAILED), 0, 0);
    return;
  }
  downloader->Start(name, std::move(handler), 0);
}

void SpineHelper::StopDownload() {
  if (pending_) {
    // The load leaves pending_ before the report and before Stop, so a final state or a released
    // handler set off by Stop finds no load with this id, and onDone hears false once. The object
    // stays hidden with its saved state, which the load that took over restores.
    PendingLoad superseded = std::move(*pending_);
    pending_.reset();
    Report(superseded.onDone, false);
  }
  if (auto* downloader = gameObject()->GetComponent<GameSingleAsyncRes>()) downloader->Stop();
}

std::optional<SpineHelper::PendingLoad> SpineHelper::TakePending(uint32_t id) {
  if (!pending_ || pending_->id != id) return std::nullopt;
  // Moving from an optional leaves it engaged with a moved-from value, so the reset is needed to
  // make pending_ empty.
  std::optional<PendingLoad> taken = std::move(pending_);
  pending_.reset();
  return taken;
}

void SpineHelper::OnDownloadState(uint32_t id, int32_t state) {
  const auto s = static_cast<GameResDownloadState>(state);
  if (s == GameResDownloadState::WAITING || s == GameResDownloadState::DOWNLOADING) return;
  // Taken before the retry, otherwise the StopDownload inside it would report false to this same
  // onDone. The true passed as downloaded below turns a second miss into a failure instead of
  // another fetch.
  std::optional<PendingLoad> load = TakePending(id);
  if (!load) return;
  RestoreActiveState();
  if (s != GameResDownloadState::SUCCESS) {
    Report(load->onDone, false);
    return;
  }
  // This runs from the download's report: a failing switch must end here.
  try {
    if (load->async) {
      LoadOverFrames(load->name, std::move(load->onDone), load->checkSameSpine, true);
    } else {
      LoadNow(load->name, std::move(load->onDone), load->checkSameSpine, true);
    }
  } catch (const std::exception& e) {
    LogFailure(e.what());
  }
}

void SpineHelper::OnDownloadLost(uint32_t id) {
  std::optional<PendingLoad> load = TakePending(id);
  if (!load) return;
  QVDebug::LogWarning("Spine download of " + load->name + " went away without a result", "QVDebug");
  RestoreActiveState();
  Report(load->onDone, false);
}

void SpineHelper::Hide() {
  // Only the first Hide saves: for an active object it stores 1, and a second load before the
  // restore keeps that, where saving again would store 0 and the restore would leave the object
  // hidden.
  if (_pendingActive == -1) _pendingActive = gameObject()->activeSelf() ? 1 : 0;
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void SpineHelper::RestoreActiveState() {
  if (_pendingActive == -1) return;
  const bool active = _pendingActive == 1;
  // Cleared before SetActive, so code run by the activation may hide the object again and save a
  // fresh state.
  _pendingActive = -1;
  gameObject()->SetActive(active);
}

void SpineHelper::RegisterNotifications(engine::AnimationState& state) {
  const engine::Ref<SpineHelper> self(this);
  state.AddStartListener([self](engine::TrackEntry&) {
    if (SpineHelper* h = self.get()) h->_isPlaying = true;
  });
  state.AddCompleteListener([self](engine::TrackEntry&) {
    if (SpineHelper* h = self.get()) h->_isPlaying = false;
  });
  // The hooks as they are now: later changes to the lists apply from the next load.
  for (const SpineEvent& hook : aniCompleteEvents) {
    state.AddCompleteListener([hook](engine::TrackEntry& entry) {
      if (entry.animation().name == hook.eventName) hook.eventAction.Invoke();
    });
  }
  for (const SpineEvent& hook : aniPlayEvents) {
    state.AddEventListener([hook](engine::TrackEntry&, const engine::SkeletonEvent& e) {
      if (e.name == hook.eventName) hook.eventAction.Invoke();
    });
  }
  state.AddEventListener([self](engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (SpineHelper* h = self.get()) h->OnAniEvent(e.name);
  });
}

void SpineHelper::SetSpineScale(float fScale, bool isOrigin) {
  transform()->localScale = {fScale, fScale, 1};
  if (isOrigin) _originScale = fScale;
}

std::string SpineHelper::GetCurrentAnimation() {
  const engine::AnimationState* s = state();
  const engine::TrackEntry* entry = s != nullptr ? s->GetCurrentTrack() : nullptr;
  return entry != nullptr ? entry->animation().name : std::string();
}

void SpineHelper::OnActionEnd(const std::string& aniName) {
  if (onSpineActionEnd) onSpineActionEnd(aniName);
}

void SpineHelper::OnAniEvent(const std::string& aniEventName) {
  if (onSpineEvent) onSpineEvent(aniEventName);
}

void SpineHelper::SetSpineCacheColor(int index) {
  if (index >= 0 && static_cast<size_t>(index) < colorCachePool.size())
    SetSpineColor(colorCachePool[static_cast<size_t>(index)]);
}

void SpineHelper::OnDestroy() {
  // Whoever waits on a pending load hears that it will not come.
  if (pending_) {
    // As in StopDownload, the load is out of pending_ before onDone runs, so late results of this
    // load find nothing to finish.
    PendingLoad abandoned = std::move(*pending_);
    pending_.reset();
    Report(abandoned.onDone, false);
  }
  aniCompleteEvents.clear();
  aniPlayEvents.clear();
  onSpineActionEnd = nullptr;
  onSpineEvent = nullptr;
}

}  // namespace qv
