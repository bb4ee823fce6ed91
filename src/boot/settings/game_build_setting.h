// The build's identity and switches (mode, channel, version, output paths, audit flag,
// resource-loading switches, define symbols, the keys that open the signed script files): a
// settings asset read from the built-in resource "buildSetting" on first use. Every accessor is
// static and works on INSTANCE; changes last for the running application only. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

namespace qv {

class GameBuildSetting final : public engine::DataAsset {
 public:
  static constexpr std::string_view ResourceName = "buildSetting";

  // The asset; loaded again after it has been destroyed.
  static GameBuildSetting* INSTANCE();

  static const std::string& mode() { return INSTANCE()->mode_; }
  static void set_mode(std::string value) { INSTANCE()->mode_ = std::move(value); }
  static bool development() { return INSTANCE()->development_; }
  static void set_development(bool value) { INSTANCE()->development_ = value; }
  // The development flag as the package carries it. Scripts may change `development` for the
  // running application, but not this: it gates what only a development build may do (running
  // unsigned scripts of the device).
  static bool packagedDevelopment() { return INSTANCE()->packagedDevelopment_; }
  static bool connectProfiler() { return INSTANCE()->connectProfiler_; }
  static void set_connectProfiler(bool value) { INSTANCE()->connectProfiler_ = value; }
  // The application version; the boot driver compares it with the local database.
  static const std::string& appVersion() { return INSTANCE()->appVersion_; }
  static void set_appVersion(std::string value) { INSTANCE()->appVersion_ = std::move(value); }
  static const std::string& channel() { return INSTANCE()->channel_; }
  static void set_channel(std::string value) { INSTANCE()->channel_ = std::move(value); }
  static const std::string& assetOutputPath() { return INSTANCE()->assetOutputPath_; }
  static void set_assetOutputPath(std::string value) { INSTANCE()->assetOutputPath_ = std::move(value); }
  static bool isAuditVersion() { return INSTANCE()->isAuditVersion_; }
  static void set_isAuditVersion(bool value) { INSTANCE()->isAuditVersion_ = value; }
  static bool isResAsyncEnable() { return INSTANCE()->isResAsyncEnable_; }
  static void set_isResAsyncEnable(bool value) { INSTANCE()->isResAsyncEnable_ = value; }
  static bool isResUnCompressEnable() { return INSTANCE()->isResUnCompressEnable_; }
  static void set_isResUnCompressEnable(bool value) { INSTANCE()->isResUnCompressEnable_ = value; }
  // The host (a name or IPv4 address) of the error-statistics endpoint that failed bundle loads
  // are reported to; empty, the default, sends no reports.
  static const std::string& errorStatisticsHost() { return INSTANCE()->errorStatisticsHost_; }
  static void set_errorStatisticsHost(std::string value) { INSTANCE()->errorStatisticsHost_ = std::move(value); }
  static const std::vector<std::string>& channelList() { return INSTANCE()->channelList_; }
  static const std::string& releasePassword() { return INSTANCE()->releasePassword_; }
  // The attribution SDK's developer key and the project identifier the start-up passes to it.
  static const std::string& attributionDevKey() { return INSTANCE()->attributionDevKey_; }
  static const std::string& attributionProjectId() { return INSTANCE()->attributionProjectId_; }
  // The chat group the platform SDK object opens when a script names none (32 letters, digits
  // or '_'), and the host of the chat service's group QR page that its deep link addresses.
  static const std::string& chatGroupKey() { return INSTANCE()->chatGroupKey_; }
  static const std::string& chatGroupHost() { return INSTANCE()->chatGroupHost_; }
  // The script key (32 upper-case hexadecimal characters) whose UTF-8 bytes decrypt the signed
  // script files; written by the content builder, empty when the build has none. Never log it.
  static const std::string& luaKey() { return INSTANCE()->luaKey_; }
  // Base64 of the DER SubjectPublicKeyInfo of the key that signs the script files (216
  // characters for 1024 bits); empty when the build has none.
  static const std::string& luaPublicKey() { return INSTANCE()->luaPublicKey_; }

  // Stores the ';'-separated symbols and rebuilds the symbol set. Throws std::invalid_argument
  // at a repeated symbol; the symbols before it stay registered.
  static void set_defineSymbols(std::string symbols);
  static bool hasSymbol(std::string_view symbol);

  // The release password of the build (see boot/release_password.h); scripts may change it
  // for the running application. Never log it.
  static const std::string& RELEASEPW();
  static void set_RELEASEPW(std::string value);

  // ".Audit" for the store-review build, else "".
  static std::string auditExt() { return isAuditVersion() ? ".Audit" : ""; }
  static std::string assetVersionFilePath() { return assetOutputPath() + "/AssetsVersion.json"; }
  // Compression names, asynchronous variants when asynchronous resource loading is on.
  static std::string LZ4() { return isResAsyncEnable() ? "LZ4_Async" : "LZ4"; }
  static std::string LZMA() { return isResAsyncEnable() ? "LZMA_Async" : "LZMA"; }

 private:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
  // The symbol set is derived from the saved text; a repeated symbol throws (see above).
  void OnAfterLoad() override { RebuildSymbols(); }
  void RebuildSymbols();
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit);

  std::string mode_ = "dev";
  std::vector<std::string> channelList_{"main"};
  std::string channel_ = "main";
  bool development_ = false;
  bool packagedDevelopment_ = false;  // development_ as read
  bool connectProfiler_ = false;
  std::string appVersion_ = "1.0.0.0";
  std::string assetOutputPath_ = "Assets/Output";
  bool isAuditVersion_ = false;
  std::string releasePassword_;
  std::string defineSymbols_;
  bool isResAsyncEnable_ = false;
  bool isResUnCompressEnable_ = false;
  std::string errorStatisticsHost_;
  std::string luaKey_;
  std::string luaPublicKey_;
  std::string attributionDevKey_;
  std::string attributionProjectId_;
  std::string chatGroupKey_ = "QuorvanPlayersGroup_000000000001";
  std::string chatGroupHost_ = "qm.chat.quorvan.com";
  std::map<std::string, std::string, std::less<>> symbols_;  // symbol -> "1", used as a set
};

}  // namespace qv
