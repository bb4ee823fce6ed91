/*
 * Checks the buffer windows of socket operations and recycles their args through a mutex-guarded
 * stack.
 */
#include "net/socket_args.h"

#include <cassert>

namespace qv::Assets::Network {

void SocketAsyncEventArgs::SetBuffer(int offset, int count) {
  assert(offset >= 0 && count >= 0 && offset + count <= BufferSize());
  offset_ = offset;
  count_ = count;
}

std::unique_ptr<SocketAsyncEventArgs> SocketAsyncEventArgsPool::Acquire() {
  std::unique_ptr<SocketAsyncEventArgs> e;
  {
    // Covers the pop only; allocating a new buffer or resetting a window happens outside the lock.
    std::lock_guard lock(mutex_);
    if (!_pool.empty()) {
      e = std::move(_pool.back());
      _pool.pop_back();
    }
  }
  if (!e) return std::make_unique<SocketAsyncEventArgs>(_messageBufferSize);
  e->ResetWindow();
  return e;
}

void SocketAsyncEventArgsPool::Release(std::unique_ptr<SocketAsyncEventArgs> e) {
  if (!e) return;
  std::lock_guard lock(mutex_);
  // With 9999 idle args this one is still pooled, making 10000; the next release is disposed.
  if (_pool.size() > MaxIdle) return;  // disposed with `e`
  _pool.push_back(std::move(e));
}

size_t SocketAsyncEventArgsPool::IdleCount() const {
  std::lock_guard lock(mutex_);
  return _pool.size();
}

}  // namespace qv::Assets::Network
