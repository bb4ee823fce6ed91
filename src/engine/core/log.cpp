/*
 * Delivers each logged line to the subscribers in one process-wide registry, on the thread that
 * logs it. The Debug calls turn the caller's position into a stack text and pass it with the
 * message to LogStream::Write, which echoes the line if asked and then calls the subscribers in
 * order of subscription. Writers share the registry's lock, while changes to the registry take it
 * exclusively. LogRecorder is one such subscriber, storing copies of the lines under a mutex of
 * its own.
 */
#include "engine/core/log.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace engine {

namespace {

struct Registry {
  std::shared_mutex mutex;
  std::vector<std::pair<int, LogStream::Subscriber>> subscribers;
  // Ids count up and are not reused, so an old id cannot remove a later subscriber.
  int next_id = 1;
  bool echo = false;
};

Registry& registry() {
  static Registry* r = new Registry();  // never destroyed: threads may log during exit
  return *r;
}

// A subscriber that logs delivers its own lines to the console only, which keeps a
// subscriber from recursing into itself and from re-taking the shared lock.
thread_local bool t_dispatching = false;

// Errors, failed assertions and exceptions go to standard error, the rest to standard output,
// so that a caller of the program can tell them apart. Both are flushed line by line.
void Echo(LogType type, std::string_view condition) {
  const bool failure = type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
  std::FILE* stream = failure ? stderr : stdout;
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stream, "%s: %.*s\n", LogTypeName(type), static_cast<int>(condition.size()), condition.data());
  std::fflush(stream);
}

// Gives for example "Run (at a.cpp:12)".
std::string StackText(const SourceLocation& where) {
  return fmt::format("{} (at {}:{})", where.function, where.file, where.line);
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

int LogStream::Subscribe(Subscriber subscriber) {
  auto& r = registry();
  std::unique_lock lock(r.mutex);
  int id = r.next_id++;
  r.subscribers.emplace_back(id, std::move(subscriber));
  return id;
}

void LogStream::Unsubscribe(int id) {
  auto& r = registry();
  // The exclusive lock waits until running deliveries have finished, which is why the subscriber
  // cannot be called after this returns. A subscriber must not call this, Subscribe or
  // SetConsoleEcho itself: its thread already holds the lock shared and would wait for itself.
  std::unique_lock lock(r.mutex);
  std::erase_if(r.subscribers, [id](const auto& s) { return s.first == id; });
}

void LogStream::SetConsoleEcho(bool on) {
  auto& r = registry();
  std::unique_lock lock(r.mutex);
  r.echo = on;
}

void LogStream::Write(LogType type, std::string_view condition, std::string_view stackTrace) {
  auto& r = registry();
  // This check comes before the lock is taken, so a nested line does not read the echo flag and is
  // printed even when echo is off.
  if (t_dispatching) {
    Echo(type, condition);
    return;
  }
  // Held through the whole delivery so that the list cannot change under the loop. Other threads
  // may write at the same time, so a subscriber can be running on several threads at once.
  std::shared_lock lock(r.mutex);
  if (r.echo) Echo(type, condition);
  t_dispatching = true;
  for (auto& [id, subscriber] : r.subscribers) {
    // Catching here also makes sure that the flag below is reset; left set, it would keep this
    // thread's later lines from every subscriber.
    try {
      subscriber(condition, stackTrace, type);
    } catch (...) {
      // A failing subscriber must not keep the line from the others.
    }
  }
  t_dispatching = false;
}

void Debug::Log(std::string_view message, SourceLocation where) {
  LogStream::Write(LogType::Log, message, StackText(where));
}
void Debug::LogWarning(std::string_view message, SourceLocation where) {
  LogStream::Write(LogType::Warning, message, StackText(where));
}
void Debug::LogError(std::string_view message, SourceLocation where) {
  LogStream::Write(LogType::Error, message, StackText(where));
}
void Debug::LogException(std::string_view message, SourceLocation where) {
  LogStream::Write(LogType::Exception, message, StackText(where));
}

// The arguments are all strings, so a numeric format such as "{0:d}" fails. "{0} and {1}" with "a"
// and "b" gives "a and b"; with "a" alone fmt throws, and LogFormat handles that.
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args) {
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const auto& a : args) store.push_back(a);
  return fmt::vformat(format, store);
}

void Debug::LogFormat(std::string_view format, const std::vector<std::string>& args, SourceLocation where) {
  std::string text;
  try {
    text = FormatIndexed(format, args);
  } catch (const std::exception& e) {
    // The bad format is logged as an argument, not used as a format again, and keeps the position
    // of the original caller.
    LogStream::Write(LogType::Error, fmt::format("bad log format \"{}\": {}", format, e.what()), StackText(where));
    return;
  }
  LogStream::Write(LogType::Log, text, StackText(where));
}

struct LogRecorder::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogRecorder::LogRecorder() : state_(std::make_unique<State>()) {
  // The subscriber captures the heap-allocated State and not the recorder, and copies both texts
  // because the views may not outlive the call.
  State* s = state_.get();
  id_ = LogStream::Subscribe([s](std::string_view c, std::string_view st, LogType t) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back({t, std::string(c), std::string(st)});
  });
}

// Unsubscribing comes before the members are destroyed, so no thread can still be writing to the
// State when it is freed.
LogRecorder::~LogRecorder() { LogStream::Unsubscribe(id_); }

std::vector<LogRecorder::Line> LogRecorder::lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

// Counts lines, not occurrences: a line holding the needle twice adds one. An empty needle matches
// every line.
int LogRecorder::Count(std::string_view needle) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const auto& l : state_->lines)
    if (l.condition.find(needle) != std::string::npos) ++n;
  return n;
}

void LogRecorder::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
