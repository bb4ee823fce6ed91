// Runs one of the project's programs as a child process, for the suites of the command lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs `program` with `args` (each passed as one argument, no shell) and waits for it; `workDir`
// is its working folder when given.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workDir = {});

}  // namespace qvtest
