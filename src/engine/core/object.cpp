/*
 * Gives each object an id counted up from 1 and an anchor that its destructor clears for every
 * Ref.
 */
#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_next_instance_id{1};
}

Object::Object(std::string name)
    : id_(g_next_instance_id.fetch_add(1, std::memory_order_relaxed)),
      name_(std::move(name)),
      anchor_(std::make_shared<detail::Anchor>()) {
  anchor_->target = this;
}

Object::~Object() { Invalidate(); }

}  // namespace engine
