/*
 * Drives a skeleton graphic in the UI: swaps its data asset, plays, pauses and tints it, and
 * answers questions about its bones and animations. The instance calls reach the graphic through
 * Animation() and do nothing, or return an empty result, without one. Asset changes meet in the
 * pointer overload of SetSkeletonAsset, which clears the old data, initialises the graphic and
 * registers for the notifications of its state. Loops play on track 0 and one-shots on track 1.
 * Pause, Resume and SetTimeScale share _isPaused and _timeScale.
 */
#include "anim/spine/spine_ui_helper.h"

#include "engine/core/gameobject.h"
#include "engine/skeleton/skeleton_resources.h"
#include "resources/game_res_loader.h"

namespace qv {

namespace {

// Shows the object again (when it was shown) however the switch ends.
class ActiveAgain {
 public:
  ActiveAgain(engine::GameObject& go, bool active) : go_(&go), active_(active) {}
  ~ActiveAgain() {
    if (active_ && go_) go_->SetActive(true);
  }
  ActiveAgain(const ActiveAgain&) = delete;
  ActiveAgain& operator=(const ActiveAgain&) = delete;

 private:
  engine::Ref<engine::GameObject> go_;
  bool active_;
};

// Null atlas slots are passed over; the atlases are cleared before the asset that lists them.
void Reset(engine::SkeletonDataAsset& asset) {
  for (const engine::Ref<engine::AtlasAsset>& atlas : asset.atlasAssets())
    if (atlas) atlas->Clear();
  asset.Clear();
}

}  // namespace

engine::SkeletonGraphic* SpineUIHelper::Animation() const {
  // A miss is not remembered: while the object has no graphic each call searches again, so one
  // added later is found.
  if (!_animation) _animation = gameObject()->GetComponent<engine::SkeletonGraphic>();
  return _animation.get();
}

engine::AnimationState* SpineUIHelper::state() const {
  const engine::SkeletonGraphic* g = Animation();
  return g != nullptr ? g->state() : nullptr;
}

std::string SpineUIHelper::dataAssetName() const {
  const engine::SkeletonGraphic* g = Animation();
  const engine::SkeletonDataAsset* asset = g != nullptr ? g->skeletonDataAsset() : nullptr;
  return asset != nullptr ? asset->name() : std::string();
}

void SpineUIHelper::SwitchTo(engine::SkeletonDataAsset& asset) { SetSkeletonAsset(&asset); }

// A null asset or a missing graphic returns false before anything is touched, so the current
// skeleton stays.
bool SpineUIHelper::SetSkeletonAsset(engine::SkeletonDataAsset* skeletonDataAsset) {
  engine::SkeletonGraphic* graphic = Animation();
  if (skeletonDataAsset == nullptr || graphic == nullptr) return false;
  // Set up the components of a hidden object first; it ends hidden again.
  const bool wasActive = gameObject()->activeSelf();
  if (!wasActive) gameObject()->SetActive(true);
  // A shown object goes hidden and then shown again; a hidden one goes shown and then hidden.
  // Either way the swap below starts on an inactive object.
  gameObject()->SetActive(false);
  {
    // The inner block ends this guard before the state is read, so a shown object is active again
    // when the notifications are registered. If Initialize throws, the guard still shows the
    // object on the way out.
    const ActiveAgain restore(*gameObject(), wasActive);
    // Clear resets the asset the graphic holds at that moment, so it must run before
    // set_skeletonDataAsset; afterwards it would drop the new asset's data instead.
    Clear();
    graphic->set_skeletonDataAsset(skeletonDataAsset);
    graphic->Initialize(true);
  }
  // Fetched only after Initialize, since a state taken earlier could belong to the old skeleton.
  if (engine::AnimationState* s = graphic->state()) {
    RegisterNotifications(*s);
    _timeScale = graphic->timeScale;
  }
  return true;
}

// Ends the loop on track 0, then queues the one-shot on track 1 behind whatever is there: two
// calls in a row play one after the other, where PlayImmediately drops the queue.
void SpineUIHelper::Play(const std::string& aniName) {
  if (engine::AnimationState* s = state()) {
    s->ClearTrack(0);
    s->AddAnimation(1, aniName, false, 0, isSyncPlay);
  }
}

void SpineUIHelper::PlayImmediately(const std::string& aniName) {
  if (engine::AnimationState* s = state()) {
    s->ClearTracks();
    s->SetAnimation(1, aniName, false, isSyncPlay);
  }
}

void SpineUIHelper::PlayLoop(const std::string& aniName) {
  // Replaces track 0 only, so a one-shot on track 1 carries on.
  if (engine::AnimationState* s = state()) s->SetAnimation(0, aniName, true, isSyncPlay);
}

void SpineUIHelper::Stop() {
  if (engine::AnimationState* s = state()) s->ClearTracks();
}

void SpineUIHelper::Pause() {
  engine::SkeletonGraphic* graphic = Animation();
  // With a scale of 1.5 the first Pause saves 1.5 and writes 0. Without the _isPaused test a
  // second one would save 0, and Resume would leave the graphic frozen.
  if (graphic == nullptr || _isPaused) return;
  _isPaused = true;
  _timeScale = graphic->timeScale;
  graphic->timeScale = 0;
}

void SpineUIHelper::Resume() {
  engine::SkeletonGraphic* graphic = Animation();
  if (graphic == nullptr || !_isPaused) return;
  _isPaused = false;
  graphic->timeScale = _timeScale;
}

void SpineUIHelper::SetTimeScale(float timeScale) {
  engine::SkeletonGraphic* graphic = Animation();
  if (graphic == nullptr) return;
  // Ending the pause here makes a later Resume do nothing, so it cannot override the new scale.
  _isPaused = false;
  graphic->timeScale = timeScale;
  _timeScale = timeScale;
}

void SpineUIHelper::SetSpineGray(bool isGray) {
  engine::SkeletonGraphic* graphic = Animation();
  // An unchanged flag returns early and spares the graphic a needless material update.
  if (graphic == nullptr || graphic->isGray == isGray) return;
  graphic->isGray = isGray;
  graphic->SetMaterialDirty();
}

void SpineUIHelper::SetSpineHighLight(bool isHighLight) {
  engine::SkeletonGraphic* graphic = Animation();
  if (graphic == nullptr || graphic->isHighLight == isHighLight) return;
  graphic->isHighLight = isHighLight;
  graphic->SetMaterialDirty();
}

void SpineUIHelper::SetSpineColor(engine::Color color) {
  if (engine::SkeletonGraphic* graphic = Animation()) graphic->set_color(color);
}

engine::Vector3 SpineUIHelper::GetBonePos(const std::string& boneName) {
  engine::SkeletonGraphic* graphic = Animation();
  engine::Skeleton* skeleton = graphic != nullptr ? graphic->skeleton() : nullptr;
  const engine::Bone* bone = skeleton != nullptr ? skeleton->FindBone(boneName) : nullptr;
  if (bone == nullptr) return {};
  // With worldX 2 and an origin scale of 0.5, x is 2 * 0.5 * 100 = 100.
  return {bone->worldX * _originScale * 100, bone->worldY * _originScale * 100, 0};
}

void SpineUIHelper::Clear() {
  engine::SkeletonGraphic* graphic = Animation();
  if (graphic == nullptr) return;
  if (engine::SkeletonDataAsset* asset = graphic->skeletonDataAsset()) Reset(*asset);
  graphic->Clear();
}

void SpineUIHelper::SetSpinePath(const std::string& assetName) {
  SetSkeletonAsset(assetName.empty() ? spineName : assetName);
}

void SpineUIHelper::SetSpineInteractable(bool interactable) {
  if (engine::SkeletonGraphic* graphic = Animation()) graphic->set_raycastTarget(interactable);
}

std::vector<std::string> SpineUIHelper::GetAllAnimations() {
  std::vector<std::string> names;
  engine::SkeletonGraphic* graphic = Animation();
  const engine::Skeleton* skeleton = graphic != nullptr ? graphic->skeleton() : nullptr;
  if (skeleton == nullptr) return names;
  for (const engine::Animation& a : skeleton->data().animations) names.push_back(a.name);
  return names;
}

bool SpineUIHelper::HasAnimation(const std::string& name) {
  engine::SkeletonGraphic* graphic = Animation();
  const engine::Skeleton* skeleton = graphic != nullptr ? graphic->skeleton() : nullptr;
  return skeleton != nullptr && skeleton->data().FindAnimation(name) != nullptr;
}

std::string SpineUIHelper::CheckSpine(const std::string& assetName,
                                      const std::optional<std::vector<std::string>>& checkAniNames) {
  auto* asset = dynamic_cast<engine::SkeletonDataAsset*>(
      GameResLoader::INSTANCE()->LoadRes(assetName + ".asset", engine::AssetType::Any()));
  // The cast also gives null for an object of another type, so a bundle entry of the wrong type
  // falls back to the built-in resources too.
  if (asset == nullptr) asset = engine::LoadBuiltInSkeletonData(assetName);
  if (asset == nullptr) return "Spine [" + assetName + "] Not Found";
  if (!checkAniNames || checkAniNames->empty()) return {};
  // Read only when there are names to check; if it comes back null, each of those names is
  // reported as missing.
  const std::shared_ptr<const engine::SkeletonData> data = asset->GetSkeletonData();
  std::string report;
  for (const std::string& name : *checkAniNames) {
    if (data != nullptr && data->FindAnimation(name) != nullptr) continue;
    // For an asset hero lacking Run and Jump, the report grows from "Spine hero Animation Run " to
    // "Spine hero Animation Run ,Jump ", and the return adds "Not Found".
    report += report.empty() ? "Spine " + assetName + " Animation " + name + " " : "," + name + " ";
  }
  return report.empty() ? report : report + "Not Found";
}

void SpineUIHelper::Awake() {
  if (engine::SkeletonGraphic* graphic = Animation(); graphic != nullptr && !startingAnimation.empty()) {
    // Set before the switch below, so that the values are in place when it initialises the
    // graphic. An empty startingAnimation leaves the graphic's own two settings alone.
    graphic->startingAnimation = startingAnimation;
    graphic->startingLoop = startingLoop;
  }
  if (!spineName.empty()) SetSkeletonAsset(spineName);
}

void SpineUIHelper::OnDestroy() {
  SpineHelper::OnDestroy();
  _animation.reset();
}

}  // namespace qv
