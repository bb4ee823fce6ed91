// Application and SystemInfo: read-only views of the installed application and the device, as
// the host program set them up for the current engine.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

// Asked anew on every call and not kept, so the getters follow the engine that is current at that
// moment. The getters below return references into this record and copy no text themselves.
const engine::AppInfo& Info() { return engine::Application::info(); }
// A StaticProperty here is read through a function, so each field of the record that scripts may
// see needs a small getter like this one.
const std::string& SystemLanguage() { return Info().systemLanguage; }
const std::string& DeviceModel() { return Info().deviceModel; }
const std::string& DeviceUniqueIdentifier() { return Info().deviceUniqueIdentifier; }
const std::string& OperatingSystem() { return Info().operatingSystem; }
int SystemMemorySize() { return Info().systemMemorySize; }

}  // namespace

void Lua_Application::reg(lua_State* L) {
  using engine::Application;
  // No property has a write function, so scripts can only read them; Quit is the one call that
  // acts on the application. systemLanguage goes through the local getter because it is read from
  // the info record, unlike its neighbours, which are functions of Application.
  engine::LuaClass<Application>(L, "Application")
      .Static<&Application::Quit>("Quit")
      .StaticProperty<&Application::persistentDataPath>("persistentDataPath")
      .StaticProperty<&Application::streamingAssetsPath>("streamingAssetsPath")
      .StaticProperty<&Application::temporaryCachePath>("temporaryCachePath")
      .StaticProperty<&Application::dataPath>("dataPath")
      .StaticProperty<&Application::identifier>("identifier")
      .StaticProperty<&Application::version>("version")
      .StaticProperty<&Application::platform>("platform")
      .StaticProperty<&Application::isEditor>("isEditor")
      .StaticProperty<&Application::isPlaying>("isPlaying")
      .StaticProperty<&SystemLanguage>("systemLanguage");
}

// The engine keeps the device facts with the application's; scripts find them here.
void Lua_SystemInfo::reg(lua_State* L) {
  // The binding type itself serves as the host type, which gives SystemInfo a class key apart from
  // Application's although both read the same record.
  engine::LuaClass<Lua_SystemInfo>(L, "SystemInfo")
      .StaticProperty<&DeviceModel>("deviceModel")
      .StaticProperty<&DeviceUniqueIdentifier>("deviceUniqueIdentifier")
      .StaticProperty<&OperatingSystem>("operatingSystem")
      .StaticProperty<&SystemMemorySize>("systemMemorySize");
}

void Lua_Screen::reg(lua_State* L) {
  // Width and height are registered with a reader only, so scripts cannot resize the screen
  // through them.
  engine::LuaClass<engine::Screen>(L, "Screen")
      .StaticProperty<&engine::Screen::width>("width")
      .StaticProperty<&engine::Screen::height>("height");
}

}  // namespace qv
