// What a selectable's state transitions use: a colour per state for the colour tint, a sprite
// per state for the sprite swap, and an animation trigger name per state for the animation
// transition. Plain values; a selectable holds copies. Main thread only.
#pragma once

#include <string>

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{245 / 255.f, 245 / 255.f, 245 / 255.f, 1};
  Color pressedColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
  Color selectedColor{245 / 255.f, 245 / 255.f, 245 / 255.f, 1};
  Color disabledColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
  // The tint is the state's colour times this (1 to 5).
  float colorMultiplier = 1;
  // Seconds a change of tint fades over.
  float fadeDuration = 0.1f;

  static ColorBlock defaultColorBlock() { return {}; }
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// The sprites the sprite swap shows (none: the image's own sprite).
struct SpriteState {
  Ref<Sprite> highlightedSprite;
  Ref<Sprite> pressedSprite;
  Ref<Sprite> selectedSprite;
  Ref<Sprite> disabledSprite;
  friend bool operator==(const SpriteState&, const SpriteState&) = default;
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
  friend bool operator==(const AnimationTriggers&, const AnimationTriggers&) = default;
};

}  // namespace engine
