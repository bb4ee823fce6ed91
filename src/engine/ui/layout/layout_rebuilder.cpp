/*
 * Turns marks on rectangles into queued rebuilds of layout roots and carries them out. A mark
 * climbs through parents with enabled layout groups to the topmost one; the pool gives that root a
 * rebuilder and registers it with the canvas update registry. Rebuild then makes four passes over
 * the tree, and LayoutComplete hands the rebuilder back to the pool. The pool also records the
 * roots under way, so that marks raised by layout itself are dropped or put off.
 */
#include "engine/ui/layout/layout_rebuilder.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/engine.h"
#include "engine/ui/layout/layout_interfaces.h"

namespace engine {

namespace {

// A component that is not a Behaviour has no enabled state, so it counts unless destroyed.
bool Enabled(const Component& c) {
  const auto* b = ComponentCast<Behaviour>(&c);
  return !c.destroyed() && (b == nullptr || b->isActiveAndEnabled());
}

template <class I>
bool HasEnabled(const Transform& t) {
  for (const auto& c : t.gameObject()->components())
    if (ComponentCast<I>(c.get()) != nullptr && Enabled(*c)) return true;
  return false;
}

// Calls f(I&) for every enabled I among the components of `t` (no copies: layout runs often).
template <class I, class F>
void ForEnabled(const Transform& t, F&& f) {
  const auto& list = t.gameObject()->components();
  // Goes by index and reads the size again at each step, as a layout call that changes the
  // component list would invalidate iterators.
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* item = ComponentCast<I>(list[i].get()); item != nullptr && Enabled(*list[i])) f(*item);
}

void CalculateInputs(RectTransform& rect, bool horizontal) {
  if (!rect.gameObject()->activeInHierarchy()) return;
  // Children first: a group's sizes come from its children's. Only groups look at children.
  if (HasEnabled<ILayoutGroup>(rect)) {
    for (size_t i = 0; i < rect.children().size(); ++i)
      if (auto* child = ComponentCast<RectTransform>(rect.children()[i])) CalculateInputs(*child, horizontal);
  }
  ForEnabled<ILayoutElement>(rect, [horizontal](ILayoutElement& e) {
    horizontal ? e.CalculateLayoutInputHorizontal() : e.CalculateLayoutInputVertical();
  });
}

void Control(RectTransform& rect, bool horizontal) {
  // The descent ends at a rectangle without a controller. Groups below it are roots of their own,
  // because the climb in MarkLayoutForRebuild stops there too.
  if (!rect.gameObject()->activeInHierarchy() || !HasEnabled<ILayoutController>(rect)) return;
  auto apply = [horizontal](ILayoutController& c) { horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical(); };
  // A rectangle sizes itself before it arranges its children.
  ForEnabled<ILayoutSelfController>(rect, apply);
  // Self-controllers are ILayoutControllers as well, so they are left out here or they would run
  // twice.
  ForEnabled<ILayoutController>(rect, [&apply](ILayoutController& c) {
    if (dynamic_cast<ILayoutSelfController*>(&c) == nullptr) apply(c);
  });
  for (size_t i = 0; i < rect.children().size(); ++i)
    if (auto* child = ComponentCast<RectTransform>(rect.children()[i])) Control(*child, horizontal);
}

void LayOut(RectTransform& root) {
  CalculateInputs(root, true);
  Control(root, true);
  // Vertical inputs wait until horizontal control has set the widths, since a height may depend on
  // them.
  CalculateInputs(root, false);
  Control(root, false);
}

}  // namespace

// The rebuilders of one engine: one per queued root, recycled once laid out.
class LayoutRebuilderPool {
 public:
  explicit LayoutRebuilderPool(Engine&) : registry_(CanvasUpdateRegistry::instance()) {
    flush_ = registry_.AddAfterLayout([this] { QueueDeferred(); });
  }
  // The callback captures this pool, so it must not outlive it.
  ~LayoutRebuilderPool() { registry_.Remove(flush_); }

  void Mark(RectTransform& root) {
    // The entry stays until Finished, so marking a root again during its own rebuild also ends
    // here.
    if (queued_.count(&root) != 0) return;
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
      for (const Ref<RectTransform>& r : rebuilding_)
        if (r && root.IsChildOf(r.get())) return;  // the rebuild under way covers it
      deferred_.emplace_back(&root);
      return;
    }
    LayoutRebuilder* rebuilder = Take(root);
    // A rebuilder that the registry refuses is given back at once; its entry in queued_ would
    // otherwise block later marks of this root.
    if (!CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(rebuilder)) Give(rebuilder);
  }

  void Started(RectTransform& root) { rebuilding_.emplace_back(&root); }

  void Finished(LayoutRebuilder* rebuilder) {
    rebuilding_.clear();
    Give(rebuilder);
  }

 private:
  LayoutRebuilder* Take(RectTransform& root) {
    std::unique_ptr<LayoutRebuilder> r;
    if (!free_.empty()) {
      r = std::move(free_.back());
      free_.pop_back();
    } else {
      r = std::make_unique<LayoutRebuilder>();
    }
    r->root_ = &root;
    // The map entry must still be found after the rectangle is destroyed and root_ reads null. The
    // key is only looked up, never dereferenced.
    r->key_ = &root;
    LayoutRebuilder* raw = r.get();
    queued_.emplace(&root, std::move(r));
    return raw;
  }

  void Give(LayoutRebuilder* rebuilder) {
    auto it = queued_.find(rebuilder->key_);
    // A rebuilder already given back has a null key and finds no entry, so a second call does
    // nothing.
    if (it == queued_.end() || it->second.get() != rebuilder) return;
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(rebuilder);
    rebuilder->root_.reset();
    rebuilder->key_ = nullptr;
    // The map owns the rebuilder, so it is moved out before the entry is erased; erasing first
    // would delete it.
    free_.push_back(std::move(it->second));
    queued_.erase(it);
  }

  // Marks that came in during a layout pass outside the roots being rebuilt: next frame's.
  void QueueDeferred() {
    // Mark may add to deferred_ again, so the loop works on a list of its own. Roots destroyed in
    // the meantime read as null and drop out.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (const Ref<RectTransform>& r : pending)
      if (RectTransform* root = r.get()) Mark(*root);
  }

  CanvasUpdateRegistry& registry_;
  int flush_;
  std::unordered_map<const RectTransform*, std::unique_ptr<LayoutRebuilder>> queued_;
  std::vector<std::unique_ptr<LayoutRebuilder>> free_;
  std::vector<Ref<RectTransform>> rebuilding_;
  std::vector<Ref<RectTransform>> deferred_;
};

namespace {
LayoutRebuilderPool& Pool() { return Engine::Current().Module<LayoutRebuilderPool>(); }
}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (rect == nullptr || rect->destroyed()) return;
  RectTransform* root = rect;
  for (auto* parent = ComponentCast<RectTransform>(rect->parent());
       parent != nullptr && HasEnabled<ILayoutGroup>(*parent);
       parent = ComponentCast<RectTransform>(parent->parent())) {
    root = parent;
  }
  // No group above and no controller here means there is nothing to lay out. A plain child of a
  // group does not end here, as its root is the group.
  if (root == rect && !HasEnabled<ILayoutController>(*rect)) return;
  Pool().Mark(*root);
}

// Bypasses the pool: a rebuild already queued for this rectangle stays queued and still runs
// later.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (rect != nullptr && !rect->destroyed()) LayOut(*rect);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing) {
  RectTransform* rect = root_.get();
  if (executing != CanvasUpdate::Layout || rect == nullptr) return;
  // Recorded before the layout starts, so that marks raised by the passes are recognised as
  // covered by this root.
  Pool().Started(*rect);
  LayOut(*rect);
}

void LayoutRebuilder::LayoutComplete() { Pool().Finished(this); }

}  // namespace engine
