#include "lua/signed_script.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "services/compression/game_compress.h"
#include "services/crypto/game_security.h"

namespace qv {

namespace {

constexpr size_t kLengthSize = 4;

// Raised for a file whose layout does not hold; caught with the codec errors in one place.
class MalformedScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SignedScriptParts {
  std::span<const uint8_t> signature;
  std::span<const uint8_t> payload;
};

SignedScriptParts SplitSignedScript(std::span<const uint8_t> file) {
  if (file.size() < kLengthSize) {
    throw MalformedScriptError("the file has " + std::to_string(file.size()) + " bytes, fewer than 4");
  }
  const auto length = static_cast<int32_t>(uint32_t{file[0]} | uint32_t{file[1]} << 8 | uint32_t{file[2]} << 16 |
                                           uint32_t{file[3]} << 24);
  if (length < 0) throw MalformedScriptError("the signature length " + std::to_string(length) + " is negative");
  const std::span<const uint8_t> rest = file.subspan(kLengthSize);
  if (static_cast<size_t>(length) > rest.size()) {
    throw MalformedScriptError("the signature length " + std::to_string(length) + " is past the end of the file");
  }
  return {rest.first(static_cast<size_t>(length)), rest.subspan(static_cast<size_t>(length))};
}

// A shorter key would silently select AES-128 or AES-192; the format is AES-256 only.
void RequireScriptKey(std::string_view scriptKey) {
  if (scriptKey.size() != kScriptKeyLength) {
    throw SecurityError("the script key must be " + std::to_string(kScriptKeyLength) + " characters, not " +
                        std::to_string(scriptKey.size()));
  }
}

// Whether the signature holds; a key that is missing or does not read is an error of its own, so
// that the log says which of the two keys is at fault.
bool SignatureHolds(const SignedScriptParts& parts, std::string_view publicKey) {
  if (publicKey.empty()) throw SecurityError("no script public key is set");
  try {
    return GameSecurity::RSACheckSign(parts.payload, parts.signature, publicKey);
  } catch (const SecurityError& e) {
    throw SecurityError(std::string("script public key: ") + e.what());
  }
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<std::vector<uint8_t>> OpenSignedScript(std::string_view fileName, std::span<const uint8_t> file,
                                                     const SignedScriptKeys& keys) {
  try {
    const SignedScriptParts parts = SplitSignedScript(file);
    // A file that is not ours is refused quietly; the loader reports it as missing.
    if (!SignatureHolds(parts, keys.publicKey)) return std::nullopt;
    RequireScriptKey(keys.scriptKey);
    return GameCompress::DeCompress(GameSecurity::AESDecrypt(parts.payload, keys.scriptKey, true));
  } catch (const std::exception& e) {
    // Straight to the engine's error level: script files that do not open must show in every
    // build, whatever the facade's switches say.
    engine::Debug::LogError("signed script \"" + std::string(fileName) + "\" does not open: " + e.what());
    return std::nullopt;
  }
}

std::vector<uint8_t> WriteSignedScript(std::span<const uint8_t> script, const RsaKey& privateKey,
                                       std::string_view scriptKey) {
  RequireScriptKey(scriptKey);
  const std::string payload = GameSecurity::AESEncrypt(GameCompress::Compress(script, false), scriptKey);
  const std::vector<uint8_t> signature = privateKey.SignSha1(AsBytes(payload));
  // An RSA signature is the size of its modulus: a few hundred bytes at most.
  const auto length = static_cast<uint32_t>(signature.size());
  std::vector<uint8_t> file;
  file.reserve(kLengthSize + signature.size() + payload.size());
  for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(length >> shift));
  file.insert(file.end(), signature.begin(), signature.end());
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

}  // namespace qv
