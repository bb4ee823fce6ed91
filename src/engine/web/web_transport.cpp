/*
 * Carries requests over libcurl, one Transfer for each. Start queues a transfer, a later frame's
 * Pump begins it, curl's callbacks pass the bytes to the request and its handler, and Complete
 * turns curl's code and the HTTP status into a result. Transfers point at their requests without
 * keeping them alive, and a transfer leaves transfers_ before its request is finished. Finishing
 * runs callbacks that may send, cancel or destroy other requests, so each pass collects its
 * candidates first and looks them up again before it acts.
 */
#include "engine/web/web_transport.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/stress/stress.h"
#include "engine/web/curl_library.h"
#include "engine/web/web_request.h"

namespace engine {

namespace {

// Bigger reads mean fewer callbacks per frame on fast links (a 50 MB loopback download runs
// about 10% faster with 1 MiB than with 256 KiB). The stress build takes the smallest curl allows.
constexpr long kReceiveBufferBytes = kStressBuild ? 1024 : 1 << 20;
constexpr long kMaxRedirects = 10;
// Bounds how much of a server's status line can end up in error().
constexpr size_t kMaxStatusLine = 256;

// Folds ASCII letters only, so the C locale has no say; different lengths compare unequal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Refuses spaces and control characters, so "a b" has to arrive as "a%20b"; bytes from 0x80 up
// pass.
bool IsWellFormedUrl(std::string_view url) {
  return !url.empty() && std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace

// One request's stay in the pump. curl holds its address as callback data, so it lives behind a
// unique_ptr and keeps its place even when transfers_ grows.
struct WebTransport::Transfer {
  explicit Transfer(WebRequest& r, int frame, double now) : request(&r), queuedFrame(frame), startedAt(now) {}
  ~Transfer() {
    // The handle refers to the header list, so it goes first.
    if (easy != nullptr) curl->easyCleanup(easy);
    if (headers != nullptr) curl->slistFreeAll(headers);
  }

  WebRequest* request;
  const CurlLibrary* curl = nullptr;  // set with the handle
  int queuedFrame;
  double startedAt;  // engine real time of the send, for the time-out
  bool local = false;
  // Set even when the start fails, so that no transfer is begun twice.
  bool begun = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool lengthSeen = false;
  std::string statusLine;
  // Filled by a handler that refuses data. curl reports only a failed write then, and this text
  // lets Complete tell a refusal from a broken connection.
  std::string handlerError;
  // curl writes here through CURLOPT_ERRORBUFFER, so it must last as long as the handle.
  char curlError[CURL_ERROR_SIZE] = {};

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    // Every answer in a chain of redirects opens with such a line; the last one's status is kept
    // and its length looked up afresh.
    if (line.starts_with("HTTP/")) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      t->statusLine = line.substr(0, kMaxStatusLine);
      t->lengthSeen = false;
    }
    return size * count;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    WebRequest& r = *t->request;
    const size_t bytes = size * count;
    if (!t->lengthSeen) {
      t->lengthSeen = true;
      // Stays negative when the server announced no length; expected_ is then left alone.
      curl_off_t length = -1;
      t->curl->easyGetinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (length >= 0) {
        r.expected_ = static_cast<uint64_t>(length);
        // The handler hears the length before the first byte, so it can refuse a body before any
        // of it is stored.
        if (r.download_ && !r.download_->OnContentLength(r.expected_, t->handlerError)) return CURL_WRITEFUNC_ERROR;
      }
    }
    r.downloaded_ += bytes;
    if (r.download_ && !r.download_->OnData(reinterpret_cast<const uint8_t*>(data), bytes, t->handlerError))
      return CURL_WRITEFUNC_ERROR;
    // A smaller count would make curl end the transfer with a write error.
    return bytes;
  }

  // Takes only the upload side from curl, as OnBody counts the download itself. Returning 0 lets
  // the transfer go on.
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded) {
    WebRequest& r = *static_cast<Transfer*>(user)->request;
    r.upload_total_ = static_cast<uint64_t>(std::max<curl_off_t>(0, uploadTotal));
    r.uploaded_ = static_cast<uint64_t>(std::max<curl_off_t>(0, uploaded));
    return 0;
  }
};

WebTransport::WebTransport(Engine& engine) : engine_(engine), pump_(engine.AddPump([this] { Pump(); })) {}

WebTransport::~WebTransport() {
  engine_.RemovePump(pump_);
  for (auto& t : transfers_) {
    if (t->easy != nullptr) curl_->multiRemoveHandle(multi_, t->easy);
    // The engine is going: settle the request but call no one back.
    t->request->Settle(WebRequest::Result::ConnectionError, "Request aborted");
  }
  // Frees the easy handles, detached above, while the multi handle still exists.
  transfers_.clear();
  if (multi_ != nullptr) curl_->multiCleanup(multi_);
}

WebTransport& WebTransport::Current() { return Engine::Current().Module<WebTransport>(); }

void WebTransport::Start(WebRequest& request) {
  // A request sent in frame 7 begins in frame 8 at the earliest, even if a callback of a running
  // pump sent it. The time-out already counts from here.
  auto t = std::make_unique<Transfer>(request, engine_.frameCount(), engine_.realtimeSinceStartup());
  t->local = request.download_ && request.download_->CanServeLocally();
  transfers_.push_back(std::move(t));
}

void WebTransport::Cancel(WebRequest& request) { Take(Find(&request, nullptr)); }

WebTransport::Transfer* WebTransport::Find(const WebRequest* request, const void* easy) const {
  for (const auto& t : transfers_)
    if (request != nullptr ? t->request == request : t->easy == easy) return t.get();
  return nullptr;
}

std::unique_ptr<WebTransport::Transfer> WebTransport::Take(Transfer* transfer) {
  // Compares addresses without following them, so an unknown pointer simply gives null.
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == transfer; });
  if (transfer == nullptr || it == transfers_.end()) return nullptr;
  std::unique_ptr<Transfer> t = std::move(*it);
  transfers_.erase(it);
  // Detached but not yet freed: Complete still reads the status from the handle.
  if (t->easy != nullptr) curl_->multiRemoveHandle(multi_, t->easy);
  return t;
}

bool WebTransport::CurlReady(std::string& error) {
  if (multi_ != nullptr) return true;
  // After a failure curl_ stays null, so the next transfer asks for the library again.
  if (curl_ == nullptr && (curl_ = CurlLibrary::Shared(error)) == nullptr) return false;
  multi_ = curl_->multiInit();
  if (multi_ == nullptr) error = "libcurl could not start a transfer pump";
  return multi_ != nullptr;
}

bool WebTransport::BeginTransfer(Transfer& t, std::string& error) {
  WebRequest& r = *t.request;
  t.begun = true;
  if (!IsWellFormedUrl(r.url_)) {
    error = "Malformed URL \"" + r.url_ + "\"";
    return false;
  }
  if (!CurlReady(error)) return false;
  t.curl = curl_;
  t.easy = curl_->easyInit();
  if (t.easy == nullptr) {
    error = "libcurl could not make a transfer";
    return false;
  }
  CURL* e = t.easy;
  // The call is variadic, so each value must have exactly the type curl reads for its option;
  // hence the L suffixes and the curl_off_t cast.
  const auto set = curl_->easySetopt;
  set(e, CURLOPT_URL, r.url_.c_str());
  set(e, CURLOPT_ERRORBUFFER, t.curlError);
  set(e, CURLOPT_NOSIGNAL, 1L);
  // Plain web and local files only; a redirect can never lead to a local file.
  set(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(e, CURLOPT_FOLLOWLOCATION, 1L);
  set(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Loopback traffic never goes through a proxy set in the environment.
  set(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  set(e, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  set(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  set(e, CURLOPT_WRITEDATA, &t);
  set(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  set(e, CURLOPT_HEADERDATA, &t);
  set(e, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  set(e, CURLOPT_XFERINFODATA, &t);
  set(e, CURLOPT_NOPROGRESS, 0L);

  // GET and HEAD leave upload_ unsent. Other methods are set up as a POST, with an empty body if
  // need be, and CUSTOMREQUEST then puts in the name, such as "PUT".
  if (r.method_ == "GET") {
    set(e, CURLOPT_HTTPGET, 1L);
  } else if (r.method_ == "HEAD") {
    set(e, CURLOPT_NOBODY, 1L);
  } else {
    static const uint8_t kNoBody = 0;
    // curl does not copy these bytes; they stay in upload_, which cannot be replaced after the
    // send. An empty body still needs an address, as a null one would make curl ask a read
    // callback for the data.
    const uint8_t* body = r.upload_ && !r.upload_->data().empty() ? r.upload_->data().data() : &kNoBody;
    set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.upload_ ? r.upload_->data().size() : 0));
    set(e, CURLOPT_POSTFIELDS, body);
    if (r.method_ != "POST") set(e, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
  }

  bool hasContentType = false;
  for (const auto& [name, value] : r.headers_) {
    hasContentType |= EqualsIgnoringCase(name, "Content-Type");
    // "Name;" is curl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // curl copies the line, but the list itself must outlive the transfer, so t owns it.
    t.headers = curl_->slistAppend(t.headers, line.c_str());
  }
  if (r.upload_ && !hasContentType) {
    const std::string& type = r.upload_->contentType();
    std::string line = "Content-Type: " + (type.empty() ? std::string("application/octet-stream") : type);
    t.headers = curl_->slistAppend(t.headers, line.c_str());
  }
  // Bodies go out at once rather than after a "100 Continue" round trip.
  t.headers = curl_->slistAppend(t.headers, "Expect:");
  set(e, CURLOPT_HTTPHEADER, t.headers);
  if (curl_->multiAddHandle(multi_, e) != CURLM_OK) {
    error = "libcurl could not start the transfer";
    return false;
  }
  return true;
}

void WebTransport::ServeQueued(int frame) {
  picked_.clear();
  for (const auto& t : transfers_)
    if (!t->begun && t->queuedFrame < frame) picked_.push_back(t->request);
  // Completions run callbacks that may send or drop requests, so look each one up again.
  for (WebRequest* request : picked_) {
    // The picked request may be destroyed by now; Find only compares its address.
    Transfer* t = Find(request, nullptr);
    if (t == nullptr || t->begun || t->queuedFrame >= frame) continue;
    // A handler that offered to serve locally but then cannot falls through to curl.
    if (t->local && request->download_->ServeLocally()) {
      Take(t);
      request->Finish(WebRequest::Result::Success, {});
    } else if (std::string error; !BeginTransfer(*t, error)) {
      Take(t);
      request->Finish(WebRequest::Result::ConnectionError, std::move(error));
    }
  }
}

void WebTransport::Complete(void* easy, int code) {
  std::unique_ptr<Transfer> t = Take(Find(nullptr, easy));
  // A callback of an earlier completion may have cancelled this one.
  if (!t) return;
  WebRequest& r = *t->request;
  long status = 0;
  curl_->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  r.response_code_ = status;
  WebRequest::Result result = WebRequest::Result::Success;
  std::string error;
  // To curl a 404 is a good transfer, so the status decides. A file read has status 0 and goes on
  // to the handler.
  if (code == CURLE_OK && status >= 400) {
    result = WebRequest::Result::ProtocolError;
    error = t->statusLine.empty() ? "HTTP " + std::to_string(status) : t->statusLine;
  } else if (code == CURLE_OK) {
    if (r.download_ && !r.download_->OnComplete(error)) result = WebRequest::Result::DataProcessingError;
  } else if (!t->handlerError.empty()) {
    result = WebRequest::Result::DataProcessingError;
    error = std::move(t->handlerError);
  } else {
    result = WebRequest::Result::ConnectionError;
    error = t->curlError[0] != '\0' ? t->curlError : curl_->easyStrerror(static_cast<CURLcode>(code));
  }
  // error holds its own copy of the text by now, so the handle can go before callbacks run.
  t.reset();
  r.Finish(result, std::move(error));
}

void WebTransport::CheckTimeouts() {
  const double now = engine_.realtimeSinceStartup();
  auto expired = [now](const Transfer& t) {
    // With a time-out of 5, a request sent at 10.0 expires in the first pump at 15.0 or later.
    return t.request->timeout_ > 0 && now - t.startedAt >= t.request->timeout_;
  };
  picked_.clear();
  for (const auto& t : transfers_)
    if (expired(*t)) picked_.push_back(t->request);
  // As in ServeQueued: callbacks of one time-out may change the others.
  for (WebRequest* request : picked_) {
    Transfer* t = Find(request, nullptr);
    // The clock is checked again because a new request may sit at a freed one's address.
    if (t == nullptr || !expired(*t)) continue;
    Take(t);
    request->Finish(WebRequest::Result::ConnectionError, "Request timeout");
  }
}

void WebTransport::Pump() {
  if (transfers_.empty()) return;
  ServeQueued(engine_.frameCount());
  if (multi_ != nullptr) {
    int running = 0;
    curl_->multiPerform(multi_, &running);
    // The codes are copied out first, since a curl message does not survive the removal of its
    // handle, which Complete does.
    finished_.clear();
    int left = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi_, &left))
      if (msg->msg == CURLMSG_DONE) finished_.emplace_back(msg->easy_handle, static_cast<int>(msg->data.result));
    for (const auto& [easy, code] : finished_) Complete(easy, code);
  }
  // Comes after the completions, so an answer that arrives in the same pump beats its time-out.
  CheckTimeouts();
  // Last, so that only requests still queued or running report progress.
  for (const auto& t : transfers_) t->request->op_->SetProgress(t->request->downloadProgress());
}

}  // namespace engine
