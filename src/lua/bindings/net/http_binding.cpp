// Http: the one-shot HTTP request component. Configuration and send calls return the component
// so that script calls chain; the modes are passed as their numbers (Get 0, Post 1).
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/net/net_bindings.h"
#include "net/http/http.h"

namespace qv {

namespace {

using Bytes = std::vector<uint8_t>;
using Mode = Http::HttpMode;

Http* Create0() { return Http::Create(); }
Http* Create2(Mode mode, std::string url) { return Http::Create(mode, std::move(url)); }
Http* Create3(engine::GameObject* go, Mode mode, std::string url) { return Http::Create(go, mode, std::move(url)); }

Http* SetHeader(Http& self, std::string_view key, std::string_view value) { return self.SetHeader(key, value); }
Http* SetContentType(Http& self, std::string contentType) { return self.SetContentType(std::move(contentType)); }
Http* SetPostText(Http& self, std::string_view text) { return self.SetPostData(text); }
Http* SetPostBytes(Http& self, Bytes bytes) { return self.SetPostData(std::move(bytes)); }
Http* SetPostEncoded(Http& self, std::string_view text, std::string_view encoding) {
  return self.SetPostData(text, encoding);
}
Http* SetFormData(Http& self, std::string_view key, std::string_view value) { return self.SetFormData(key, value); }
Http* SetTimeOut(Http& self, int timeOut) { return self.SetTimeOut(timeOut); }
Http* DontDestroyOnCompleted(Http& self, bool dontDestroy) { return self.DontDestroyOnCompleted(dontDestroy); }
Http* Send0(Http& self) { return self.Send(); }
Http* Send2(Http& self, Mode mode, std::string url) { return self.Send(mode, std::move(url)); }
Http* Get(Http& self, std::string url) { return self.Get(std::move(url)); }
Http* PostText(Http& self, std::string url, std::string_view text) { return self.Post(std::move(url), text); }
Http* PostBytes(Http& self, std::string url, Bytes bytes) { return self.Post(std::move(url), std::move(bytes)); }
Http* PostEncoded(Http& self, std::string url, std::string_view text, std::string_view encoding) {
  return self.Post(std::move(url), text, encoding);
}
void OnCompleted(Http& self, Http::Listener listener) { self.OnCompleted(listener); }
void OffCompleted(Http& self, Http::Listener listener) { self.OffCompleted(listener); }

int64_t ResponseCode(Http& self) { return self.responseCode(); }
bool IsDone(Http& self) { return self.isDone(); }
bool HasError(Http& self) { return self.hasError(); }
std::string Error(Http& self) { return self.error(); }
Bytes ResponseData(Http& self) { return self.responseData(); }
std::string ResponseText(Http& self) { return self.responseText(); }

}  // namespace

void Lua_Http::reg(lua_State* L) {
  // A string body goes to the text forms (listed first); a ByteArray to the byte forms.
  engine::LuaClass<Http>(L, "Http")
      .Base<engine::Behaviour>()
      .Static<&Create0, &Create2, &Create3>("Create")
      .Method<&SetHeader>("SetHeader")
      .Method<&SetContentType>("SetContentType")
      .Method<&SetPostText, &SetPostBytes, &SetPostEncoded>("SetPostData")
      .Method<&SetFormData>("SetFormData")
      .Method<&SetTimeOut>("SetTimeOut")
      .Method<&DontDestroyOnCompleted>("DontDestroyOnCompleted")
      .Method<&Send0, &Send2>("Send")
      .Method<&Get>("Get")
      .Method<&PostText, &PostBytes, &PostEncoded>("Post")
      .Method<&OnCompleted>("OnCompleted")
      .Method<&OffCompleted>("OffCompleted")
      .Property<&ResponseCode>("responseCode")
      .Property<&IsDone>("isDone")
      .Property<&HasError>("hasError")
      .Property<&Error>("error")
      .Property<&ResponseData>("responseData")
      .Property<&ResponseText>("responseText");
}

}  // namespace qv
