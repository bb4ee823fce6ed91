/*
 * Answers what size a rectangle wants by asking the layout elements on its object. The width and
 * height getters pass a member pointer to Property, which runs the same selection in Best that
 * GetLayoutProperty offers for a caller's own function. The per-axis getters only choose between
 * width and height. Nothing is cached, so each call walks the component list again.
 */
#include "engine/ui/layout/layout_utility.h"

#include <algorithm>
#include <limits>

#include "engine/core/component_cast.h"

namespace engine {

namespace {

bool Counts(const Component& c) {
  const auto* b = ComponentCast<Behaviour>(&c);
  return b == nullptr || b->isActiveAndEnabled();
}

using Getter = float (ILayoutElement::*)() const;

// The winning value of `value(element)` among the enabled layout elements of the object.
template <class F>
float Best(const RectTransform* rect, F&& value, float defaultValue, const ILayoutElement** source) {
  // Cleared first, so a null source on return means that no element won.
  if (source != nullptr) *source = nullptr;
  // Without a rectangle the result is 0, whatever defaultValue is.
  if (rect == nullptr) return 0;
  float best = defaultValue;
  int bestPriority = std::numeric_limits<int>::min();
  for (const auto& c : rect->gameObject()->components()) {
    const auto* element = ComponentCast<ILayoutElement>(c.get());
    if (element == nullptr || c->destroyed() || !Counts(*c)) continue;
    const int priority = element->layoutPriority();
    // Skipped before the value is read, as a lower priority cannot win once a higher one has given
    // an opinion.
    if (priority < bestPriority) continue;
    const float v = value(*element);
    if (!(v >= 0)) continue;  // no opinion (negative or not a number)
    // A higher priority replaces the value even with a smaller one: 50 at priority 0, then 30 at
    // priority 1, gives 30. Had the second element reported -1, it would have been skipped above
    // and 50 would stand. At equal priority the larger value wins, and on a tie the first element
    // stays the source.
    if (priority > bestPriority || v > best) {
      best = v;
      bestPriority = priority;
      if (source != nullptr) *source = element;
    }
  }
  return best;
}

float Property(const RectTransform* rect, Getter getter, float defaultValue) {
  return Best(
      rect, [getter](const ILayoutElement& e) { return (e.*getter)(); }, defaultValue, nullptr);
}

}  // namespace

float LayoutUtility::GetLayoutProperty(const RectTransform* rect,
                                       const std::function<float(const ILayoutElement&)>& property, float defaultValue,
                                       const ILayoutElement** source) {
  return Best(rect, property, defaultValue, source);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  // No rectangle means nothing to arrange, so it counts as ignored.
  if (rect == nullptr) return true;
  for (const auto& c : rect->gameObject()->components()) {
    if (c->destroyed() || !Counts(*c)) continue;
    // One enabled ignorer that says yes is enough; others on the object cannot overrule it.
    if (const auto* ignorer = ComponentCast<ILayoutIgnorer>(c.get()); ignorer != nullptr && ignorer->ignoreLayout())
      return true;
  }
  return false;
}

float LayoutUtility::GetMinWidth(const RectTransform* rect) { return Property(rect, &ILayoutElement::minWidth, 0); }
float LayoutUtility::GetMinHeight(const RectTransform* rect) { return Property(rect, &ILayoutElement::minHeight, 0); }
float LayoutUtility::GetFlexibleWidth(const RectTransform* rect) {
  return Property(rect, &ILayoutElement::flexibleWidth, 0);
}
float LayoutUtility::GetFlexibleHeight(const RectTransform* rect) {
  return Property(rect, &ILayoutElement::flexibleHeight, 0);
}

float LayoutUtility::GetPreferredWidth(const RectTransform* rect) {
  // The two values may come from different elements, so they can conflict: a minimum of 80 with a
  // preferred width of 50 gives 80.
  return std::max(GetMinWidth(rect), Property(rect, &ILayoutElement::preferredWidth, 0));
}

float LayoutUtility::GetPreferredHeight(const RectTransform* rect) {
  return std::max(GetMinHeight(rect), Property(rect, &ILayoutElement::preferredHeight, 0));
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace engine
