/*
 * Applies one listed value to a component on the same object. The indexed setters check the range
 * first, then store the index, then look for the target component, so a missing component is
 * logged but the index has already moved. Cyclic stepping continues from that stored index;
 * materials are chosen by name and keep no index.
 */
#include "ui/widgets/ui_switchers.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/world/renderer.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

// The sign is tested before the cast, as a negative index cast to size_t would become a huge
// value.
bool UIIndexSwitcher::Selects(int index, size_t count, const char* who) const {
  if (index >= 0 && static_cast<size_t>(index) < count) return true;
  QVDebug::LogError(std::string(who) + " index out of range: " + std::to_string(index) + " of " +
                    std::to_string(count) + " on " + gameObject()->name());
  return false;
}

// --- sprites --------------------------------------------------------------------------------

void UIImageSwitcher::set_currentIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _sprites.size()) {
    engine::Debug::LogError("ImageSwitcher index out of range:" + gameObject()->name());
    return;
  }
  _currentIndex = index;
  Put(_sprites[static_cast<size_t>(index)].get(), nativeSize);
}

// An image wins over a sprite renderer when the object has both; the native size applies to the
// image only.
void UIImageSwitcher::Put(engine::Sprite* sprite, bool applyNativeSize) {
  if (auto* image = GetComponent<engine::Image>()) {
    image->set_sprite(sprite);
    if (applyNativeSize) image->SetNativeSize();
  } else if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
    renderer->set_sprite(sprite);
  } else {
    QVDebug::LogError("No Component find!");
  }
}

bool UIImageSwitcher::ContainsImage(const std::string& name) const {
  for (const auto& sprite : _sprites)
    if (sprite && sprite->name() == name) return true;
  return false;
}

bool UIImageSwitcher::SetImageByName(const std::string& name) {
  for (size_t i = 0; i < _sprites.size(); ++i) {
    if (!_sprites[i] || _sprites[i]->name() != name) continue;
    // Storing the position lets cyclic stepping go on from here: a match at 1 in a list of three
    // is followed by 2.
    _currentIndex = static_cast<int>(i);
    Put(_sprites[i].get(), false);
    return true;
  }
  engine::Debug::LogWarning("cannot find image by name: " + name);
  return false;
}

// --- colours --------------------------------------------------------------------------------

template <class G>
void UIGraphicColorSwitcher<G>::set_currentIndex(int index) {
  if (!this->Selects(index, _colors.size(), "ColorSwitcher")) return;
  this->_currentIndex = index;
  G* graphic = this->template GetComponent<G>();
  if (graphic == nullptr) {
    QVDebug::LogError(missingTarget());
    return;
  }
  graphic->set_color(_colors[static_cast<size_t>(index)]);
}

// The setter's body is in this file, so these lines generate the code that the header's extern
// declarations refer to. Another graphic type needs its own line in both places.
template class UIGraphicColorSwitcher<engine::Image>;
template class UIGraphicColorSwitcher<engine::Text>;

// --- gradients ----------------------------------------------------------------------------

void UITextGradientSwitcher::set_currentIndex(int index) {
  // The lists may differ in length: with lengths 3, 1, 1 and 1, index 2 is accepted and sets the
  // left colour only.
  const size_t longest = std::max({colorsLeft.size(), colorsRight.size(), colorsTop.size(), colorsBottom.size()});
  if (!Selects(index, longest, "TextGradientSwitcher")) return;
  _currentIndex = index;
  if (!_gradient) _gradient = GetComponent<UIColorGradient>();
  if (!_gradient) {
    QVDebug::LogError("No Component UIColorGradient find!");
    return;
  }
  const auto i = static_cast<size_t>(index);
  if (i < colorsLeft.size()) _gradient->set_colorLeft(colorsLeft[i]), _gradient->Refresh();
  if (i < colorsRight.size()) _gradient->set_colorRight(colorsRight[i]), _gradient->Refresh();
  if (i < colorsTop.size()) _gradient->set_colorTop(colorsTop[i]), _gradient->Refresh();
  if (i < colorsBottom.size()) _gradient->set_colorBottom(colorsBottom[i]), _gradient->Refresh();
}

// --- fonts ----------------------------------------------------------------------------------

void UITextFontSwitcher::set_currentIndex(int index) {
  if (!Selects(index, _fonts.size(), "TextFontSwitcher")) return;
  _currentIndex = index;
  // Looked up on first use and kept; the search is repeated on later calls while no text is found.
  if (!_text) _text = GetComponent<engine::Text>();
  if (!_text) {
    QVDebug::LogError("No Text Componnet find!");
    return;
  }
  _text->set_font(_fonts[static_cast<size_t>(index)].get());
}

// --- materials ------------------------------------------------------------------------------

void UIMaterialSwitcher::ToMaterial(const std::string& name) {
  for (const auto& material : _materials) {
    // An empty slot is warned about and skipped, so a match further down is still found.
    if (!material) {
      engine::Debug::LogWarning("Material is null");
      continue;
    }
    if (material->name() != name) continue;
    if (auto* graphic = GetComponent<engine::Graphic>()) graphic->set_material(material.get());
    return;
  }
}

void UIMaterialSwitcher::ToNull() {
  if (auto* graphic = GetComponent<engine::Graphic>()) graphic->set_material(nullptr);
}

}  // namespace qv::QuorvanUI
