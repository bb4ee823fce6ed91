// An RSA key read from the system's key texts, with the one signature scheme the system uses:
// RSASSA-PKCS1-v1_5 over SHA-1. Move-only; the const operations may run on several threads at
// once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "services/crypto/der_key_reader.h"

namespace qv {

class RsaKey {
 public:
  // None when the numbers make no usable key (a modulus too small for a SHA-1 signature, say).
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
  // The modulus and the public exponent, big-endian without leading zeros.
  std::vector<uint8_t> modulus() const;
  std::vector<uint8_t> publicExponent() const;
  // The signature of `data`, as long as the modulus. Throws SecurityError for a public key,
  // or when the private numbers do not belong to the public ones.
  std::vector<uint8_t> SignSha1(std::span<const uint8_t> data) const;
  // Whether `signature` is a valid signature of `data` under this key.
  bool VerifySha1(std::span<const uint8_t> data, std::span<const uint8_t> signature) const;

 private:
  struct Numbers;  // nettle's key structures
  RsaKey(std::unique_ptr<Numbers> numbers, bool isPrivate);

  std::unique_ptr<Numbers> numbers_;
  bool is_private_;
};

}  // namespace qv
