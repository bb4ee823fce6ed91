/*
 * Draws a skeleton as a UI graphic, from loading its data to handing mesh and materials to the
 * canvas renderer. Initialize builds skeleton and state together from the data asset; Update then
 * advances, poses and marks the vertices dirty. UpdateGeometry builds the mesh from the pose and
 * calls UpdateMaterial itself when the order of pages drawn has changed, since materials are
 * assigned per sub-mesh. Listeners can clear or rebuild the graphic in the middle of a call, so
 * the code checks its pointers again after running them.
 */
#include "engine/skeleton/skeleton_graphic.h"

#include <exception>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// "UI/Default-Advanced", shared by the skeleton graphics without a material of their own.
struct AdvancedMaterial {
  explicit AdvancedMaterial(Engine&) : material("SkeletonGraphicDefault", "UI/Default-Advanced") {}
  Material material;
};

void SetKeyword(Material& m, const char* keyword, bool on) {
  if (on) {
    m.EnableKeyword(keyword);
  } else {
    m.DisableKeyword(keyword);
  }
}

}  // namespace

SkeletonGraphic::~SkeletonGraphic() = default;

Material* SkeletonGraphic::defaultMaterial() const { return &Engine::Current().Module<AdvancedMaterial>().material; }

Texture* SkeletonGraphic::mainTexture() const {
  return page_textures_.empty() ? nullptr : page_textures_.front().get();
}

Material* SkeletonGraphic::pageMaterial(int page) const {
  return page >= 0 && static_cast<size_t>(page) < materials_.size() ? materials_[static_cast<size_t>(page)].get()
                                                                    : nullptr;
}

void SkeletonGraphic::Awake() {
  MaskableGraphic::Awake();
  // A graphic already initialised by hand before waking keeps its skeleton and playing state.
  if (!data_asset_ || IsValid()) return;
  try {
    Initialize(false);
  } catch (const std::exception& e) {
    Debug::LogError("Skeleton graphic \"" + gameObject()->name() + "\": " + e.what());
  }
}

// Leaves `materials_` and `drawn_pages_` alone: the next UpdateGeometry finds the graphic invalid,
// sees that pages were drawn before, and has UpdateMaterial set the material count to zero.
void SkeletonGraphic::Clear() {
  skeleton_.reset();
  state_.reset();
  page_textures_.clear();
  mesh_.Clear();
  SetVerticesDirty();
  SetMaterialDirty();
}

void SkeletonGraphic::Initialize(bool overwrite) {
  if (IsValid() && !overwrite) return;
  // Clearing comes before the asset is looked at, so a missing asset or a failed load leaves an
  // empty graphic and not the old skeleton.
  Clear();
  SkeletonDataAsset* asset = data_asset_.get();
  if (asset == nullptr) return;
  std::string error;
  std::shared_ptr<const SkeletonData> data = asset->GetSkeletonData(&error);
  if (!data) throw std::runtime_error(error);
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_shared<AnimationState>(data, asset->defaultMix());
  for (size_t p = 0; p < data->pages.size(); ++p) {
    const Material* page = asset->PageMaterial(static_cast<int>(p));
    // A missing page material still adds an empty entry, which keeps the list indexed by the
    // data's page number.
    page_textures_.emplace_back(page != nullptr ? page->mainTexture() : nullptr);
  }
  _alphaTexture.reset();
  if (AtlasAsset* atlas = asset->atlasAssets().empty() ? nullptr : asset->atlasAssets().front().get()) {
    // Called for its side effect: the atlas's material list is empty until GetAtlas has made it.
    atlas->GetAtlas();
    const Material* first = atlas->materials().empty() ? nullptr : atlas->materials().front().get();
    if (first != nullptr && first->IsKeywordEnabled("ALPHA_FLAG")) _alphaTexture = first->GetTexture("_AlphaTex");
  }
  // The failure is held back so that the pose, the dirty marks and the listeners still get their
  // turn; it is thrown again at the very end.
  std::exception_ptr startFailure;
  try {
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  } catch (const std::invalid_argument&) {
    startFailure = std::current_exception();
  }
  if (state_ != nullptr && skeleton_ != nullptr) state_->Apply(*skeleton_);
  if (skeleton_ != nullptr) skeleton_->UpdateWorldTransform();
  SetVerticesDirty();
  SetMaterialDirty();
  // Iterates over a copy, because a listener may add or remove listeners. One removed during the
  // loop is still called this time.
  const auto listeners = rebuild_listeners_;
  for (const auto& [id, listener] : listeners) listener(*this);
  if (startFailure) std::rethrow_exception(startFailure);
}

int SkeletonGraphic::AddRebuildListener(std::function<void(SkeletonGraphic&)> listener) {
  rebuild_listeners_.emplace_back(next_listener_id_, std::move(listener));
  return next_listener_id_++;
}

void SkeletonGraphic::RemoveRebuildListener(int id) {
  std::erase_if(rebuild_listeners_, [id](const auto& l) { return l.first == id; });
}

void SkeletonGraphic::Update() {
  if (!IsValid()) return;
  // This extra reference keeps the state alive through its own Update should a listener clear the
  // graphic.
  const std::shared_ptr<AnimationState> state = state_;
  state->Update(static_cast<float>(gameObject()->engine().deltaTime()) * timeScale);
  // A listener may have cleared or rebuilt the graphic.
  Skeleton* posed = skeleton_.get();
  if (state_ != state || posed == nullptr) return;
  // Apply blends over current values, so without this reset each frame would build on the last
  // one's pose.
  posed->SetToSetupPose();
  state->Apply(*posed);
  if (skeleton_.get() != posed) return;
  posed->UpdateWorldTransform();
  SetVerticesDirty();
}

void SkeletonGraphic::UpdateGeometry() {
  if (IsValid()) {
    builder_.Build(*skeleton_, mesh_, color());
  } else {
    mesh_.Clear();
  }
  canvasRenderer()->SetMesh(&mesh_);
  const std::vector<int> none;
  // An attachment switch can change the page runs, say from 0, 1, 0 to 0, 1; the materials must
  // then be assigned anew to match the sub-meshes.
  if ((IsValid() ? builder_.subMeshPages() : none) != drawn_pages_) UpdateMaterial();
}

void SkeletonGraphic::UpdateMaterial() {
  CanvasRenderer* cr = canvasRenderer();
  if (!IsValid()) {
    drawn_pages_.clear();
    cr->set_materialCount(0);
    return;
  }
  Material* base = materialForRendering();
  const size_t pageCount = page_textures_.size();
  materials_.resize(pageCount);
  for (size_t p = 0; p < pageCount; ++p) {
    std::unique_ptr<Material>& own = materials_[p];
    // Existing materials are refreshed in place, so a page's material keeps its address while the
    // page count stays the same.
    if (!own) {
      own = std::make_unique<Material>(*base);
    } else {
      own->set_shader(base->shader());
      own->CopyPropertiesFromMaterial(*base);
    }
    own->set_mainTexture(page_textures_[p].get());
    SetKeyword(*own, "UI_GREY", isGray);
    SetKeyword(*own, "UI_GLOW", isHighLight);
    SetKeyword(*own, "ALPHA_FLAG", _alphaTexture.get() != nullptr);
    own->SetTexture("_AlphaTex", _alphaTexture.get());
  }
  drawn_pages_ = builder_.subMeshPages();
  cr->set_materialCount(static_cast<int>(drawn_pages_.size()));
  // Sub-meshes on the same page share a material: runs 0, 1, 0 fill three slots from two
  // materials.
  for (size_t i = 0; i < drawn_pages_.size(); ++i) cr->SetMaterial(pageMaterial(drawn_pages_[i]), static_cast<int>(i));
  // Each page's texture is already in its own material, so no single texture is given to the
  // renderer.
  cr->SetTexture(nullptr);
}

void SkeletonGraphic::OnDestroy() {
  MaskableGraphic::OnDestroy();
  rebuild_listeners_.clear();
  skeleton_.reset();
  state_.reset();
  materials_.clear();
}

}  // namespace engine
