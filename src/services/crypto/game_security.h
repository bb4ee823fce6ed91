// The system's cryptographic routines: MD5 digests as hexadecimal text, AES-ECB with PKCS#7
// padding under a key given as text, and RSA signatures (PKCS#1 v1.5, SHA-1) with keys given
// as Base64 text of their DER encoding. All static; any thread may call them (the one piece of
// state, the last public key read, is locked).
//
// Errors reach the caller as SecurityError (security_error.h): text that is not Base64, an AES
// key that is not 16, 24 or 32 bytes, AES input whose length or padding is wrong (a wrong key
// shows as bad padding), and a key text the readers refuse when signing or checking.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/crypto/der_key_reader.h"
#include "services/crypto/rsa_key.h"
#include "services/crypto/security_error.h"

namespace qv {

class GameSecurity {
 public:
  // MD5 of the UTF-8 bytes of `input` as 32 lower-case hexadecimal digits.
  static std::string ComputeStringMd5(std::string_view input);
  static std::string ComputeBytesMd5(std::span<const uint8_t> bytes);

  // The Base64 text of the AES encryption of the bytes; the key's UTF-8 bytes pick AES-128,
  // AES-192 or AES-256.
  static std::string AESEncrypt(std::string_view encryptText, std::string_view key);
  static std::string AESEncrypt(std::span<const uint8_t> encryptBytes, std::string_view key);
  // Decrypts and drops the padding; with `isFromBase64` the bytes are Base64 text, decoded first.
  static std::vector<uint8_t> AESDecrypt(std::span<const uint8_t> decryptBytes, std::string_view key,
                                         bool isFromBase64 = false);
  // Decrypts Base64 text.
  static std::vector<uint8_t> AESDecrypt(std::string_view decryptText, std::string_view key);
  static std::string AESDecryptToString(std::span<const uint8_t> decryptBytes, std::string_view key,
                                        bool isFromBase64 = false);
  static std::string AESDecryptToString(std::string_view decryptText, std::string_view key);

  // The signature of `buffer` under the private key text (see LoadRSAFromPrivateKey).
  static std::vector<uint8_t> RSASignData(std::span<const uint8_t> buffer, std::string_view privateKey);
  // Whether `sign` is a valid signature of `buffer` under the public key text (see
  // LoadRSAFromPublicKey). A key text the reader refuses throws; it never checks true. The last
  // key that read is kept, so checks against one key read it once.
  static bool RSACheckSign(std::span<const uint8_t> buffer, std::span<const uint8_t> sign, std::string_view publicKey);
  // Base64 of a DER SubjectPublicKeyInfo of an RSA key with long-form lengths; none for
  // another shape (a bare PKCS#1 RSAPublicKey, say). Throws when the text is not Base64.
  static std::optional<RsaKey> LoadRSAFromPublicKey(std::string_view publicKeyString);
  // Base64 of a DER PKCS#1 RSAPrivateKey of version 0; none for another shape (PKCS#8, say).
  // Throws when the text is not Base64.
  static std::optional<RsaKey> LoadRSAFromPrivateKey(std::string_view privateKey);

  // Equal lengths and equal bytes.
  static bool CompareByteArrays(std::span<const uint8_t> a, std::span<const uint8_t> b);
  // The size of the DER INTEGER at the reader (ReadDerIntegerSize).
  static int GetIntegerSize(DerReader& reader) { return ReadDerIntegerSize(reader); }
};

}  // namespace qv
