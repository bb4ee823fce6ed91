/*
 * Loads and saves the build settings asset and keeps two values derived beside it. Read and Write
 * both walk the field list in Fields, and the symbol set is rebuilt from the saved text after a
 * load or a change. The release password lives in a module of the current engine, apart from the
 * asset.
 */
#include "boot/settings/game_build_setting.h"

#include <stdexcept>

#include "boot/settings/built_in_setting.h"
#include "boot/settings/release_password.h"
#include "engine/core/engine.h"

namespace qv {

namespace {
// RELEASEPW belongs to the running engine, so that every engine starts from the build's value.
struct ReleasePasswordSlot {
  explicit ReleasePasswordSlot(engine::Engine&) : value(ConfiguredReleasePassword()) {}
  std::string value;
};

ReleasePasswordSlot& ReleasePassword() { return engine::Engine::Current().Module<ReleasePasswordSlot>(); }
}  // namespace

GameBuildSetting* GameBuildSetting::INSTANCE() { return BuiltInSetting<GameBuildSetting>::Get(ResourceName); }

const std::string& GameBuildSetting::RELEASEPW() { return ReleasePassword().value; }

// Changes the current engine's slot only; the asset's releasePassword field keeps its value.
// References handed out by RELEASEPW see the new text.
void GameBuildSetting::set_RELEASEPW(std::string value) { ReleasePassword().value = std::move(value); }

void GameBuildSetting::set_defineSymbols(std::string symbols) {
  GameBuildSetting* self = INSTANCE();
  // The text is stored before it is parsed, so after a throw the new text stays, with only part of
  // its symbols in the set.
  self->defineSymbols_ = std::move(symbols);
  self->RebuildSymbols();
}

bool GameBuildSetting::hasSymbol(std::string_view symbol) {
  const auto& symbols = INSTANCE()->symbols_;
  return symbols.find(symbol) != symbols.end();
}

void GameBuildSetting::RebuildSymbols() {
  symbols_.clear();
  // Every part counts, empty ones too: "" yields the empty symbol, and so does a trailing ';'.
  std::string_view rest = defineSymbols_;
  // "A;B" gives A and B. "A;;B;" gives A, the empty symbol and B, then throws, because the
  // trailing ';' yields the empty symbol a second time.
  for (;;) {
    const size_t end = rest.find(';');
    const std::string_view symbol = rest.substr(0, end);
    if (!symbols_.emplace(std::string(symbol), "1").second)
      throw std::invalid_argument("define symbol \"" + std::string(symbol) + "\" is listed twice");
    if (end == std::string_view::npos) return;
    rest.remove_prefix(end + 1);
  }
}

// The saved fields and their keys, in one list for both directions.
template <class Self, class Visit>
void GameBuildSetting::Fields(Self& self, Visit&& visit) {
  // Self is const for Write and mutable for Read, so one line here covers both directions. The
  // keys are the stored format: renaming one loses the value in existing documents.
  visit("mode", self.mode_);
  visit("channelList", self.channelList_);
  visit("channel", self.channel_);
  visit("development", self.development_);
  visit("connectProfiler", self.connectProfiler_);
  visit("appVersion", self.appVersion_);
  visit("assetOutputPath", self.assetOutputPath_);
  visit("isAuditVersion", self.isAuditVersion_);
  visit("releasePassword", self.releasePassword_);
  visit("defineSymbols", self.defineSymbols_);
  visit("isResAsyncEnable", self.isResAsyncEnable_);
  visit("isResUnCompressEnable", self.isResUnCompressEnable_);
  visit("errorStatisticsHost", self.errorStatisticsHost_);
  visit("luaKey", self.luaKey_);
  visit("luaPublicKey", self.luaPublicKey_);
  visit("attributionDevKey", self.attributionDevKey_);
  visit("attributionProjectId", self.attributionProjectId_);
  visit("chatGroupKey", self.chatGroupKey_);
  visit("chatGroupHost", self.chatGroupHost_);
}

void GameBuildSetting::Read(const nlohmann::json& document) {
  Fields(*this, [&](const char* key, auto& field) { ReadField(document, key, field); });
  // Has to follow the field reads, or it would copy the flag from before this document. It is left
  // out of Fields, so it is never saved itself.
  packagedDevelopment_ = development_;
}

void GameBuildSetting::Write(nlohmann::json& document) const {
  Fields(*this, [&](const char* key, const auto& field) { document[key] = field; });
}

}  // namespace qv
