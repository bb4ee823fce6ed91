// The once-a-frame rebuild of the canvas UI. Elements whose layout or mesh went out of date
// register here (an O(1) mark; marking twice keeps one entry); after the frame's LateUpdate the
// registry lays out every registered layout element, parents before children, in the phases
// Prelayout, Layout and PostLayout, runs the clipping pass, then rebuilds every registered graphic
// in the phases PreRender and LatePreRender. A frame with nothing registered costs nothing per
// element. Registering for layout while layouts are being rebuilt (or for graphics while
// graphics are) is refused and logged, which keeps elements that depend on each other from
// rebuilding each other forever. One registry per engine. Main thread only.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Engine;
class Transform;

enum class CanvasUpdate {
  Prelayout = 0,
  Layout = 1,
  PostLayout = 2,
  PreRender = 3,
  LatePreRender = 4,
  MaxUpdateValue = 5
};

// Something the registry rebuilds. An element must unregister before it goes away.
class ICanvasElement {
 public:
  virtual void Rebuild(CanvasUpdate executing) = 0;
  // The transform the element lays out or draws (its depth orders layout rebuilds).
  virtual Transform* transform() const = 0;
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}
  virtual bool IsDestroyed() const = 0;

 protected:
  ~ICanvasElement() = default;

 private:
  friend class CanvasUpdateRegistry;
  int layout_slot_ = -1;
  int graphic_slot_ = -1;
};

class CanvasUpdateRegistry {
 public:
  explicit CanvasUpdateRegistry(Engine& engine);
  ~CanvasUpdateRegistry();
  CanvasUpdateRegistry(const CanvasUpdateRegistry&) = delete;
  CanvasUpdateRegistry& operator=(const CanvasUpdateRegistry&) = delete;

  // The registry of the current engine.
  static CanvasUpdateRegistry& instance();

  // Queue an element for the next rebuild. False when it is queued already or (logged) when the
  // queue is being rebuilt.
  static bool RegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
  static bool RegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
  // The same without the log line: false when it could not be queued.
  static bool TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element);
  static bool TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element);
  // Takes the element out of both queues.
  static void UnRegisterCanvasElementForRebuild(ICanvasElement* element);
  static bool IsRebuildingLayout();
  static bool IsRebuildingGraphics();

  // Runs the rebuild now (the engine runs it once a frame; Canvas::ForceUpdateCanvases too).
  void PerformUpdate();

  // Work run once a frame before the layout rebuild (canvases sizing themselves to the screen)
  // and between layout and graphics (the clipping pass, deferred layout marks). Returns an id
  // for removal.
  int AddBeforeLayout(std::function<void()> work);
  int AddAfterLayout(std::function<void()> work);
  void Remove(int id);

 private:
  struct Queue {
    std::vector<ICanvasElement*> items;
    int holes = 0;
  };
  bool Register(Queue& queue, int ICanvasElement::*slot, ICanvasElement* element, bool rebuilding, bool log,
                const char* what);
  static void Unlink(Queue& queue, int ICanvasElement::*slot, ICanvasElement* element);
  void RunQueue(Queue& queue, int ICanvasElement::*slot, CanvasUpdate first, CanvasUpdate last, bool layout);

  Engine& engine_;
  int pre_render_id_;
  Queue layout_;
  Queue graphic_;
  bool rebuilding_layout_ = false;
  bool rebuilding_graphics_ = false;
  std::vector<std::pair<int, std::function<void()>>> before_layout_;
  std::vector<std::pair<int, std::function<void()>>> after_layout_;
  int next_id_ = 1;
};

}  // namespace engine
