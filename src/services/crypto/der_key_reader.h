// The DER reader of the RSA key texts: an X.509 SubjectPublicKeyInfo holding an RSA key, and a
// PKCS#1 RSAPrivateKey of version 0, each in the one shape the system's keys have (long-form
// lengths). Every length is checked against the data; anything else reads as none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv {

// A cursor over DER bytes that never reads past their end: a read beyond it yields zeros and
// marks the reader failed, which callers check once at the end of a step.
class DerReader {
 public:
  explicit DerReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t ReadByte();
  // A big-endian unsigned number of `width` bytes (1 or 2).
  size_t ReadNumber(size_t width);
  // The next `count` bytes; empty and failed when fewer remain.
  std::span<const uint8_t> ReadBytes(size_t count);
  // Consumes `expected` when the data continues with exactly these bytes.
  bool Expect(std::span<const uint8_t> expected);
  // True when `count` more bytes remain; marks the reader failed otherwise.
  bool Ensure(size_t count);
  // The next byte without consuming it; 0 at the end.
  uint8_t Peek() const { return pos_ < data_.size() ? data_[pos_] : 0; }
  size_t remaining() const { return data_.size() - pos_; }
  bool failed() const { return failed_; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Big-endian unsigned magnitudes.
struct RsaPublicKeyParts {
  std::vector<uint8_t> modulus;
  std::vector<uint8_t> exponent;
};

struct RsaPrivateKeyParts {
  std::vector<uint8_t> modulus;
  std::vector<uint8_t> publicExponent;
  std::vector<uint8_t> privateExponent;
  std::vector<uint8_t> prime1;
  std::vector<uint8_t> prime2;
  std::vector<uint8_t> exponent1;
  std::vector<uint8_t> exponent2;
  std::vector<uint8_t> coefficient;
};

// Reads the tag and length of an INTEGER and skips the leading zero bytes of its value: the
// size of the rest of the value, the reader left on its first non-zero byte. 0 when the tag is
// not INTEGER (nothing more is read). Never skips past the value or the data; a length that
// the data cannot hold marks the reader failed.
int ReadDerIntegerSize(DerReader& reader);

std::optional<RsaPublicKeyParts> ReadRsaPublicKeyDer(std::span<const uint8_t> der);
std::optional<RsaPrivateKeyParts> ReadRsaPrivateKeyDer(std::span<const uint8_t> der);

}  // namespace qv
