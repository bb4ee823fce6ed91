/*
 * Runs the drawers from a hook in the canvas update registry and turns their Label calls into
 * pooled Text objects. AddDrawer installs the hook with the first drawer and RemoveDrawer takes it
 * out with the last. RunPass resets the count of used labels, opens the pass, calls the drawers
 * and then deactivates the labels past that count. The state is shared through one GUILayer module
 * per engine.
 */
#include "engine/ui/text/gui/gui.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/component/text.h"

namespace engine {

namespace {

constexpr int kLabelSortingOrder = 32767;
constexpr int kDefaultLabelSize = 14;

struct GUILayer {
  explicit GUILayer(Engine&) {}
  std::vector<IGUIDrawer*> drawers;
  // Handle of the registered RunPass; 0 means not registered.
  int hook = 0;
  bool inPass = false;
  Ref<Canvas> canvas;
  std::vector<Ref<Text>> labels;
  size_t used = 0;
};

GUILayer& Layer() { return Engine::Current().Module<GUILayer>(); }

Canvas& LabelCanvas(GUILayer& layer) {
  if (!layer.canvas) {
    GameObject* go = Engine::Current().CreateGameObject("GUI");
    Engine::Current().DontDestroyOnLoad(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->set_sortingOrder(kLabelSortingOrder);
    layer.canvas = canvas;
    // The pooled labels were children of the canvas that is gone, so the pool starts over.
    layer.labels.clear();
  }
  return *layer.canvas;
}

Text& NextLabel(GUILayer& layer) {
  Canvas& canvas = LabelCanvas(layer);
  // Labels destroyed elsewhere leave null refs, which must go before the size is compared and an
  // entry is dereferenced.
  std::erase_if(layer.labels, [](const Ref<Text>& t) { return !t; });
  if (layer.used == layer.labels.size()) {
    GameObject* go = Engine::Current().CreateGameObject("Label", canvas.transform());
    auto* rt = go->AddComponent<RectTransform>();
    // Anchors and pivot at the top-left corner let Label place the rectangle by its own top-left
    // corner.
    rt->set_anchorMin({0, 1});
    rt->set_anchorMax({0, 1});
    rt->set_pivot({0, 1});
    auto* text = go->AddComponent<Text>();
    text->set_raycastTarget(false);
    layer.labels.emplace_back(text);
  }
  return *layer.labels[layer.used++];
}

void RunPass() {
  GUILayer& layer = Layer();
  layer.used = 0;
  layer.inPass = true;
  // A drawer may remove itself (or another) while drawing.
  const std::vector<IGUIDrawer*> drawers = layer.drawers;
  // A drawer added during the pass is not in the copy and waits for the next one.
  for (IGUIDrawer* d : drawers)
    if (std::find(layer.drawers.begin(), layer.drawers.end(), d) != layer.drawers.end()) d->OnGUI();
  layer.inPass = false;
  for (size_t i = 0; i < layer.labels.size(); ++i)
    if (Text* t = layer.labels[i].get(); t != nullptr && i >= layer.used) t->gameObject()->SetActive(false);
}

}  // namespace

void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
  GUILayer& layer = Layer();
  if (!layer.inPass) return;
  Text& label = NextLabel(layer);
  label.gameObject()->SetActive(true);
  RectTransform* rt = label.rectTransform();
  // GUI y grows down and the canvas's y grows up, so position (10, 20) becomes (10, -20).
  rt->set_anchoredPosition({position.x, -position.y});
  rt->set_sizeDelta({position.width, position.height});
  label.set_font(style.font);
  label.set_fontSize(style.fontSize > 0 ? style.fontSize : kDefaultLabelSize);
  label.set_fontStyle(style.fontStyle);
  label.set_alignment(style.alignment);
  label.set_horizontalOverflow(style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
  label.set_verticalOverflow(VerticalWrapMode::Overflow);
  label.set_color(style.normal.textColor);
  label.set_text(text);
}

void GUI::AddDrawer(IGUIDrawer* drawer) {
  GUILayer& layer = Layer();
  if (std::find(layer.drawers.begin(), layer.drawers.end(), drawer) == layer.drawers.end())
    layer.drawers.push_back(drawer);
  if (layer.hook == 0) layer.hook = CanvasUpdateRegistry::instance().AddBeforeLayout(&RunPass);
}

void GUI::RemoveDrawer(IGUIDrawer* drawer) {
  Engine* e = Engine::TryCurrent();
  // Without an engine there is no layer left to remove from.
  if (e == nullptr) return;
  GUILayer& layer = e->Module<GUILayer>();
  std::erase(layer.drawers, drawer);
  if (layer.drawers.empty() && layer.hook != 0) {
    CanvasUpdateRegistry::instance().Remove(layer.hook);
    layer.hook = 0;
    RunPass();  // hides the labels left over
  }
}

}  // namespace engine
