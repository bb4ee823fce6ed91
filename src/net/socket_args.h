// Reusable socket operation buffers and their pool, shared by all connections of a host. An
// args belongs to one thread at a time: the connection side that acquired it, until released.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qv::Assets::Network {

// A buffer and the window (offset, count) of it that the next send or receive uses.
class SocketAsyncEventArgs {
 public:
  explicit SocketAsyncEventArgs(int bufferSize) : buffer_(static_cast<size_t>(bufferSize)) { ResetWindow(); }

  uint8_t* Buffer() { return buffer_.data(); }
  int BufferSize() const { return static_cast<int>(buffer_.size()); }
  int Offset() const { return offset_; }
  int Count() const { return count_; }
  // The window of the next operation; it must lie inside the buffer.
  void SetBuffer(int offset, int count);
  // The whole buffer as the window.
  void ResetWindow() { SetBuffer(0, BufferSize()); }

 private:
  std::vector<uint8_t> buffer_;
  int offset_ = 0;
  int count_ = 0;
};

class ISocketAsyncEventArgsPool {
 public:
  virtual ~ISocketAsyncEventArgsPool() = default;
  virtual std::unique_ptr<SocketAsyncEventArgs> Acquire() = 0;
  virtual void Release(std::unique_ptr<SocketAsyncEventArgs> e) = 0;
};

// A last-in-first-out pool of args with buffers of one size. Thread-safe.
class SocketAsyncEventArgsPool final : public ISocketAsyncEventArgsPool {
 public:
  // A released args is disposed instead of pooled when more than this many are idle.
  static constexpr size_t MaxIdle = 9999;

  explicit SocketAsyncEventArgsPool(int messageBufferSize) : _messageBufferSize(messageBufferSize) {}

  // The last released args, else a new one; either way its window is the whole buffer, so that
  // a receive never reads into a window a previous send left behind.
  std::unique_ptr<SocketAsyncEventArgs> Acquire() override;
  void Release(std::unique_ptr<SocketAsyncEventArgs> e) override;
  size_t IdleCount() const;

 private:
  int _messageBufferSize;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<SocketAsyncEventArgs>> _pool;
};

}  // namespace qv::Assets::Network
