// Callback objects with an identity. Copies share one target, and two callbacks compare equal
// exactly when one is a copy of the other: that is how a holder recognises a callback it was
// given before (a script function always converts to the same callback object). An empty
// callback stands for "none". Callbacks combine into invocation lists ("+=") and are removed
// from them again ("-="), as holders of several listeners need. Main thread only, like
// everything that stores them.
//
// The optional Tag makes callback types of the same shape distinct types: a callback of one is
// never accepted where the other is expected.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

template <class Signature, class Tag = void>
class Callback;

template <class R, class... Args, class Tag>
class Callback<R(Args...), Tag> {
 public:
  using Function = std::function<R(Args...)>;
  // What copies share: one function, or an invocation list of single callbacks (two or more).
  struct Target {
    Function function;
    std::vector<Callback> list;
  };

  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: none, as in a null function value
  // Wraps any callable of this shape; an empty std::function or a null function pointer gives none.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&, Args...>)
      Callback(F&& f) {  // NOLINT: implicit, so that lambdas pass where a callback is expected
    Function fn(std::forward<F>(f));
    if (fn) target_ = std::make_shared<const Target>(Target{std::move(fn), {}});
  }

  // The callback over a shared target (bridges that hand out one callback object again).
  static Callback Over(std::shared_ptr<const Target> target) {
    Callback out;
    out.target_ = std::move(target);
    return out;
  }
  const std::shared_ptr<const Target>& target() const { return target_; }

  // Calls the target (each callback of a list in order; the last one's result is the result).
  // The callback must not be empty.
  R operator()(Args... args) const {
    if (target_->list.empty()) return target_->function(std::forward<Args>(args)...);
    // Copy the list: a listener may change the holder that this callback came from.
    const std::shared_ptr<const Target> keep = target_;
    const std::vector<Callback>& list = keep->list;
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i](args...);
    return list.back()(args...);
  }
  explicit operator bool() const { return target_ != nullptr; }

  // `a` followed by `b`; either may be empty.
  static Callback Combine(const Callback& a, const Callback& b) {
    if (!a) return b;
    if (!b) return a;
    std::vector<Callback> list = a.Singles();
    const std::vector<Callback> tail = b.Singles();
    list.insert(list.end(), tail.begin(), tail.end());
    return FromList(std::move(list));
  }
  // `from` without the last occurrence of `what` (its whole invocation list, in order); `from`
  // unchanged when `what` is empty or not part of it.
  static Callback Remove(const Callback& from, const Callback& what) {
    if (!from || !what) return from;
    if (from == what) return nullptr;
    std::vector<Callback> list = from.Singles();
    const std::vector<Callback> part = what.Singles();
    auto found = std::find_end(list.begin(), list.end(), part.begin(), part.end());
    if (found == list.end()) return from;
    list.erase(found, found + static_cast<std::ptrdiff_t>(part.size()));
    return FromList(std::move(list));
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.target_ == b.target_) return true;
    return a.target_ && b.target_ && !a.target_->list.empty() && a.target_->list == b.target_->list;
  }
  friend bool operator==(const Callback& a, std::nullptr_t) { return a.target_ == nullptr; }

 private:
  std::vector<Callback> Singles() const {
    if (target_->list.empty()) return {*this};
    return target_->list;
  }
  static Callback FromList(std::vector<Callback> list) {
    if (list.empty()) return nullptr;
    if (list.size() == 1) return list.front();
    return Over(std::make_shared<const Target>(Target{Function(), std::move(list)}));
  }

  std::shared_ptr<const Target> target_;
};

// The callback without arguments or result, the most common kind.
using Action = Callback<void()>;

}  // namespace qv
