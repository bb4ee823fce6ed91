// The script interface of the network client: one wrapper per bound type, each registering its
// type under its script name. The binding lists name their `reg` functions in the order they must
// run (bases before derived types). Main thread only.
#pragma once

struct lua_State;

namespace qv {

// The best-route check.
struct Lua_GameNetChecker {
  static void reg(lua_State* L);
};

// The message model.
struct Lua_Assets_Network_Ping {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_Pong {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_Request {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_Response {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_ResponseV2 {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_Broadcast {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_BroadcastV2 {
  static void reg(lua_State* L);
};

// Sessions and their manager.
struct Lua_Assets_Network_Session {
  static void reg(lua_State* L);
};
struct Lua_Assets_Network_SessionManager {
  static void reg(lua_State* L);
};

// The HTTP request component.
struct Lua_Http {
  static void reg(lua_State* L);
};

}  // namespace qv
