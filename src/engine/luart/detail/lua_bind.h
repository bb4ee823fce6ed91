// Typed call wrappers: turn a host function, member function, field or property into a
// lua_CFunction at compile time (no lookup by name at call time).
//
// Failure protocol: Lua is C, so lua_error is a longjmp. A wrapper's body runs inside Guarded,
// which catches every C++ exception and copies its text into a trivially destructible buffer;
// only once the body's objects are gone does the trampoline raise the script error. No C++
// exception crosses a Lua frame and no Lua error unwinds a C++ frame that owns objects.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/luart/lua_api.h"
#include "engine/luart/lua_protected.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/lua_stack.h"
#include "engine/luart/script_error.h"

namespace engine::lua_detail {

inline constexpr int kRaise = -1;

// A failed call's message, kept until the call's C++ objects are gone.
struct ErrorText {
  static constexpr size_t kMax = 1024;
  char text[kMax];
  size_t size;
};
static_assert(std::is_trivially_destructible_v<ErrorText>);

void CopyError(ErrorText& out, const char* text) noexcept;
// Pushes the message and raises it; never returns.
int RaiseError(lua_State* L, const ErrorText& error);

using Body = int (*)(lua_State*);

template <Body B>
int Guarded(lua_State* L, ErrorText& error) noexcept {
  try {
    return B(L);
  } catch (const std::exception& e) {
    CopyError(error, e.what());
  } catch (...) {
    CopyError(error, "unknown host error");
  }
  return kRaise;
}

// --- stack check --------------------------------------------------------------------------------

// Test builds check, on the way out of every trampoline and metamethod of the runtime, that the
// function leaves the stack as it found it plus the results it answers: Lua keeps only the top
// `results` values, so a wrapper that pushes more (or fewer) than it counts hands scripts the
// wrong values without any error. Optimised builds check only with QV_LUA_STACK_CHECK defined.
#if !defined(NDEBUG) || defined(QV_LUA_STACK_CHECK)
inline constexpr bool kStackCheck = true;
#else
inline constexpr bool kStackCheck = false;
#endif

// Writes to stderr which function left how many values where it should have left how many
// (the member's script name when a registered class holds `function`), then aborts.
[[noreturn]] void StackCheckFailed(lua_State* L, lua_CFunction function, const char* hostName, int entryTop,
                                   int results);

// The stack top on entry, where the check needs it.
inline int EntryTop(lua_State* L) {
  if constexpr (kStackCheck) {
    return lua_gettop(L);
  } else {
    return 0;
  }
}

// What `function` answers Lua: `results`, once the check has found the stack at entry + results.
inline int Answer(lua_State* L, lua_CFunction function, const char* hostName, int entryTop, int results) {
  if constexpr (kStackCheck) {
    if (lua_gettop(L) != entryTop + results) StackCheckFailed(L, function, hostName, entryTop, results);
  }
  return results;
}

// The lua_CFunction of a body: runs it guarded, then raises from a frame that owns nothing.
template <Body B>
int Trampoline(lua_State* L) {
  const int entryTop = EntryTop(L);
  ErrorText error;
  const int results = Guarded<B>(L, error);
  if (results == kRaise) return RaiseError(L, error);
  return Answer(L, &Trampoline<B>, __PRETTY_FUNCTION__, entryTop, results);
}

// --- self ---------------------------------------------------------------------------------------

[[noreturn]] void ThrowBadSelf(lua_State* L, const void* key);
[[noreturn]] void ThrowEmptyHandle(lua_State* L, const void* key);

// The object a method is called on (index 1); a destroyed object or a value of another type
// is a script error.
template <class T>
T& Self(lua_State* L) {
  if (LuaHostBox* box = BoxAt(L, 1); box != nullptr && box->cls->key == LuaKeyOf<T>()) {
    if (void* p = box->resolve(box)) return *static_cast<T*>(p);
  } else if (box != nullptr) {
    bool matched = false;
    if (void* p = Upcast(box, LuaKeyOf<T>(), matched)) return *static_cast<T*>(p);
  }
  ThrowBadSelf(L, LuaKeyOf<T>());
}

// Classes registered as shared handles (LuaClass<std::shared_ptr<C>>): their members may be
// C's own member functions and fields, called on the object the handle names.
template <class T>
struct SharedHandle {
  static constexpr bool kIs = false;
};
template <class E>
struct SharedHandle<std::shared_ptr<E>> {
  static constexpr bool kIs = true;
  using Element = E;
};

// The object a member of C is called on, for a member registered on class Holder: the handle's
// object when Holder is a shared handle to a C (an empty handle is a script error), otherwise
// the object at index 1 as C.
template <class Holder, class C>
C& SelfAs(lua_State* L) {
  if constexpr (SharedHandle<Holder>::kIs && !std::is_same_v<C, Holder>) {
    using Element = typename SharedHandle<Holder>::Element;
    static_assert(std::is_base_of_v<C, Element>,
                  "a member of a shared handle's class must belong to the class the handle names");
    // A handle of a derived shared-handle class: its element, converted.
    if (LuaHostBox* box = BoxAt(L, 1);
        box != nullptr && box->cls->key != LuaKeyOf<Holder>() && box->cls->elementOf != nullptr) {
      bool matched = false;
      if (void* element = UpcastElement(box, LuaKeyOf<Holder>(), matched)) return *static_cast<Element*>(element);
      if (matched) ThrowEmptyHandle(L, LuaKeyOf<Holder>());
      ThrowBadSelf(L, LuaKeyOf<Holder>());
    }
    Holder& handle = Self<Holder>(L);
    if (!handle) ThrowEmptyHandle(L, LuaKeyOf<Holder>());
    return *handle;
  } else {
    return Self<C>(L);
  }
}

// Where a member finds its object: SelfAs, except that a member written over a shared handle
// itself, called on a handle of a derived shared-handle class, gets a base handle that shares
// the derived one's ownership (held here for the call).
template <class Holder, class C>
struct SelfSlot {
  C& Get(lua_State* L) { return SelfAs<Holder, C>(L); }
};
template <class E>
struct SelfSlot<std::shared_ptr<E>, std::shared_ptr<E>> {
  using Handle = std::shared_ptr<E>;
  Handle converted;
  Handle& Get(lua_State* L) {
    if (LuaHostBox* box = BoxAt(L, 1);
        box != nullptr && box->cls->key != LuaKeyOf<Handle>() && box->cls->elementOf != nullptr) {
      bool matched = false;
      void* element = UpcastElement(box, LuaKeyOf<Handle>(), matched);
      if (!matched) ThrowBadSelf(L, LuaKeyOf<Handle>());
      if (element != nullptr) converted = Handle(box->cls->ownerOf(box->resolve(box)), static_cast<E*>(element));
      return converted;  // empty for an empty handle, as the member's own class would give it
    }
    return Self<Handle>(L);
  }
};

// --- signatures ---------------------------------------------------------------------------------

template <class F>
struct FnTraits;
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Ret = R;
  using Class = void;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Ret = R;
  using Class = C;
  using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

template <class P>
using Plain = std::remove_cvref_t<P>;

// What a parameter is read into: a reference for host objects, a value otherwise.
template <class P>
using Held = decltype(LuaType<Plain<P>>::Read(nullptr, 0));

// Hands a read argument to the parameter: lvalues where the parameter or the read value is a
// reference (so host values are copied, never moved out of their userdata), else moved.
template <class P, class H, class V>
decltype(auto) PassArg(V& v) {
  if constexpr (std::is_reference_v<H> || std::is_lvalue_reference_v<P>) {
    return static_cast<V&>(v);
  } else {
    return static_cast<V&&>(v);
  }
}

// Whether the argument at `index` can be passed as P. Host texts may be null, and scripts pass
// nil for that: nil fits a text parameter too (and reads as the empty text).
template <class P>
bool ArgFits(lua_State* L, int index) {
  if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
    if (lua_isnoneornil(L, index)) return true;
  }
  return LuaType<P>::Is(L, index);
}

template <class... A, size_t... I>
bool MatchArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>) {
  return (ArgFits<Plain<A>>(L, first + static_cast<int>(I)) && ...);
}

// Pushes the values of a body in protected mode: running out of memory in a push throws
// LuaMemoryError (the call's script error) instead of skipping the destructors of the body's
// objects. Answers the number of values pushed.
template <class... V>
int PushResults(lua_State* L, V&&... values) {
  int pushed = 0;
  RunProtectedOrThrow(
      L,
      [&](lua_State* L) {
        pushed = (0 + ... + LuaPush(L, std::forward<V>(values)));
        return pushed;
      },
      0, LUA_MULTRET);
  return pushed;
}

// Reads A... from `first` on, calls f with them and pushes the result; answers the result count.
// (Reads never raise: they throw, or run what may raise in protected mode.)
template <class R, class... A, class F, size_t... I>
int InvokeWith([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, F&& f, std::index_sequence<I...>) {
  using Tuple = std::tuple<Held<A>...>;
  Tuple args{LuaType<Plain<A>>::Read(L, first + static_cast<int>(I))...};
  if constexpr (std::is_void_v<R>) {
    f(PassArg<A, std::tuple_element_t<I, Tuple>>(std::get<I>(args))...);
    return 0;
  } else {
    decltype(auto) result = f(PassArg<A, std::tuple_element_t<I, Tuple>>(std::get<I>(args))...);
    using Result = decltype(result);
    // A push that may need memory goes protected when this frame owns something to destroy.
    constexpr bool kOwns = !std::is_trivially_destructible_v<Tuple> ||
                           (!std::is_reference_v<Result> && !std::is_trivially_destructible_v<Result>);
    if constexpr (kOwns && kPushAllocates<Plain<Result>>) {
      return PushResults(L, std::forward<Result>(result));
    } else {
      return LuaPush(L, std::forward<Result>(result));
    }
  }
}

// A host function as a script member. Instance members take their object from index first-1
// and their parameters from `first` on; static members read parameters from `first` on.
//   member function pointers       -> instance members of their class
//   free functions, kInstance      -> instance members whose first parameter is the object
//                                     (T& or T*), as extension methods are
//   free functions, !kInstance     -> static members
// Holder is the class the member is registered on (void: the object's own class); see SelfAs.
template <auto F, bool kInstance, class Holder = void, class Traits = FnTraits<decltype(F)>,
          class Args = typename Traits::Args>
struct Callable;

template <auto F, bool kInstance, class Holder, class Traits, class... A>
requires(!std::is_void_v<typename Traits::Class>) struct Callable<F, kInstance, Holder, Traits, std::tuple<A...>> {
  using C = typename Traits::Class;
  static constexpr int kArity = sizeof...(A);
  static bool Matches(lua_State* L, int first) { return MatchArgs<A...>(L, first, std::index_sequence_for<A...>{}); }
  static int Run(lua_State* L, int first) {
    SelfSlot<Holder, C> slot;
    C& self = slot.Get(L);
    return InvokeWith<typename Traits::Ret, A...>(
        L, first, [&self](auto&&... a) -> decltype(auto) { return (self.*F)(std::forward<decltype(a)>(a)...); },
        std::index_sequence_for<A...>{});
  }
};

template <auto F, class Holder, class Traits, class S, class... A>
requires std::is_void_v<typename Traits::Class>
struct Callable<F, true, Holder, Traits, std::tuple<S, A...>> {
  using C = std::remove_cvref_t<std::remove_pointer_t<S>>;
  static constexpr int kArity = sizeof...(A);
  static bool Matches(lua_State* L, int first) { return MatchArgs<A...>(L, first, std::index_sequence_for<A...>{}); }
  static int Run(lua_State* L, int first) {
    SelfSlot<Holder, C> slot;
    C& self = slot.Get(L);
    return InvokeWith<typename Traits::Ret, A...>(
        L, first,
        [&self](auto&&... a) -> decltype(auto) {
          if constexpr (std::is_pointer_v<S>) {
            return F(&self, std::forward<decltype(a)>(a)...);
          } else {
            return F(self, std::forward<decltype(a)>(a)...);
          }
        },
        std::index_sequence_for<A...>{});
  }
};

template <auto F, class Holder, class Traits, class... A>
requires std::is_void_v<typename Traits::Class>
struct Callable<F, false, Holder, Traits, std::tuple<A...>> {
  static constexpr int kArity = sizeof...(A);
  static bool Matches(lua_State* L, int first) { return MatchArgs<A...>(L, first, std::index_sequence_for<A...>{}); }
  static int Run(lua_State* L, int first) {
    return InvokeWith<typename Traits::Ret, A...>(L, first, F, std::index_sequence_for<A...>{});
  }
};

// --- bodies -------------------------------------------------------------------------------------

// Where the parameters of a member start: after the object, or after the class table for the
// static setters and constructors that metamethods call.
template <bool kInstance>
inline constexpr int kFirstArg = kInstance ? 2 : 1;

template <auto F, bool kInstance, int First = kFirstArg<kInstance>, class Holder = void>
int CallBody(lua_State* L) {
  return Callable<F, kInstance, Holder>::Run(L, First);
}

template <auto F, bool kInstance, class Holder = void>
bool TryOverload(lua_State* L, int first, int count, int& results) {
  using C = Callable<F, kInstance, Holder>;
  if (C::kArity != count || !C::Matches(L, first)) return false;
  results = C::Run(L, first);
  return true;
}

[[noreturn]] void ThrowNoOverload();

// Overloads: the first form whose parameter count and types match the arguments.
template <bool kInstance, class Holder, auto... Fs>
int OverloadBody(lua_State* L) {
  constexpr int first = kFirstArg<kInstance>;
  const int count = lua_gettop(L) - first + 1;
  int results = 0;
  if (!(TryOverload<Fs, kInstance, Holder>(L, first, count, results) || ...)) ThrowNoOverload();
  return results;
}

template <bool kInstance, class Holder, auto... Fs>
constexpr lua_CFunction MemberFunction() {
  static_assert(sizeof...(Fs) > 0, "a member needs at least one form");
  if constexpr (sizeof...(Fs) == 1) {
    return &Trampoline<&CallBody<Fs..., kInstance, kFirstArg<kInstance>, Holder>>;
  } else {
    return &Trampoline<&OverloadBody<kInstance, Holder, Fs...>>;
  }
}

// Field accessors as functions, so that fields go through the same wrappers as properties.
template <auto M>
struct FieldAccess;
template <class C, class V, V C::*M>
struct FieldAccess<M> {
  static const V& Get(C& self) { return self.*M; }
  static void Set(C& self, const V& value) { self.*M = value; }
  static constexpr bool kWritable = !std::is_const_v<V>;
};

template <auto P>
struct StaticFieldAccess;
template <class V, V* P>
struct StaticFieldAccess<P> {
  static const V& Get() { return *P; }
  static void Set(const V& value) { *P = value; }
  static constexpr bool kWritable = !std::is_const_v<V>;
};

}  // namespace engine::lua_detail
