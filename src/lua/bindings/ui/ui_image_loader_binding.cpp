// UIImageLoader: scripts load web pictures into UI images through the device cache.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/ui_image_loader.h"

namespace qv {

namespace {

// The long form of LoadImage: the target image and both callbacks come with the call, while
// LoadUrl passes the address alone.
void LoadWith(UIImageLoader& self, std::string url, engine::Image* image, Action onDownloadBegin,
              Action onLoadComplete) {
  self.LoadImage(url, image, onDownloadBegin, onLoadComplete);
}
void LoadUrl(UIImageLoader& self, std::string url) { self.LoadImage(url); }
// The C++ cachePath() is static, but scripts read it from a loader; the unnamed parameter only
// takes the object that an instance property is read on.
std::string CachePath(UIImageLoader&) { return UIImageLoader::cachePath(); }

}  // namespace

void Lua_UIImageLoader::reg(lua_State* L) {
  // LoadImage takes one argument or four, nothing between. The callback properties have no getter,
  // so scripts can assign them but not read them back.
  engine::LuaClass<UIImageLoader>(L, "UIImageLoader")
      .Base<engine::Behaviour>()
      .Method<&LoadWith, &LoadUrl>("LoadImage")
      .Property<&UIImageLoader::targetImage, &UIImageLoader::set_targetImage>("targetImage")
      .Property<&UIImageLoader::imageUrl, &UIImageLoader::set_imageUrl>("imageUrl")
      .Property<&CachePath>("cachePath")
      .Property<nullptr, &LuaCallbackSetter<&UIImageLoader::onDownloadBegin>>("onDownloadBegin")
      .Property<nullptr, &LuaCallbackSetter<&UIImageLoader::onLoadComplete>>("onLoadComplete");
}

}  // namespace qv
