// Sprite and SpriteRenderer: sprites (loaded from bundles, or cut from nothing else scripts
// hold) and the world renderer that draws one.
#include "engine/assets/sprite.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/world/renderer.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::Sprite;
using engine::SpriteRenderer;

// Bounds reach scripts as two separate vectors, boundsCenter and boundsExtents, each taken from
// its own call to bounds().
engine::Vector3 Extents(const Sprite& s) { return s.bounds().extents(); }
engine::Vector3 Center(const Sprite& s) { return s.bounds().center; }
// sortingOrder is a plain data member of the renderer; this pair presents it as a property, and
// the setter stores the integer as given.
int SortingOrder(const SpriteRenderer& r) { return r.sortingOrder; }
void SetSortingOrder(SpriteRenderer& r, int order) { r.sortingOrder = order; }

}  // namespace

// No property here has a setter and no constructor is bound, so scripts read a sprite through this
// class but neither build nor alter one.
void Lua_Sprite::reg(lua_State* L) {
  engine::LuaClass<Sprite>(L, "Sprite")
      .Base<engine::Object>()
      .Property<&Sprite::rect>("rect")
      .Property<&Sprite::textureRect>("textureRect")
      .Property<&Sprite::pivot>("pivot")
      .Property<&Sprite::border>("border")
      .Property<&Sprite::pixelsPerUnit>("pixelsPerUnit")
      .Property<&Center>("boundsCenter")
      .Property<&Extents>("boundsExtents");
}

// Assigning sprite runs the engine's set_sprite, while color, flipX and flipY are bound straight
// to the members.
void Lua_SpriteRenderer::reg(lua_State* L) {
  engine::LuaClass<SpriteRenderer>(L, "SpriteRenderer")
      .Base<engine::Behaviour>()
      .Property<&SpriteRenderer::sprite, &SpriteRenderer::set_sprite>("sprite")
      .Property<&SortingOrder, &SetSortingOrder>("sortingOrder")
      .Field<&SpriteRenderer::color>("color")
      .Field<&SpriteRenderer::flipX>("flipX")
      .Field<&SpriteRenderer::flipY>("flipY");
}

}  // namespace qv
