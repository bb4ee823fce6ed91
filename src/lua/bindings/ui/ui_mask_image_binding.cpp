// UIMaskImage: the mask's offset and scale. Calling UIMaskImage() makes a new UI object carrying
// one.
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/ui/ui_effects_bindings.h"
#include "ui/effects/ui_mask_image.h"

namespace qv {

namespace {

UIMaskImage* NewMaskImage() {
  engine::GameObject* go = engine::Engine::Current().CreateGameObject("UIMaskImage");
  go->AddComponent<engine::RectTransform>();
  return go->AddComponent<UIMaskImage>();
}

}  // namespace

void Lua_UIMaskImage::reg(lua_State* L) {
  engine::LuaClass<UIMaskImage>(L, "UIMaskImage")
      .Base<engine::Image>()
      .Constructor<&NewMaskImage>()
      .Method<&UIMaskImage::GetModifiedMaterial>("GetModifiedMaterial")
      .Property<&UIMaskImage::offset, &UIMaskImage::set_offset>("offset")
      .Property<&UIMaskImage::scale, &UIMaskImage::set_scale>("scale");
}

}  // namespace qv
