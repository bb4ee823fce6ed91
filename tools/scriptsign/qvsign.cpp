// qvsign: key generation and script signing on the command line (see tools/scriptsign/README.md).
#include <cstdio>
#include <exception>
#include <string>

#include "tools/cli/command_line.h"
#include "tools/scriptsign/script_keys.h"
#include "tools/scriptsign/script_signer.h"

namespace {

void Keys(const std::string& folder) {
  // WriteKeyFolder throws when the folder already holds one of the three files, so a second run
  // does not replace keys in use.
  qvsign::WriteKeyFolder(folder, qvsign::GenerateScriptKeys());
  // Only the file names: the keys themselves are never printed.
  for (const char* name : {qvsign::kPrivateKeyFile, qvsign::kPublicKeyFile, qvsign::kScriptKeyFile}) {
    std::printf("%s/%s\n", folder.c_str(), name);
  }
}

void Sign(const std::string& keysFolder, const std::string& source, const std::string& out) {
  // Reading also checks the key set, so a public key that does not match the private one throws
  // before any script is signed.
  const qvsign::ScriptKeys keys = qvsign::ReadKeyFolder(keysFolder);
  for (const qvsign::SignedFile& file : qvsign::SignScriptFolder(source, out, keys)) {
    std::printf("%s %llu\n", file.relativePath.generic_string().c_str(), static_cast<unsigned long long>(file.size));
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Makes script keys and signs script folders.", "qvsign");
  qvcli::Describe(app);

  // The options keep references to these strings and parsing fills them in, so they must outlive
  // the ParseCommand call.
  std::string keysOut;
  CLI::App* keys = app.add_subcommand("keys", "writes a new key pair and script key into a folder");
  keys->add_option("--out", keysOut, "folder for the keys")->required();

  std::string keysIn, source, out;
  CLI::App* sign = app.add_subcommand("sign", "signs and encrypts every script of a folder");
  sign->add_option("--keys", keysIn, "folder of the keys")->required();
  sign->add_option("--source", source, "folder of the scripts")->required();
  sign->add_option("--out", out, "folder for the signed files")->required();

  // A value here is an exit status already settled by parsing; without one the program goes on to
  // the chosen subcommand.
  if (const std::optional<int> status = qvcli::ParseCommand(app, argc, argv)) return *status;
  // Key and file failures arrive as exceptions, and their text becomes the one error line before
  // status 1.
  try {
    if (keys->parsed()) Keys(keysOut);
    if (sign->parsed()) Sign(keysIn, source, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qvsign: %s\n", e.what());
    return 1;
  }
  return 0;
}
