/*
 * Leads all four overloads to one template that works on the common base of images and texts, so
 * repeated calls return the same component while it stays on the object.
 */
#include "ui/widgets/ui_extension_method.h"

#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

namespace {

template <class T>
T* GetOrAddOn(engine::Graphic* graphic) {
  // The null test comes before the object is read.
  return graphic != nullptr ? graphic->gameObject()->GetOrAddComponent<T>() : nullptr;
}

}  // namespace

UIColorGradient* UIExtensionMethod::GetColorGradient(engine::Image* image) {
  return GetOrAddOn<UIColorGradient>(image);
}
UIColorGradient* UIExtensionMethod::GetColorGradient(engine::Text* text) { return GetOrAddOn<UIColorGradient>(text); }
UIDragEvent* UIExtensionMethod::GetDragTouch(engine::Image* image) { return GetOrAddOn<UIDragEvent>(image); }
UIDragEvent* UIExtensionMethod::GetDragTouch(engine::Text* text) { return GetOrAddOn<UIDragEvent>(text); }

}  // namespace qv::QuorvanUI
