/*
 * Each frame reads the scroll view taken at start and logs both axes, the vertical one flipped so
 * that it grows from the top down.
 */
#include "ui/lists/ui_list_progress_show.h"

#include <sstream>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace qv::QuorvanUI {

void UIListProgressShow::Update() {
  engine::ScrollRect* view = scrollRect.get();
  if (view == nullptr) return;
  // Numbers in the stream's default form.
  std::ostringstream line;
  line << "水平：" << view->horizontalNormalizedPosition() << "  -  竖直：" << 1 - view->verticalNormalizedPosition();
  engine::Debug::LogWarning(line.str());
}

}  // namespace qv::QuorvanUI
