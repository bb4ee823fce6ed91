// Index switchers: components that switch one visual property of their object among values
// listed in the editor (a sprite, an image or text colour, a text font, a material), keeping the
// index shown and stepping to the next value cyclically. Designers wire their operations to the
// events of other components. An index outside the list, or a step over an empty list, is logged
// and changes nothing. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/images/image.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/fonts/font.h"
#include "ui/effects/ui_color_gradient.h"

namespace qv::QuorvanUI {

// The index bookkeeping of the switchers.
class UIIndexSwitcher : public engine::Behaviour {
 public:
  int currentIndex() const { return _currentIndex; }

 protected:
  // Whether `index` selects one of `count` values; logs as `who` otherwise.
  bool Selects(int index, size_t count, const char* who) const;
  // The index after the current one among `count` values.
  int Next(size_t count) const { return count == 0 ? 0 : (_currentIndex + 1) % static_cast<int>(count); }

  int _currentIndex = 0;
};

// Switches the sprite of the image on its object (or, without one, of its sprite renderer).
class UIImageSwitcher : public UIIndexSwitcher {
 public:
  void set_currentIndex(int index);
  void SetImageByIndex(int index) { set_currentIndex(index); }
  void AutoSwitchImage() { set_currentIndex(Next(_sprites.size())); }
  // Whether a sprite of the list has exactly that name.
  bool ContainsImage(const std::string& name) const;
  // Shows the first sprite of that name (without the native size); false (warned) when none has it.
  bool SetImageByName(const std::string& name);

  std::vector<engine::Ref<engine::Sprite>> _sprites;
  bool nativeSize = false;

 private:
  void Put(engine::Sprite* sprite, bool applyNativeSize);
};

// Switches the colour of a graphic on its object among the listed colours.
template <class G>
class UIGraphicColorSwitcher : public UIIndexSwitcher {
 public:
  void set_currentIndex(int index);
  void SetColorByIndex(int index) { set_currentIndex(index); }
  void AutoSwitchColor() { set_currentIndex(_colors.size() < 2 ? 0 : Next(_colors.size())); }

  std::vector<engine::Color> _colors = std::vector<engine::Color>(2, engine::Color{1, 1, 1, 1});

 protected:
  // The error logged when the object has no such graphic.
  virtual const char* missingTarget() const = 0;
};

// Switches the colour of the image on its object.
class UIImageColorSwitcher : public UIGraphicColorSwitcher<engine::Image> {
 protected:
  const char* missingTarget() const override { return "No Component Image find!"; }
};

// Switches the colour of the text on its object.
class UITextColorSwitcher : public UIGraphicColorSwitcher<engine::Text> {
 protected:
  const char* missingTarget() const override { return "No Component Text find!"; }
};

// Switches the font of the text on its object.
class UITextFontSwitcher : public UIIndexSwitcher {
 public:
  void set_currentIndex(int index);
  void SetFontByIndex(int index) { set_currentIndex(index); }
  void AutoSwitchFont() { set_currentIndex(Next(_fonts.size())); }

  std::vector<engine::Ref<engine::Font>> _fonts;

 private:
  engine::Ref<engine::Text> _text;
};

// Switches the four colours of the gradient on its object: each side whose list is longer than
// the index takes its entry (the others stay); colorsLeft's length decides the steps.
class UITextGradientSwitcher : public UIIndexSwitcher {
 public:
  void set_currentIndex(int index);
  void SetColorByIndex(int index) { set_currentIndex(index); }
  void AutoSwitchColor() { set_currentIndex(colorsLeft.size() < 2 ? 0 : Next(colorsLeft.size())); }

  std::vector<engine::Color> colorsLeft = std::vector<engine::Color>(2, engine::Color{1, 1, 1, 1});
  std::vector<engine::Color> colorsRight = std::vector<engine::Color>(2, engine::Color{1, 1, 1, 1});
  std::vector<engine::Color> colorsTop = std::vector<engine::Color>(2, engine::Color{1, 1, 1, 1});
  std::vector<engine::Color> colorsBottom = std::vector<engine::Color>(2, engine::Color{1, 1, 1, 1});

 private:
  engine::Ref<UIColorGradient> _gradient;
};

// Switches the material of the graphic on its object by name.
class UIMaterialSwitcher : public engine::Behaviour {
 public:
  // The first listed material of that name becomes the graphic's; none: nothing changes.
  void ToMaterial(const std::string& name);
  // Back to the graphic's default material.
  void ToNull();

  std::vector<engine::Ref<engine::Material>> _materials;
};

extern template class UIGraphicColorSwitcher<engine::Image>;
extern template class UIGraphicColorSwitcher<engine::Text>;

}  // namespace qv::QuorvanUI
