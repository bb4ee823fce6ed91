// The key material of the signed script files: a 1024-bit RSA key pair whose private half signs
// them, and the script key that encrypts them. Keys are made fresh into a key folder that is
// never committed (the build uses build/keys). Stateless; any thread.
#pragma once

#include <filesystem>
#include <string>

namespace qvsign {

inline constexpr int kSigningKeyBits = 1024;

// File names inside a key folder; each holds one line of text.
inline constexpr const char* kPrivateKeyFile = "script_private.key";
inline constexpr const char* kPublicKeyFile = "script_public.key";
inline constexpr const char* kScriptKeyFile = "script.key";

struct ScriptKeys {
  std::string privateKey;  // Base64 of the DER PKCS#1 RSAPrivateKey
  std::string publicKey;   // Base64 of the DER SubjectPublicKeyInfo: build setting "luaPublicKey"
  std::string scriptKey;   // 32 upper-case hexadecimal characters: build setting "luaKey"
};

// Fresh keys from OpenSSL's random generator, checked against the readers of the client.
// Throws std::runtime_error when OpenSSL fails.
ScriptKeys GenerateScriptKeys(int bits = kSigningKeyBits);

// Writes the three files into `folder`, creating it; the private key is readable by its owner
// only. Throws std::runtime_error when any of the files exists already (a key that signed
// shipped content must not be lost by accident) or when writing fails.
void WriteKeyFolder(const std::filesystem::path& folder, const ScriptKeys& keys);

// Reads the three files of `folder`. Throws std::runtime_error when one is missing, does not
// read as its kind of key, or when the two RSA halves do not belong together.
ScriptKeys ReadKeyFolder(const std::filesystem::path& folder);

}  // namespace qvsign
