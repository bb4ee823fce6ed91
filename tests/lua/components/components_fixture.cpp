/*
 * Brings up a Lua host for component tests and gives scripts a way to write down what they hear.
 * The constructor hands the test bindings to the host, StartHost then runs frames until the
 * environment is ready and loads the helper script. Tables made by Recorder() append to the global
 * list "events", which Events() joins into one string for comparison. StartHost must come before
 * any script is run, and again after an environment has been destroyed, because the helpers and
 * the list live in that environment.
 */
#include "components_fixture.h"

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/host_lua.h"

namespace luacomponents {

namespace {

// An empty reference gives the text "nil", so a missing object shows up in the recorded event and
// does not crash the test.
std::string NameOf(const engine::Ref<engine::GameObject>& object) { return object ? object->name() : "nil"; }
std::string CollisionOther(engine::Collision& c) { return NameOf(c.other); }
std::string Collision2DOther(engine::Collision2D& c) { return NameOf(c.other); }
// Names the object the collider sits on, so a trigger event is recorded like a collision, for
// example "OnTriggerEnter(Other)".
std::string ColliderName(engine::Collider& c) { return c.gameObject()->name(); }
std::string Collider2DName(engine::Collider2D& c) { return c.gameObject()->name(); }

// Runs once for each environment. The small functions above become methods: their first parameter
// is the object the script calls them on, so c:Other() ends in CollisionOther(c).
void RegisterTestBindings(lua_State* L) {
  qv::Lua_LuaCoroutine::reg(L);
  qv::Lua_WaitForLateUpdate::reg(L);
  qv::Lua_LuaBehaviour::reg(L);
  qv::Lua_AsyncOperation::reg(L);
  qv::Lua_AssetBundleGroup_Request::reg(L);
  engine::LuaClass<engine::Collision>(L, "Collision").Method<&CollisionOther>("Other");
  engine::LuaClass<engine::Collision2D>(L, "Collision2D").Method<&Collision2DOther>("Other");
  engine::LuaClass<engine::Collider>(L, "Collider").Method<&ColliderName>("Name");
  engine::LuaClass<engine::Collider2D>(L, "Collider2D").Method<&Collider2DName>("Name");
  engine::LuaClass<engine::WaitForSeconds>(L, "WaitForSeconds")
      .Constructor<&engine::LuaConstruct<engine::WaitForSeconds, double>>();
}

// Every event name a behaviour could forward, so that a forwarded one shows up and one that
// must not be forwarded would show up too.
constexpr const char* kHelpers = R"lua(
events = {}
function record(text) events[#events + 1] = text end
function Recorder(tag)
  local t = {}
  local prefix = tag and (tag .. ":") or ""
  for _, name in ipairs({"Awake", "OnEnable", "OnDisable", "OnDestroy", "OnBecameVisible", "OnBecameInvisible",
                         "Start", "Update", "LateUpdate", "FixedUpdate", "OnApplicationFocus",
                         "OnApplicationQuit", "OnCollisionStay", "OnTriggerStay"}) do
    t[name] = function(self) assert(self == t) record(prefix .. name) end
  end
  for _, name in ipairs({"OnCollisionEnter", "OnCollisionExit", "OnCollisionEnter2D", "OnCollisionExit2D"}) do
    t[name] = function(self, c) assert(self == t) record(prefix .. name .. "(" .. c:Other() .. ")") end
  end
  for _, name in ipairs({"OnTriggerEnter", "OnTriggerExit", "OnTriggerEnter2D", "OnTriggerExit2D"}) do
    t[name] = function(self, other) assert(self == t) record(prefix .. name .. "(" .. other:Name() .. ")") end
  end
  t.OnApplicationPause = function(self, paused)
    assert(self == t)
    record(prefix .. "OnApplicationPause(" .. tostring(paused) .. ")")
  end
  return t
end
)lua";

}  // namespace

LuaComponentsTest::LuaComponentsTest() {
  // The binding lists belong to the engine; every environment it makes afterwards registers them.
  qv::LuaManager::AddBindings(&RegisterTestBindings);
}

// Runs before the base class's destructor, so the host is taken down while the engine still
// exists. Without an engine there is nothing to destroy.
LuaComponentsTest::~LuaComponentsTest() {
  if (engine_) qv::LuaManager::Destroy();
}

// Waits at most 600 frames, so a set-up that never finishes fails the test and does not hang it. A
// failed ASSERT leaves only this function; the caller goes on unless it checks. Loading the
// helpers also resets "events" to an empty list.
void LuaComponentsTest::StartHost() {
  const engine::Routine setup = qv::LuaManager::Setup();
  for (int i = 0; i < 600 && !setup.done(); ++i) Frames(1);
  ASSERT_TRUE(qv::LuaManager::isInited());
  ASSERT_TRUE(RunLua(kHelpers));
}

bool LuaComponentsTest::RunLua(const std::string& code) { return qvtest::RunHostLua(code); }

std::optional<std::string> LuaComponentsTest::GlobalText(const std::string& name) {
  return qvtest::HostGlobalText(name);
}

// Joins the list inside Lua and reads it back through the global "eventsText", which each call
// overwrites. No events gives an empty string, while the two marker texts keep a failed script or
// an unreadable global from passing as "nothing happened".
std::string LuaComponentsTest::Events() {
  if (!RunLua("eventsText = table.concat(events, ',')")) return "<script error>";
  return GlobalText("eventsText").value_or("<none>");
}

}  // namespace luacomponents
