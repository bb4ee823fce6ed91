/*
 * Posts error reports and free-form field lists to a web address, and avoids sending the same
 * error text twice. A checked report is identified by the MD5 of its content, which is looked up
 * among the accepted digests and those still awaiting an answer. PostForm sends the form and
 * passes the outcome to a callback, and an accepted digest is then written to the local database.
 * The constructor reads those digests back, so the memory carries over to later runs.
 */
#include "services/reports/game_reporter.h"

#include <fmt/format.h>
#include <charconv>

#include "boot/settings/game_build_setting.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/web/web_form.h"
#include "engine/web/web_request.h"
#include "services/crypto/game_security.h"
#include "services/database/game_local_db.h"
#include "services/utils/c_utils.h"

namespace qv {

namespace {

constexpr std::string_view kCacheSizeKey = "ReportCacheSize";

// Entries are numbered from 1 up to the count stored under kCacheSizeKey.
std::string CacheKey(int n) { return fmt::format("ReportCache_{}", n); }

int ParseCount(const std::string& text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be a positive number that fits an int: an empty value, "12x" and "-3" all
  // give 0, which means an empty cache.
  return ec == std::errc{} && end == text.data() + text.size() && n > 0 ? n : 0;
}

}  // namespace

GameReporter::GameReporter(engine::Engine&) {
  GameLocalDB* db = GameLocalDB::INSTANCE();
  reportCacheSize_ = ParseCount(db->GetValue(kCacheSizeKey));
  for (int n = 1; n <= reportCacheSize_; ++n) {
    std::string digest = db->GetValue(CacheKey(n));
    // A missing entry is skipped but the count stays, so new digests are still numbered after the
    // old ones.
    if (!digest.empty()) reportCheckCache_.insert(std::move(digest));
  }
}

GameReporter* GameReporter::INSTANCE() { return &engine::Engine::Current().Module<GameReporter>(); }

const std::string& GameReporter::HttpReportUrl() { return INSTANCE()->httpReportUrl_; }

void GameReporter::set_HttpReportUrl(std::string url) { INSTANCE()->httpReportUrl_ = std::move(url); }

std::string GameReporter::AddressFor(std::string_view httpUrl) const {
  return httpUrl.empty() ? httpReportUrl_ : std::string(httpUrl);
}

void GameReporter::PostForm(const std::string& url, const engine::WebForm& form,
                            std::function<void(bool accepted)> done) {
  // The reporter holds its posts, so none outlives it (nor the engine) waiting for an answer.
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(url, form);
  posts_.push_back(request);
  // The callback holds only a weak pointer, so `posts_` stays the owner and the callback does not
  // itself keep the request alive.
  std::weak_ptr<engine::WebRequest> weak = request;
  request->SendWebRequest()->OnCompleted([this, weak, done = std::move(done)](engine::AsyncOperation&) {
    std::shared_ptr<engine::WebRequest> finished = weak.lock();
    if (!finished) return;
    // `finished` keeps the request alive after it leaves the list, so its status and result can
    // still be read below.
    std::erase(posts_, finished);
    const int64_t code = finished->responseCode();
    done(finished->result() == engine::WebRequest::Result::Success && code >= 200 && code < 300);
  });
}

void GameReporter::Remember(const std::string& digest) {
  // A digest already known must not take a second number in the database.
  if (!reportCheckCache_.insert(digest).second) return;
  ++reportCacheSize_;
  GameLocalDB* db = GameLocalDB::INSTANCE();
  // The entry is written before the count. With a count of 2, ReportCache_3 comes first and then
  // the count 3; a stop in between leaves the count at 2, and the next digest overwrites the
  // uncounted entry.
  db->SetValue(CacheKey(reportCacheSize_), digest);
  db->SetValue(kCacheSizeKey, std::to_string(reportCacheSize_));
}

void GameReporter::ReportHttp(std::string_view content, std::string_view deviceId, std::string_view httpUrl,
                              bool checkCache) {
  const std::string address = AddressFor(httpUrl);
  if (address.empty()) return;
  std::string digest = GameSecurity::ComputeStringMd5(content);
  // The second set covers the time between sending and the answer, when an error that repeats
  // quickly is not yet in the first. The digest covers the content alone, so the same text for
  // another device or address counts as a repeat.
  if (checkCache && (reportCheckCache_.count(digest) > 0 || inFlight_.count(digest) > 0)) return;

  const engine::AppInfo& app = engine::Application::info();
  engine::WebForm form;
  form.AddField("device", deviceId);
  form.AddField("stack", content);
  form.AddField("md5", digest);
  form.AddField("version", GameBuildSetting::appVersion());
  form.AddField("os", std::to_string(CUtils::GetPlatform()));
  form.AddField("info", fmt::format("{}_{}_{}MB", app.deviceModel, app.operatingSystem, app.systemMemorySize));
  // An unchecked report is not recorded either, so it does not hold back a later checked one with
  // the same content.
  if (!checkCache) {
    PostForm(address, form, [](bool) {});
    return;
  }
  // The digest is kept only once the server has the report, so a failed post is sent again
  // the next time the same error happens.
  inFlight_.insert(digest);
  PostForm(address, form, [this, digest](bool accepted) {
    // Removed whatever the outcome: a digest left here after a failure would block every retry
    // until the reporter is created again.
    inFlight_.erase(digest);
    if (accepted) Remember(digest);
  });
}

void GameReporter::ReportHttp(const std::vector<std::pair<std::string, std::string>>& fields,
                              std::string_view httpUrl) {
  const std::string address = AddressFor(httpUrl);
  if (address.empty() || fields.empty()) return;
  engine::WebForm form;
  // Fields are added in the caller's order, with no digest and no duplicate check, so each call
  // with an address and at least one field posts again.
  for (const auto& [key, value] : fields) form.AddField(key, value);
  PostForm(address, form, [](bool) {});
}

}  // namespace qv
