// How the socket client's messages reach scripts: Request, Ping, Pong, Response, ResponseV2,
// Broadcast and BroadcastV2 are value classes (scripts construct them; answers handed to script
// callbacks are copies of the answer object, as its run-time class). Main thread only.
#pragma once

#include <memory>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/luart/script_error.h"
#include "net/messages.h"

namespace qv::lua_messages {

using Assets::Network::Bytes;
namespace Interface = Assets::Network::Interface;

// Members every answer class declares: MessageId (read and write), CommandId, ErrorCode, Data,
// MessageType and ResponeTime (read and write).
template <class T>
int32_t MessageIdOf(T& m) {
  return m.MessageId();
}
template <class T>
void SetMessageId(T& m, int32_t id) {
  m.set_MessageId(id);
}
template <class T>
int32_t CommandIdOf(T& m) {
  return m.CommandId();
}
template <class T>
int32_t ErrorCodeOf(T& m) {
  return m.ErrorCode();
}
template <class T>
const Bytes& DataOf(T& m) {
  return m.Data();
}
template <class T>
Interface::MessageType MessageTypeOf(T& m) {
  return m.MessageType();
}
template <class T>
int64_t ResponeTimeOf(T& m) {
  return m.ResponeTime();
}
template <class T>
void SetResponeTime(T& m, int64_t ms) {
  m.set_ResponeTime(ms);
}

template <class T>
void AnswerMembers(engine::LuaClass<T>& cls) {
  cls.template Property<&MessageIdOf<T>, &SetMessageId<T>>("MessageId")
      .template Property<&CommandIdOf<T>>("CommandId")
      .template Property<&ErrorCodeOf<T>>("ErrorCode")
      .template Property<&DataOf<T>>("Data")
      .template Property<&MessageTypeOf<T>>("MessageType")
      .template Property<&ResponeTimeOf<T>, &SetResponeTime<T>>("ResponeTime");
}

// A constructor with several forms, chosen like overloaded members: by argument count, then
// types; none fits -> "No matched override function to call".
template <auto... Fs>
int ConstructorBody(lua_State* L) {
  const int count = lua_gettop(L) - 1;  // index 1 is the class table
  int results = 0;
  if (!(engine::lua_detail::TryOverload<Fs, false>(L, 2, count, results) || ...)) engine::lua_detail::ThrowNoOverload();
  return results;
}

template <class T, auto... Fs>
void SetConstructors(lua_State* L) {
  const engine::LuaClassInfo* cls = engine::lua_detail::FindClass(L, engine::LuaKeyOf<T>());
  engine::lua_detail::SetConstructor(L, *cls, &engine::lua_detail::Trampoline<&ConstructorBody<Fs...>>);
}

}  // namespace qv::lua_messages

namespace engine {

// An answer as scripts see it: a copy of the object as its run-time class; none is nil.
template <>
struct LuaType<std::shared_ptr<qv::Assets::Network::Interface::IResponse>> {
  static int Push(lua_State* L, const std::shared_ptr<qv::Assets::Network::Interface::IResponse>& v) {
    namespace net = qv::Assets::Network;
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    const net::Interface::IResponse* r = v.get();
    if (auto* p = dynamic_cast<const net::BroadcastV2*>(r)) return LuaType<net::BroadcastV2>::Push(L, *p);
    if (auto* p = dynamic_cast<const net::Broadcast*>(r)) return LuaType<net::Broadcast>::Push(L, *p);
    if (auto* p = dynamic_cast<const net::ResponseV2*>(r)) return LuaType<net::ResponseV2>::Push(L, *p);
    if (auto* p = dynamic_cast<const net::Response*>(r)) return LuaType<net::Response>::Push(L, *p);
    if (auto* p = dynamic_cast<const net::Pong*>(r)) return LuaType<net::Pong>::Push(L, *p);
    lua_detail::PushUnregistered(L, typeid(*r).name());
    return 1;
  }
};

}  // namespace engine
