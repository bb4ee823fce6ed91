// Callback objects with an identity. Copies share one target, and two callbacks compare equal
// exactly when one is a copy of the other: that is how a holder recognises a callback it was
// given before (a script function always converts to the same callback object). An empty
// callback stands for "none". Main thread only, like everything that stores them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace qv {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: none, as in a null function value
  // Wraps any callable of this shape; an empty std::function or a null function pointer gives none.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&, Args...>)
  Callback(F&& f) {  // NOLINT: implicit, so that lambdas pass where a callback is expected
    std::function<R(Args...)> fn(std::forward<F>(f));
    if (fn) target_ = std::make_shared<const std::function<R(Args...)>>(std::move(fn));
  }

  // Calls the target; the callback must not be empty.
  R operator()(Args... args) const { return (*target_)(std::forward<Args>(args)...); }
  explicit operator bool() const { return target_ != nullptr; }

  friend bool operator==(const Callback& a, const Callback& b) { return a.target_ == b.target_; }
  friend bool operator==(const Callback& a, std::nullptr_t) { return a.target_ == nullptr; }

 private:
  std::shared_ptr<const std::function<R(Args...)>> target_;
};

// The callback without arguments or result, the most common kind.
using Action = Callback<void()>;

}  // namespace qv
