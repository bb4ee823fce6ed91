// Base of every engine object (scene objects, components, assets) and the weak handle that
// everyone outside the engine holds. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every Ref to it; the target is cleared when the object is destroyed.
struct Anchor {
  Object* target = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // True once the object has been destroyed (at once or at the end of the frame it was
  // scheduled in); a destroyed object reads as null through every Ref.
  bool destroyed() const { return anchor_->target == nullptr; }

 protected:
  explicit Object(std::string name = {});

  // Called by the owner when the object is destroyed: every Ref reads null from now on.
  void Invalidate() { anchor_->target = nullptr; }

 private:
  template <class>
  friend class Ref;
  friend class Engine;
  int id_;
  std::string name_;
  std::shared_ptr<detail::Anchor> anchor_;
};

// A weak handle to an engine object. Reads as null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, like a pointer
    if (object != nullptr) anchor_ = static_cast<const Object*>(object)->anchor_;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Typed view of the same object, or null when it is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(static_cast<Object*>(get())));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  void reset() { anchor_.reset(); }

 private:
  template <class>
  friend class Ref;
  std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
