// Caching: the bundle cache of the current engine, for scripts that manage stored versions
// (remove an outdated one, ask whether a version needs a download, store without compression).
#include <string_view>

#include "engine/assets/bundle_cache.h"
#include "engine/assets/hash128.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::BundleCache;
using engine::Hash128;

bool CompressionEnabled() { return BundleCache::Current().compressionEnabled(); }
void SetCompressionEnabled(bool on) { BundleCache::Current().set_compressionEnabled(on); }
bool IsVersionCached(std::string_view urlOrName, const Hash128& hash) {
  return BundleCache::Current().IsVersionCached(urlOrName, hash);
}
bool ClearCachedVersion(std::string_view bundleName, const Hash128& hash) {
  return BundleCache::Current().ClearCachedVersion(bundleName, hash);
}
bool ClearOtherCachedVersions(std::string_view bundleName, const Hash128& keep) {
  return BundleCache::Current().ClearOtherCachedVersions(bundleName, keep);
}

}  // namespace

void Lua_Caching::reg(lua_State* L) {
  engine::LuaClass<Lua_Caching>(L, "Caching")
      .StaticProperty<&CompressionEnabled, &SetCompressionEnabled>("compressionEnabled")
      .Static<&IsVersionCached>("IsVersionCached")
      .Static<&ClearCachedVersion>("ClearCachedVersion")
      .Static<&ClearOtherCachedVersions>("ClearOtherCachedVersions");
}

}  // namespace qv
