// An RSA key read from the system's key texts, with the one signature scheme the system uses:
// RSASSA-PKCS1-v1_5 over SHA-1. Move-only; the const operations may run on several threads at
// once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "services/crypto/der_key_reader.h"

struct evp_pkey_st;

namespace qv {

class RsaKey {
 public:
  // None when OpenSSL refuses the numbers.
  static std::optional<RsaKey> FromParts(const RsaPublicKeyParts& parts);
  static std::optional<RsaKey> FromParts(const RsaPrivateKeyParts& parts);

  ~RsaKey();
  RsaKey(RsaKey&& other) noexcept;
  RsaKey& operator=(RsaKey&& other) noexcept;
  RsaKey(const RsaKey&) = delete;
  RsaKey& operator=(const RsaKey&) = delete;

  bool isPrivate() const { return is_private_; }
  // Size of the modulus in bits.
  int bits() const;
  // The signature of `data`. Throws SecurityError for a public key or when OpenSSL fails.
  std::vector<uint8_t> SignSha1(std::span<const uint8_t> data) const;
  // Whether `signature` is a valid signature of `data` under this key.
  bool VerifySha1(std::span<const uint8_t> data, std::span<const uint8_t> signature) const;
  // The OpenSSL key, owned by this object, for code that talks to OpenSSL directly.
  evp_pkey_st* native() const { return key_; }

 private:
  RsaKey(evp_pkey_st* key, bool isPrivate) : key_(key), is_private_(isPrivate) {}

  evp_pkey_st* key_;
  bool is_private_;
};

}  // namespace qv
