// The script interface of the resource system: one wrapper per bound type, each registering its
// type under its script name. The binding lists name their `reg` functions in the order they must
// run (bases before derived types). Main thread only.
#pragma once

struct lua_State;

namespace qv {

// Object pools and the template loader.
struct Lua_QVPoolItem {
  static void reg(lua_State* L);
};
struct Lua_GameObjectPool {
  static void reg(lua_State* L);
};
struct Lua_GameObjectPoolActiver {
  static void reg(lua_State* L);
};
struct Lua_GameObjectPoolContainer {
  static void reg(lua_State* L);
};
struct Lua_PoolGameObject {
  static void reg(lua_State* L);
};
struct Lua_PrefabLoader {
  static void reg(lua_State* L);
};

// Asset-bundle groups, their request handle and bundle loaders.
struct Lua_AssetBundleGroup {
  static void reg(lua_State* L);
};
struct Lua_AssetBundleGroup_Request {
  static void reg(lua_State* L);
};
struct Lua_AssetBundleGroup_AssetBundleManifestWrapper {
  static void reg(lua_State* L);
};
struct Lua_AssetBundleLoader {
  static void reg(lua_State* L);
};

// Downloads and on-demand bundles.
struct Lua_GameResDownloader {
  static void reg(lua_State* L);
};
struct Lua_GameAsyncRes {
  static void reg(lua_State* L);
};
struct Lua_GameMultiAsyncRes {
  static void reg(lua_State* L);
};
struct Lua_GameSingleAsyncRes {
  static void reg(lua_State* L);
};

// The scripts' resource facade and its resource groups.
struct Lua_GameRes {
  static void reg(lua_State* L);
};
struct Lua_CrossAssetBundleGroup {
  static void reg(lua_State* L);
};

// The resource loader service and its shared bundle web requests.
struct Lua_GameWebRequest {
  static void reg(lua_State* L);
};
// The download records, by reference (download_records_binding.cpp).
struct Lua_GameResDownloadTask {
  static void reg(lua_State* L);
};
struct Lua_GameAsyncResInfo {
  static void reg(lua_State* L);
};
struct Lua_GameResLoader {
  static void reg(lua_State* L);
};
struct Lua_GameResLoader_GameResAssetBundle {
  static void reg(lua_State* L);
};

}  // namespace qv
