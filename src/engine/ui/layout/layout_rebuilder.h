// Rebuilds the layout of one layout root: the topmost rectangle of a chain of layout groups.
// MarkLayoutForRebuild finds the root above a rectangle and queues it with the canvas update
// registry (once, however often it is marked); ForceRebuildLayoutImmediate lays a rectangle
// out at once. A rebuild runs, per axis (horizontal, then vertical), the layout inputs from
// the leaves up and then the controllers from the root down, self-controllers (fitters) before
// groups. While layouts are being rebuilt, a mark inside a root being rebuilt is covered by
// that rebuild and dropped; a mark elsewhere waits for the next frame. One set per engine.
// Main thread only.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

class LayoutRebuilder final : public ICanvasElement {
 public:
  static void MarkLayoutForRebuild(RectTransform* rect);
  static void ForceRebuildLayoutImmediate(RectTransform* rect);

  void Rebuild(CanvasUpdate executing) override;
  Transform* transform() const override { return root_.get(); }
  void LayoutComplete() override;
  bool IsDestroyed() const override { return !root_; }

  // The root this rebuilder lays out.
  RectTransform* root() const { return root_.get(); }

 private:
  friend class LayoutRebuilderPool;
  Ref<RectTransform> root_;
  const RectTransform* key_ = nullptr;  // the root it was queued for, also once destroyed
};

}  // namespace engine
