// The fixture of the facade's script suites that need real bundles, downloads and skeletons:
// the skeletal-animation fixture (engine, canvas UI, resource loader, bundles made by the content
// builder, a loopback server) with a ready Lua environment holding every bound class. Scripts
// see the helpers note(x), notes() (the notes joined by ",") and heard(name) (how often the
// callback made by once(name) ran), and every script error fails the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/spine/spine_fixture.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/rect/rect_transform.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"

namespace facadetest {

class FacadeScriptTest : public spinetest::SpineTest {
 protected:
  FacadeScriptTest() {
    engine::LuaEnvironment::SetErrorHandler([this](const std::string& message) { scriptErrors_.push_back(message); });
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    env_ = std::make_unique<engine::LuaEnvironment>();
    env_->Init(nullptr, nullptr, std::move(options));
    for (int i = 0; i < 100 && !env_->inited(); ++i) Frames(1);
    EXPECT_TRUE(env_->inited());
    EXPECT_TRUE(
        Run("calls, counts = {}, {} function note(text) calls[#calls + 1] = tostring(text) end "
            "function notes() return table.concat(calls, ',') end "
            "function once(name) return function(...) counts[name] = (counts[name] or 0) + 1 end end "
            "function heard(name) return counts[name] or 0 end"));
  }
  ~FacadeScriptTest() override {
    EXPECT_EQ(scriptErrors_, std::vector<std::string>{});
    env_.reset();
  }

  bool Run(const std::string& code) { return luatest::RunChunk(*env_, code); }
  std::string Eval(const std::string& expression) { return luatest::EvalExpression(*env_, expression); }
  void RunTable(const std::vector<luatest::ScriptRow>& rows) { luatest::RunScriptTable(*env_, rows); }
  template <class T>
  void SetGlobal(const char* name, T* value) {
    engine::LuaPush(env_->L(), value);
    lua_setglobal(env_->L(), name);
  }
  // An object with a rectangle under the canvas.
  engine::GameObject* MakeItem(const std::string& name) {
    if (canvas_ == nullptr) canvas_ = engine().CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine().CreateGameObject(name, canvas_->transform());
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  static std::string Png() {
    const std::vector<uint8_t> png = qvtest::HeroPng();
    return {png.begin(), png.end()};
  }

  std::unique_ptr<engine::LuaEnvironment> env_;
  std::vector<std::string> scriptErrors_;
};

}  // namespace facadetest
