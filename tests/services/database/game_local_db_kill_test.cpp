// A writer killed at random moments: every SetValue that returned before the kill is in the
// file when it is opened again, and the file is intact. The writer is a forked child that
// acknowledges each returned SetValue through a pipe; the parent kills it with SIGKILL after a
// chosen number of acknowledgements (it is then somewhere inside a later write, a commit or a
// checkpoint of the log).
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "services/database/game_local_db.h"
#include "support/engine_test.h"

namespace {

constexpr int kKeys = 300;
// Large values make the log reach its checkpoint size within a few hundred writes, so kills
// also land in checkpoints.
constexpr size_t kValueBytes = 3000;

std::string KeyOf(int64_t sequence) { return "key" + std::to_string(sequence % kKeys); }
std::string ValueOf(int64_t sequence) { return std::to_string(sequence) + ":" + std::string(kValueBytes, 'v'); }
int64_t SequenceOf(const std::string& value) { return std::stoll(value.substr(0, value.find(':'))); }

// In the child: writes sequence numbers from `first` on, acknowledging each one after its
// SetValue returned. Never returns.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& root, int64_t first, int ackFd) {
  {
    engine::Engine engine(qvtest::OptionsIn(root));
    qv::GameLocalDB* db = qv::GameLocalDB::INSTANCE();
    for (int64_t sequence = first; sequence < first + 100'000; ++sequence) {
      db->SetValue(KeyOf(sequence), ValueOf(sequence));
      if (::write(ackFd, &sequence, sizeof sequence) != sizeof sequence) break;
    }
  }
  ::_exit(0);
}

// Kills a fresh writer after `acks` acknowledgements; returns the last acknowledged sequence
// number (first - 1 when none), or -2 when the writer did not die of the kill.
int64_t RunAndKill(const std::filesystem::path& root, int64_t first, int acks) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    WriteUntilKilled(root, first, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  int64_t last = first - 1;
  for (int i = 0; i < acks; ++i) {
    int64_t sequence = 0;
    if (::read(pipeFds[0], &sequence, sizeof sequence) != sizeof sequence) break;
    last = sequence;
  }
  ::kill(child, SIGKILL);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? last : -2;
}

std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(GameLocalDBKillTest, EveryAcknowledgedWriteSurvivesAKilledWriterAndTheFileStaysIntact) {
  qvtest::TempDir temp;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> acksBeforeKill(0, 900);
  std::map<std::string, int64_t> acknowledged;  // key -> its last acknowledged sequence number
  for (int round = 0; round < 12; ++round) {
    const int64_t first = int64_t{round} * 1'000'000;
    const int64_t last = RunAndKill(temp.path(), first, acksBeforeKill(random));
    ASSERT_NE(last, -2) << "round " << round << ": the writer did not die of the kill";
    for (int64_t sequence = first; sequence <= last; ++sequence) acknowledged[KeyOf(sequence)] = sequence;

    ASSERT_EQ(IntegrityOf(temp.path() / "persistent" / "gamedata.db"), "ok") << "round " << round;
    engine::Engine engine(qvtest::OptionsIn(temp.path()));
    qv::GameLocalDB* db = qv::GameLocalDB::INSTANCE();
    for (const auto& [key, sequence] : acknowledged) {
      const std::string value = db->GetValue(key);
      ASSERT_FALSE(value.empty()) << "round " << round << ": " << key << " (written as " << sequence << ") is gone";
      // A write after the last acknowledged one may have committed before the kill.
      const int64_t stored = SequenceOf(value);
      EXPECT_GE(stored, sequence) << "round " << round << ": " << key << " went back to an older value";
      EXPECT_EQ(KeyOf(stored), key);
      EXPECT_EQ(value, ValueOf(stored)) << "round " << round << ": " << key << " holds a torn value";
    }
  }
  EXPECT_FALSE(acknowledged.empty());
}

}  // namespace
