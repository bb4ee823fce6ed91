/*
 * Starts a child with posix_spawn, its input empty and its two outputs sent to files, then waits
 * for it to end and reads those files back. A program that cannot be started gives exit code -1
 * and a message in err instead.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/engine_test.h"

extern char** environ;

namespace qvtest {

namespace fs = std::filesystem;

ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& workDir) {
  // The outputs go to files, so that a chatty child never blocks on a full pipe.
  TempDir outputs;
  const std::string outFile = (outputs / "out").string(), errFile = (outputs / "err").string();
  std::string command = program.string();
  std::vector<char*> argv{command.data()};
  // argv needs writable pointers, so the arguments are copied; the copies must stay in place until
  // the spawn.
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string dir = workDir.string();
  // The actions run in order in the child, so the folder changes after the output files are
  // opened. A relative program path is then looked up from the new folder.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, command.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);

  ProgramRun run;
  if (spawned != 0) {
    run.err = "cannot start " + command;
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal keeps the -1.
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = ReadFile(outFile);
  run.err = ReadFile(errFile);
  return run;
}

}  // namespace qvtest
