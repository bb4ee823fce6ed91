/*
 * Initialize builds the skeleton and one material copy per data page, and for an animation then
 * the state that drives the pose. In each frame Update advances that state and poses the skeleton,
 * and LateUpdate turns the pose into mesh data. The two meet in the posed_ flag, which tells
 * LateUpdate that world transforms are already current. Every rebuild passes through ClearState
 * first, so skeleton, state and materials are replaced together.
 */
#include "engine/skeleton/skeleton_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/skeleton/atlas.h"
#include "engine/ui/world/mesh_renderer.h"

namespace engine {

SkeletonRenderer::~SkeletonRenderer() = default;

void SkeletonRenderer::Awake() {
  if (!mesh_) mesh_ = std::make_unique<Mesh>("Skeleton Mesh");
  gameObject()->GetOrAddComponent<MeshFilter>()->set_sharedMesh(mesh_.get());
  gameObject()->GetOrAddComponent<MeshRenderer>();
  // An Initialize made before Awake is kept as it is. Otherwise the virtual call below also sets
  // up the state of a SkeletonAnimation.
  if (!data_asset_ || valid()) return;
  try {
    Initialize(false);
  } catch (const std::exception& e) {
    Debug::LogError("Skeleton \"" + gameObject()->name() + "\": " + e.what());
  }
}

void SkeletonRenderer::ClearState() {
  skeleton_.reset();
  materials_.clear();
  drawn_.clear();
  if (mesh_) mesh_->Clear();
  if (auto* renderer = gameObject()->GetComponent<MeshRenderer>()) renderer->set_sharedMaterials({});
}

void SkeletonRenderer::Initialize(bool overwrite) {
  if (valid() && !overwrite) return;
  // Virtual: on a SkeletonAnimation this drops the animation state as well, so no state outlives
  // the skeleton it was made for.
  ClearState();
  SkeletonDataAsset* asset = data_asset_.get();
  if (asset == nullptr) return;
  std::string error;
  std::shared_ptr<const SkeletonData> data = asset->GetSkeletonData(&error);
  if (!data) throw std::runtime_error(error);
  skeleton_ = std::make_unique<Skeleton>(data);
  // Copies are pushed in page order, including a default one where the asset has no material, so a
  // page number from the mesh builder indexes materials_ directly.
  for (size_t page = 0; page < data->pages.size(); ++page) {
    const Material* source = asset->PageMaterial(static_cast<int>(page));
    auto copy =
        source ? std::make_unique<Material>(*source) : std::make_unique<Material>("Skeleton", Atlas::kDefaultShader);
    copy->SetFloat("_Grey", real_gray_scale_);
    materials_.push_back(std::move(copy));
  }
}

void SkeletonRenderer::SetSkeletonGrayScale(float scale) {
  // NaN has to be caught first: clamp would pass it through, and since NaN equals nothing, the
  // test below would never return early.
  scale = std::isnan(scale) ? 0.f : std::clamp(scale, 0.f, 1.f);
  if (scale == gray_scale_) return;
  gray_scale_ = scale;
  real_gray_scale_ = scale;
  for (const auto& m : materials_) m->SetFloat("_Grey", real_gray_scale_);
}

Material* SkeletonRenderer::materialInstance(int page) const {
  return page >= 0 && static_cast<size_t>(page) < materials_.size() ? materials_[static_cast<size_t>(page)].get()
                                                                    : nullptr;
}

void SkeletonRenderer::LateUpdate() {
  if (!valid() || !mesh_) return;
  if (!posed_) skeleton_->UpdateWorldTransform();
  // The mark lasts for one LateUpdate; a frame without a new pose from Update computes the world
  // transforms here again.
  posed_ = false;
  builder_.Build(*skeleton_, *mesh_);
  const std::vector<int>& pages = builder_.subMeshPages();
  // The renderer gets a new list only when the sequence of page runs or the copies behind it
  // change. Going from pages 0, 1 to 0, 1, 0 does so; a moving pose with the same runs does not.
  bool same = drawn_.size() == pages.size();
  for (size_t i = 0; same && i < pages.size(); ++i) same = drawn_[i].get() == materialInstance(pages[i]);
  if (same) return;
  drawn_.clear();
  for (int page : pages) drawn_.emplace_back(materialInstance(page));
  if (auto* renderer = gameObject()->GetComponent<MeshRenderer>()) renderer->set_sharedMaterials(drawn_);
}

void SkeletonRenderer::OnDestroy() {
  skeleton_.reset();
  materials_.clear();
  mesh_.reset();
}

void SkeletonAnimation::ClearState() {
  state_.reset();
  SkeletonRenderer::ClearState();
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (valid() && !overwrite) return;
  SkeletonRenderer::Initialize(overwrite);
  if (!valid()) return;
  state_ = std::make_shared<AnimationState>(skeleton()->sharedData(), skeletonDataAsset()->defaultMix());
  if (!AnimationName.empty()) state_->SetAnimation(0, AnimationName, loop);
}

void SkeletonAnimation::Update() {
  if (!valid() || !state_) return;
  // This second owner keeps the state alive through its own Update, even if a listener called from
  // there resets or replaces state_.
  const std::shared_ptr<AnimationState> state = state_;
  state->Update(static_cast<float>(gameObject()->engine().deltaTime()) * timeScale);
  // A listener may have rebuilt or cleared the renderer.
  Skeleton* posed = skeleton();
  if (state_ != state || posed == nullptr) return;
  // Starting from the setup pose keeps values of last frame from lingering where the current
  // animations set nothing.
  posed->SetToSetupPose();
  state->Apply(*posed);
  if (skeleton() != posed) return;
  posed->UpdateWorldTransform();
  MarkPosed();
}

}  // namespace engine
