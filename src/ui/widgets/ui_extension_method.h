// Get-or-add shortcuts on images and texts. Main thread only.
#pragma once

#include "engine/ui/images/image.h"
#include "engine/ui/text/component/text.h"
#include "ui/effects/ui_color_gradient.h"
#include "ui/widgets/ui_drag_event.h"

namespace qv::QuorvanUI {

struct UIExtensionMethod {
  // The UIColorGradient on the graphic's object, added when absent; null for a null graphic.
  static UIColorGradient* GetColorGradient(engine::Image* image);
  static UIColorGradient* GetColorGradient(engine::Text* text);
  // The UIDragEvent on the graphic's object, added when absent; null for a null graphic.
  static UIDragEvent* GetDragTouch(engine::Image* image);
  static UIDragEvent* GetDragTouch(engine::Text* text);
};

}  // namespace qv::QuorvanUI
