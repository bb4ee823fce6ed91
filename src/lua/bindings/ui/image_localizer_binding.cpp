// ImageLocalizer and UILocalizeImage: the localiser's registry, language switch and default
// language, with its two write-only callbacks (OnLocalizeImage: (path, ext, folder) ->
// {image path, language suffix}; OnRefreshAllImage), and the localised image's path parts and
// language. UILocalizeImage() makes a new object "UILocalizeImage" carrying one.
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/text/image_localizer.h"
#include "ui/text/ui_localize_image.h"

namespace qv {

namespace {

UILocalizeImage* NewImage() {
  // Asks the current engine for the object, so an engine must be running when a script calls the
  // constructor.
  engine::GameObject* go = engine::Engine::Current().CreateGameObject("UILocalizeImage");
  // The rect goes on before the image component, so it is already present when that component is
  // added; keep this order.
  go->AddComponent<engine::RectTransform>();
  // The script gets the component, not the object that carries it.
  return go->AddComponent<UILocalizeImage>();
}

}  // namespace

void Lua_ImageLocalizer::reg(lua_State* L) {
  // The functions and the two callbacks belong to the class, while languageType and
  // defaultLanguageType are read on an instance such as INSTANCE. languageType has no setter here,
  // so assigning it is not offered to scripts. The callbacks go through a slot setter and have no
  // getter.
  engine::LuaClass<ImageLocalizer>(L, "ImageLocalizer")
      .Base<engine::Behaviour>()
      .StaticProperty<&ImageLocalizer::INSTANCE>("INSTANCE")
      .Static<&ImageLocalizer::Initialize>("Initialize")
      .Static<&ImageLocalizer::GetLanguageType>("GetLanguageType")
      .Static<&ImageLocalizer::GetDefaultLanguageType>("GetDefaultLanguageType")
      .Static<&ImageLocalizer::ExecLocalizeImage>("ExecLocalizeImage")
      .Static<&ImageLocalizer::RefreshAllImage>("RefreshAllImage")
      .Static<&ImageLocalizer::RegisterImage>("RegisterImage")
      .Static<&ImageLocalizer::UnRegisterImage>("UnRegisterImage")
      .Property<&ImageLocalizer::languageType>("languageType")
      .Property<&ImageLocalizer::defaultLanguageType, &ImageLocalizer::set_defaultLanguageType>("defaultLanguageType")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&ImageLocalizer::OnLocalizeImage>>("OnLocalizeImage")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&ImageLocalizer::OnRefreshAllImage>>("OnRefreshAllImage");
}

void Lua_UILocalizeImage::reg(lua_State* L) {
  // Base<engine::Image> lets scripts use the image members on this class too. All four properties
  // go through the host's setters rather than raw fields, so its own handling of a change is run.
  engine::LuaClass<UILocalizeImage>(L, "UILocalizeImage")
      .Base<engine::Image>()
      .Constructor<&NewImage>()
      .Property<&UILocalizeImage::imagePath, &UILocalizeImage::set_imagePath>("imagePath")
      .Property<&UILocalizeImage::imageExt, &UILocalizeImage::set_imageExt>("imageExt")
      .Property<&UILocalizeImage::imageFolder, &UILocalizeImage::set_imageFolder>("imageFolder")
      .Property<&UILocalizeImage::languageType, &UILocalizeImage::set_languageType>("languageType");
}

}  // namespace qv
