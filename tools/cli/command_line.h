// The command lines of the client and the content tools, read with CLI11 the same way in each:
// --help and --version print to standard output and exit 0; a bad command line (an unknown
// argument, a missing one, a value that does not convert or check) is named on standard error
// and exits 2.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace qvcli {

// The version of the build the programs come from (the CMake project's).
inline constexpr const char* kVersion = QV_VERSION;

// The exit status of a bad command line.
inline constexpr int kBadCommandLine = 2;

// Checks a whole number above 0 written in decimal digits: "10x", "1e3", "-1" and "0" are refused.
inline const CLI::Validator kPositiveWholeNumber(
    [](std::string& text) -> std::string {
      long long value = 0;
      const char* end = text.data() + text.size();
      const auto [stop, error] = std::from_chars(text.data(), end, value);
      if (error == std::errc::result_out_of_range || value > std::numeric_limits<int>::max())
        return text + " is too large";
      if (error != std::errc() || stop != end) return text + " is not a whole number";
      if (value <= 0) return text + " is not above 0";
      return {};
    },
    "N > 0");

// Adds --version ("NAME VERSION") and names the program in every error message.
inline void Describe(CLI::App& app) {
  app.set_version_flag("--version", app.get_name() + " " + kVersion);
  app.failure_message([](const CLI::App* top, const CLI::Error& e) {
    return top->get_name() + ": " + e.what() + "\nRun with --help for more information.\n";
  });
}

// Parses the command line into the options of `app`. None when the program should run, else
// the status to exit with: 0 after --help or --version, kBadCommandLine after an error.
inline std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : kBadCommandLine;
  }
}

// Parse for a program of commands (CLI11 subcommands), one of which must be given.
inline std::optional<int> ParseCommand(CLI::App& app, int argc, char** argv) {
  if (std::optional<int> status = Parse(app, argc, argv)) return status;
  if (!app.get_subcommands().empty()) return std::nullopt;
  std::fprintf(stderr, "%s: a command is required\nRun with --help for more information.\n", app.get_name().c_str());
  return kBadCommandLine;
}

}  // namespace qvcli
