// Signed script files: the form in which plugin scripts travel inside the script bundles. The
// script loader opens them; the build tools write them. Layout:
//
//   offset 0      4 bytes    N, the signature length, signed 32-bit little-endian
//   offset 4      N bytes    RSA signature (PKCS#1 v1.5, SHA-1) of the payload bytes as stored
//   offset 4 + N  the rest   payload: Base64 text (standard alphabet, padded) of the AES-256-ECB
//                            ciphertext (PKCS#7 padding) of a gzip stream of the script's bytes
//
// The signature covers the Base64 text, so a file that is not ours is refused before anything
// of it is decoded. Stateless; any thread may call these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "services/crypto/rsa_key.h"

namespace qv {

// Characters of the script key; their UTF-8 bytes are the AES-256 key.
inline constexpr size_t kScriptKeyLength = 32;

// What opening a file needs, both from the build settings. The views must outlive the call.
struct SignedScriptKeys {
  std::string_view publicKey;  // Base64 of the DER SubjectPublicKeyInfo of the signing key
  std::string_view scriptKey;  // kScriptKeyLength characters
};

// The script's bytes of signed script file `file`. None, with nothing logged, when the
// signature does not verify (a file that is not ours). None, with one error-level log line
// naming `fileName`, when the file is malformed (shorter than 4 bytes, N negative or past the
// end, payload not Base64, bad padding, not gzip) or the keys are missing or do not read.
std::optional<std::vector<uint8_t>> OpenSignedScript(std::string_view fileName, std::span<const uint8_t> file,
                                                     const SignedScriptKeys& keys);

// The signed script file of `script`: gzip with the fixed header time (equal scripts give equal
// files), AES-256-ECB under `scriptKey`, Base64, signed with `privateKey`. Throws SecurityError
// when the script key is not kScriptKeyLength bytes or the key cannot sign.
std::vector<uint8_t> WriteSignedScript(std::span<const uint8_t> script, const RsaKey& privateKey,
                                       std::string_view scriptKey);

}  // namespace qv
