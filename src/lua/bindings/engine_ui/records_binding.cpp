// ColorBlock, SpriteState and AnimationTriggers: the values a selectable's transitions use,
// copied in and out of the host.
#include <optional>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/controls/transition_records.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

namespace {

using engine::AnimationTriggers;
using engine::ColorBlock;
using engine::Sprite;
using engine::SpriteState;

// Starts from the default block instead of an empty one. It serves both the constructor and the
// defaultColorBlock property, and returns by value, so changing the block a script received leaves
// later ones as they were.
ColorBlock NewColorBlock() { return ColorBlock::defaultColorBlock(); }
// The empty braces value-initialise the state, so a new one starts with its members' own defaults;
// the triggers below are made the same way.
SpriteState NewSpriteState() { return {}; }
AnimationTriggers NewTriggers() { return {}; }

// A sprite slot of the state, read and written as a sprite (nil: none).
template <engine::Ref<Sprite> SpriteState::*Slot>
Sprite* GetSprite(const SpriteState& s) {
  // Slot is a member pointer fixed at compile time, so one template covers the four sprite slots.
  // The result is a plain pointer taken from the Ref, and the state keeps its own reference.
  return (s.*Slot).get();
}
template <engine::Ref<Sprite> SpriteState::*Slot>
void SetSprite(SpriteState& s, Sprite* sprite) {
  // Writes through the same kind of member pointer as the getter; the assignment replaces what the
  // slot's Ref held, and the other slots stay untouched.
  s.*Slot = sprite;
}

}  // namespace

void Lua_ColorBlock::reg(lua_State* L) {
  // The members are bound directly as fields, so a script write reaches the block with no range
  // check in this file.
  engine::LuaClass<ColorBlock>(L, "ColorBlock")
      .Constructor<&NewColorBlock>()
      .StaticProperty<&NewColorBlock>("defaultColorBlock")
      .Field<&ColorBlock::normalColor>("normalColor")
      .Field<&ColorBlock::highlightedColor>("highlightedColor")
      .Field<&ColorBlock::pressedColor>("pressedColor")
      .Field<&ColorBlock::selectedColor>("selectedColor")
      .Field<&ColorBlock::disabledColor>("disabledColor")
      .Field<&ColorBlock::colorMultiplier>("colorMultiplier")
      .Field<&ColorBlock::fadeDuration>("fadeDuration");
}

void Lua_SpriteState::reg(lua_State* L) {
  // The slots are properties, not fields, because the state stores Ref<Sprite> while scripts
  // exchange sprite pointers. Getter and setter of a pair must name the same member, or a script
  // would write one slot and read back another.
  engine::LuaClass<SpriteState>(L, "SpriteState")
      .Constructor<&NewSpriteState>()
      .Property<&GetSprite<&SpriteState::highlightedSprite>, &SetSprite<&SpriteState::highlightedSprite>>(
          "highlightedSprite")
      .Property<&GetSprite<&SpriteState::pressedSprite>, &SetSprite<&SpriteState::pressedSprite>>("pressedSprite")
      .Property<&GetSprite<&SpriteState::selectedSprite>, &SetSprite<&SpriteState::selectedSprite>>("selectedSprite")
      .Property<&GetSprite<&SpriteState::disabledSprite>, &SetSprite<&SpriteState::disabledSprite>>("disabledSprite");
}

void Lua_AnimationTriggers::reg(lua_State* L) {
  // Unlike the sprite slots, the triggers need no conversion wrapper here and are bound as plain
  // fields.
  engine::LuaClass<AnimationTriggers>(L, "AnimationTriggers")
      .Constructor<&NewTriggers>()
      .Field<&AnimationTriggers::normalTrigger>("normalTrigger")
      .Field<&AnimationTriggers::highlightedTrigger>("highlightedTrigger")
      .Field<&AnimationTriggers::pressedTrigger>("pressedTrigger")
      .Field<&AnimationTriggers::selectedTrigger>("selectedTrigger")
      .Field<&AnimationTriggers::disabledTrigger>("disabledTrigger");
}

}  // namespace qv
