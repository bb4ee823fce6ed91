// Sends error reports to the collection server as url-encoded form posts. A standard report
// carries the MD5 digest of its text; with the cache check on, a text whose report the server
// accepted once is never sent again, not even after a restart (the digests live in the local
// database). While the server address is empty nothing is sent. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class WebForm;
class WebRequest;
}  // namespace engine

namespace qv {

class GameReporter {
 public:
  explicit GameReporter(engine::Engine&);

  // The reporter of the current engine; made on first use, which loads the report cache.
  static GameReporter* INSTANCE();
  // The server address the scripts set; "" turns reporting off.
  static const std::string& HttpReportUrl();
  static void set_HttpReportUrl(std::string url);

  // Posts device, stack, md5, version, os and info to `httpUrl` (or HttpReportUrl when empty).
  // With `checkCache`, a text already accepted by the server, or one whose post is still under
  // way, is dropped.
  void ReportHttp(std::string_view content, std::string_view deviceId, std::string_view httpUrl = "",
                  bool checkCache = false);
  // Posts one form field per pair, in order; nothing for no pairs.
  void ReportHttp(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view httpUrl = "");

  int reportCacheSize() const { return reportCacheSize_; }

 private:
  std::string AddressFor(std::string_view httpUrl) const;
  // Posts a form; `done` learns whether the server accepted it (a 2xx answer).
  void PostForm(const std::string& url, const engine::WebForm& form, std::function<void(bool accepted)> done);
  // Stores a digest once the server accepted its report.
  void Remember(const std::string& digest);

  std::string httpReportUrl_;
  std::unordered_set<std::string> reportCheckCache_;
  std::unordered_set<std::string> inFlight_;
  int reportCacheSize_ = 0;
  std::vector<std::shared_ptr<engine::WebRequest>> posts_;  // in flight
};

}  // namespace qv
