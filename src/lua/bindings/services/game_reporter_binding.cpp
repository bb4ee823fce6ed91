// GameReporter for scripts. The reporter is not a scene object, so scripts hold a handle: the
// one from INSTANCE names the current engine's reporter, one from the constructor owns a
// reporter of its own (it loads the same report cache).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/reports/game_reporter.h"

namespace qv {

namespace {

struct ReporterHandle {
  std::shared_ptr<GameReporter> own;  // null: the current engine's reporter
  GameReporter& get() const { return own ? *own : *GameReporter::INSTANCE(); }
};

ReporterHandle Construct() { return {std::make_shared<GameReporter>(engine::Engine::Current())}; }
ReporterHandle Instance() { return {}; }
const std::string& GetUrl() { return GameReporter::HttpReportUrl(); }
void SetUrl(const std::string& url) { GameReporter::set_HttpReportUrl(url); }

void Report2(ReporterHandle& r, const std::string& content, const std::string& deviceId) {
  r.get().ReportHttp(content, deviceId);
}
void Report3(ReporterHandle& r, const std::string& content, const std::string& deviceId, const std::string& httpUrl) {
  r.get().ReportHttp(content, deviceId, httpUrl);
}
void Report4(ReporterHandle& r, const std::string& content, const std::string& deviceId, const std::string& httpUrl,
             bool checkCache) {
  r.get().ReportHttp(content, deviceId, httpUrl, checkCache);
}
void ReportFields(ReporterHandle& r, const engine::LuaTable& fields) {
  r.get().ReportHttp(fields.Pairs<std::string, std::string>());
}
void ReportFieldsTo(ReporterHandle& r, const engine::LuaTable& fields, const std::string& httpUrl) {
  r.get().ReportHttp(fields.Pairs<std::string, std::string>(), httpUrl);
}

}  // namespace

void Lua_GameReporter::reg(lua_State* L) {
  engine::LuaClass<ReporterHandle>(L, "GameReporter")
      .Constructor<&Construct>()
      .StaticProperty<&Instance>("INSTANCE")
      .StaticProperty<&GetUrl, &SetUrl>("HttpReportUrl")
      .Method<&Report2, &Report3, &Report4, &ReportFields, &ReportFieldsTo>("ReportHttp");
}

}  // namespace qv
