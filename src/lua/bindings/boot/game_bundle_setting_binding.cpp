// GameBundleSetting for scripts: the packaged bundles' look-ups and edits on the loaded asset,
// with bundle entries as tables (lua_records.h).
#include "boot/settings/game_bundle_setting.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/boot/boot_bindings.h"
#include "lua/bindings/boot/lua_records.h"
#include "lua/bindings/services/lua_values.h"

namespace qv {

namespace {

using S = GameBundleSetting;
using Bundles = lua_values::LuaArray<GameAssetBundle>;

// The instance comes from Resources::CreateInstance and not from a plain new, because the type is
// registered below as a DataAsset.
S* Construct() { return engine::Resources::CreateInstance<S>(); }
// One plain function per argument count, here and for the calls below: a member pointer carries no
// default arguments and is ambiguous for an overloaded name, so the registration takes these pairs
// instead.
std::string Hash1(S& s, const std::string& bundleName) { return s.GetBundleHash(bundleName); }
std::string Hash2(S& s, const std::string& bundleName, const std::string& manifestName) {
  return s.GetBundleHash(bundleName, manifestName);
}
// An empty optional keeps "no entry" apart from an entry whose fields all hold their defaults.
std::optional<GameAssetBundle> Bundle1(S& s, const std::string& bundleName) { return s.GetBundle(bundleName); }
std::optional<GameAssetBundle> Bundle2(S& s, const std::string& bundleName, const std::string& manifestName) {
  return s.GetBundle(bundleName, manifestName);
}
bool Same2(S& s, const std::string& hash, const std::string& bundleName) {
  return s.IsBundleSameHash(hash, bundleName);
}
bool Same3(S& s, const std::string& hash, const std::string& bundleName, const std::string& manifestName) {
  return s.IsBundleSameHash(hash, bundleName, manifestName);
}
// The manifest name comes first here, while the look-ups above take the bundle name first:
// GetBundle("b", "m") but RemoveBundle("m", "b"). Both are strings, so swapped arguments still
// compile.
void Remove1(S& s, const std::string& manifestName) { s.RemoveBundle(manifestName); }
void Remove2(S& s, const std::string& manifestName, const std::string& bundleName) {
  s.RemoveBundle(manifestName, bundleName);
}
Bundles AllPackageBundles(S& s) { return {s.GetAllPackageBundles()}; }
// Scripts get fresh tables built from the entries, so changing a field of bundles[1] leaves the
// asset as it was; the changed list has to be assigned back to take effect.
Bundles GetBundles(S& s) { return {s.bundles}; }
// Replaces the whole list and does not merge. A table such as {bundleName = "a"} becomes an entry
// with size 0, empty manifest name and hash, and isOnlyInPackage false.
void SetBundles(S& s, const Bundles& v) { s.bundles = v.items; }
Bundles GetBundleList(S& s) { return {s.bundleList}; }
void SetBundleList(S& s, const Bundles& v) { s.bundleList = v.items; }

}  // namespace

void Lua_GameBundleSetting::reg(lua_State* L) {
  engine::LuaClass<S>(L, "GameBundleSetting")
      .Constructor<&Construct>()
      .StaticProperty<&S::INSTANCE>("INSTANCE")
      .Property<&GetBundles, &SetBundles>("bundles")
      .Property<&GetBundleList, &SetBundleList>("bundleList")
      .Method<&Hash1, &Hash2>("GetBundleHash")
      .Method<&Bundle1, &Bundle2>("GetBundle")
      .Method<&Same2, &Same3>("IsBundleSameHash")
      .Method<&S::SetBundle>("SetBundle")
      .Method<&Remove1, &Remove2>("RemoveBundle")
      .Method<&AllPackageBundles>("GetAllPackageBundles")
      .Base<engine::DataAsset>();
}

}  // namespace qv
