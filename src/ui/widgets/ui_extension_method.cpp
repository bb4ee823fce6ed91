#include "ui/widgets/ui_extension_method.h"

#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

namespace {

UIColorGradient* GradientOf(engine::Graphic* graphic) {
  return graphic != nullptr ? graphic->gameObject()->GetOrAddComponent<UIColorGradient>() : nullptr;
}

}  // namespace

UIColorGradient* UIExtensionMethod::GetColorGradient(engine::Image* image) { return GradientOf(image); }
UIColorGradient* UIExtensionMethod::GetColorGradient(engine::Text* text) { return GradientOf(text); }

}  // namespace qv::QuorvanUI
