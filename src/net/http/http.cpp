/*
 * Runs web requests for a component, one at a time. The chained setters store the settings, Send
 * applies them to the request that Request() supplies, starts it and hands the operation to the
 * Complete coroutine. Complete waits for the end, calls the listeners and then destroys the
 * component or its object as _destroyMode says. The response readers go through _req, so they lose
 * the old answer once Request() replaces a finished request.
 */
#include "net/http/http.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/web/download_handler.h"
#include "engine/web/upload_handler.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char above 0x7F can be;
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

Http* Http::Create() {
  Http* http = engine::GameObject::Create("Http")->AddComponent<Http>();
  http->_destroyMode = DestroyMode::GameObject;
  return http;
}

Http* Http::Create(HttpMode mode, std::string url) {
  Http* http = Create();
  http->_mode = mode;
  http->_url = std::move(url);
  return http;
}

Http* Http::Create(engine::GameObject* go, HttpMode mode, std::string url) {
  Http* http = go->AddComponent<Http>();
  http->_destroyMode = DestroyMode::OnlyComponent;
  http->_mode = mode;
  http->_url = std::move(url);
  return http;
}

engine::WebRequest& Http::Request() {
  // A finished request cannot be sent again, so its successor gets the stored headers replayed in
  // the order they were set.
  if (!_req || _req->isDone()) {
    _req = engine::WebRequest::Create("");
    for (const auto& [key, value] : _headers) _req->SetRequestHeader(key, value);
  }
  return *_req;
}

Http* Http::SetHeader(std::string_view key, std::string_view value) {
  // Stored first, so that requests made later carry the header too; the call below covers a
  // request that already exists.
  _headers.emplace_back(key, value);
  Request().SetRequestHeader(key, value);
  return this;
}

Http* Http::SetContentType(std::string contentType) {
  // Kept apart from the headers as well, because Send also gives it to the upload handler, where
  // it takes precedence over the form's own type.
  _contentType = std::move(contentType);
  return SetHeader("Content-Type", _contentType);
}

Http* Http::SetPostData(std::vector<uint8_t> bytes) {
  // Even an empty vector counts as a raw body from here on, so Send no longer looks at the form.
  _postData = std::move(bytes);
  return this;
}

Http* Http::SetPostData(std::string_view text, std::string_view encoding) {
  if (EqualsIgnoringCase(encoding, "utf8") || EqualsIgnoringCase(encoding, "utf-8")) {
    _postData = std::vector<uint8_t>(text.begin(), text.end());
  } else if (EqualsIgnoringCase(encoding, "ascii")) {
    std::vector<uint8_t> bytes;
    for (unsigned char c : text) bytes.push_back(c < 0x80 ? c : '?');
    _postData = std::move(bytes);
  } else {
    // _postData keeps whatever it held before the call.
    QVDebug::LogError("Http: unknown text encoding \"" + std::string(encoding) + "\"");
  }
  return this;
}

Http* Http::SetFormData(std::string_view key, std::string_view value) {
  if (!_form) _form = std::make_unique<engine::WebForm>();
  _form->AddField(key, value);
  return this;
}

Http* Http::SetTimeOut(int timeOut) {
  // Negative values become 0, which means no limit.
  _timeout = std::max(0, timeOut);
  return this;
}

Http* Http::DontDestroyOnCompleted(bool dontDestroy) {
  _dontDestroyOnCompleted = dontDestroy;
  return this;
}

Http* Http::Send() {
  // Must come before Request() and the setters below, so that a running request is left untouched.
  if (_asyncOP && !_asyncOP->isDone()) {
    engine::Debug::LogError("http in progress!");
    return this;
  }
  engine::WebRequest& req = Request();
  if (_mode == HttpMode::Post) {
    req.set_method("POST");
    // A raw body wins; the form goes out when there is none.
    std::vector<uint8_t> body;
    std::string type = _contentType;
    if (_postData) {
      body = *_postData;
    } else if (_form) {
      body = _form->data();
      if (type.empty()) type = std::string(engine::WebForm::kContentType);
    }
    // A POST with neither raw body nor form still gets an upload handler, with zero bytes.
    auto upload = std::make_unique<engine::UploadHandlerRaw>(std::move(body));
    if (!type.empty()) upload->set_contentType(type);
    req.set_uploadHandler(std::move(upload));
  } else if (_mode == HttpMode::Get) {
    req.set_method("GET");
  }
  if (_mode == HttpMode::Get || _mode == HttpMode::Post)
    req.set_downloadHandler(std::make_unique<engine::DownloadHandlerBuffer>());
  std::string address = _url;
  if (!address.starts_with("http://") && !address.starts_with("https://")) address = "http://" + address;
  req.set_url(std::move(address));
  req.set_timeout(_timeout);
  // Remembered so that the next Send can tell whether this one is still running; the coroutine
  // holds its own share of the operation.
  _asyncOP = req.SendWebRequest();
  StartCoroutine(Complete(_asyncOP));
  return this;
}

Http* Http::Send(HttpMode mode, std::string url) {
  _mode = mode;
  _url = std::move(url);
  return Send();
}

Http* Http::Get(std::string url) { return Send(HttpMode::Get, std::move(url)); }

Http* Http::Post(std::string url, std::vector<uint8_t> bytes) {
  SetPostData(std::move(bytes));
  return Send(HttpMode::Post, std::move(url));
}

Http* Http::Post(std::string url, std::string_view text, std::string_view encoding) {
  SetPostData(text, encoding);
  return Send(HttpMode::Post, std::move(url));
}

void Http::OnCompleted(const Listener& listener) {
  if (listener) _onCompleted.push_back(listener);
}

void Http::OffCompleted(const Listener& listener) {
  // Removes the first match only: a listener added twice is still called once afterwards.
  auto it = std::find(_onCompleted.begin(), _onCompleted.end(), listener);
  if (it != _onCompleted.end()) _onCompleted.erase(it);
}

std::vector<uint8_t> Http::responseData() const {
  const engine::DownloadHandler* handler = _req ? _req->downloadHandler() : nullptr;
  return handler ? handler->data() : std::vector<uint8_t>{};
}

std::string Http::responseText() const {
  const engine::DownloadHandler* handler = _req ? _req->downloadHandler() : nullptr;
  return handler ? std::string(handler->text()) : std::string();
}

engine::Routine Http::Complete(std::shared_ptr<engine::WebRequestAsyncOperation> op) {
  co_await op;
  // Because the loop runs over this copy, a listener removed during the pass is still called in
  // it, and one added during the pass is not.
  auto listeners = _onCompleted;  // a listener may add or remove listeners
  engine::Ref<Http> self(this);
  for (const auto& listener : listeners) {
    listener(*this);
    // After destruction no member may be read, so the coroutine ends before it reaches the flags
    // below.
    if (!self) co_return;  // a listener destroyed us
  }
  // Read after the listeners ran, so a listener can still call DontDestroyOnCompleted to keep the
  // component. With DestroyMode::DoNot neither branch below applies.
  if (_dontDestroyOnCompleted) co_return;
  if (_destroyMode == DestroyMode::GameObject) {
    engine::Destroy(gameObject());
  } else if (_destroyMode == DestroyMode::OnlyComponent) {
    engine::Destroy(this);
  }
}

void Http::OnDestroy() {
  if (_req) _req->Dispose();
  _onCompleted.clear();
}

}  // namespace qv
