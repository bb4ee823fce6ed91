/*
 * Picks the numbers of an RSA key out of DER bytes by walking tags and lengths with a cursor. The
 * two key readers run their steps in the order of the encoding, since each step starts where the
 * one before stopped. A mismatch returns none at once, while a read past the end sets failed_,
 * which stays set and can be tested after several reads. The magnitudes are copied out, so a
 * result does not depend on the input staying alive.
 */
#include "services/crypto/der_key_reader.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kBitString = 0x03;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kLongForm1 = 0x81;
constexpr uint8_t kLongForm2 = 0x82;
constexpr uint8_t kShortFormLimit = 0x80;
// AlgorithmIdentifier of rsaEncryption (1.2.840.113549.1.1.1) with NULL parameters.
constexpr std::array<uint8_t, 15> kRsaAlgorithm = {0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                                   0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};
// INTEGER 0: the version of a two-prime RSAPrivateKey.
constexpr std::array<uint8_t, 3> kVersionZero = {kInteger, 0x01, 0x00};

// A header of `tag` with a long-form length of one or two bytes; the length, or none when the
// header has another shape or the data cannot hold that many bytes.
std::optional<size_t> ReadLongFormHeader(DerReader& reader, uint8_t tag) {
  if (reader.ReadByte() != tag) return std::nullopt;
  const uint8_t form = reader.ReadByte();
  if (form != kLongForm1 && form != kLongForm2) return std::nullopt;
  // Bytes 30 82 01 22 announce 0x0122 = 290 bytes of content, which must be present but are not
  // consumed.
  const size_t length = reader.ReadNumber(form == kLongForm1 ? 1 : 2);
  if (reader.failed() || !reader.Ensure(length)) return std::nullopt;
  return length;
}

std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

uint8_t DerReader::ReadByte() {
  if (pos_ >= data_.size()) {
    failed_ = true;
    return 0;
  }
  return data_[pos_++];
}

size_t DerReader::ReadNumber(size_t width) {
  size_t value = 0;
  for (size_t i = 0; i < width; ++i) value = value << 8 | ReadByte();
  return value;
}

std::span<const uint8_t> DerReader::ReadBytes(size_t count) {
  if (!Ensure(count)) return {};
  const auto bytes = data_.subspan(pos_, count);
  pos_ += count;
  return bytes;
}

bool DerReader::Expect(std::span<const uint8_t> expected) {
  // A mismatch neither moves the cursor nor sets failed_, unlike the reads. The length test must
  // come first because std::equal does not bound the data side.
  if (remaining() < expected.size() || !std::equal(expected.begin(), expected.end(), data_.begin() + pos_)) {
    return false;
  }
  pos_ += expected.size();
  return true;
}

bool DerReader::Ensure(size_t count) {
  if (count <= remaining()) return true;
  failed_ = true;
  return false;
}

int ReadDerIntegerSize(DerReader& reader) {
  if (reader.ReadByte() != kInteger) return 0;
  const uint8_t first = reader.ReadByte();
  size_t size = first;
  if (first == kLongForm1) size = reader.ReadNumber(1);
  if (first == kLongForm2) size = reader.ReadNumber(2);
  if (reader.failed() || !reader.Ensure(size)) return 0;
  // 02 02 00 05 returns 1 with the reader on 05. A value of zero loses all its bytes and returns
  // 0, the same as a wrong tag.
  while (size > 0 && reader.Peek() == 0) {
    reader.ReadByte();
    --size;
  }
  return static_cast<int>(size);
}

std::optional<RsaPublicKeyParts> ReadRsaPublicKeyDer(std::span<const uint8_t> der) {
  DerReader reader(der);
  // The order is outer SEQUENCE, algorithm, BIT STRING, its count of unused bits, which must be 0,
  // and the inner SEQUENCE around the two numbers.
  if (!ReadLongFormHeader(reader, kSequence) || !reader.Expect(kRsaAlgorithm) ||
      !ReadLongFormHeader(reader, kBitString) || reader.ReadByte() != 0 || !ReadLongFormHeader(reader, kSequence)) {
    return std::nullopt;
  }
  std::optional<size_t> modulusSize = ReadLongFormHeader(reader, kInteger);
  if (!modulusSize) return std::nullopt;
  // The sign byte that keeps a modulus with its top bit set positive.
  if (*modulusSize > 0 && reader.Peek() == 0) {
    // 02 82 01 01 00 announces 257 bytes, of which 256 are the modulus.
    reader.ReadByte();
    --*modulusSize;
  }
  RsaPublicKeyParts key;
  key.modulus = Copy(reader.ReadBytes(*modulusSize));
  if (reader.ReadByte() != kInteger) return std::nullopt;
  const uint8_t exponentSize = reader.ReadByte();
  // From 0x80 up the byte would announce another length form, not a size.
  if (exponentSize >= kShortFormLimit) return std::nullopt;
  key.exponent = Copy(reader.ReadBytes(exponentSize));
  if (reader.failed() || key.modulus.empty() || key.exponent.empty()) return std::nullopt;
  return key;
}

std::optional<RsaPrivateKeyParts> ReadRsaPrivateKeyDer(std::span<const uint8_t> der) {
  DerReader reader(der);
  if (!ReadLongFormHeader(reader, kSequence) || !reader.Expect(kVersionZero)) return std::nullopt;
  RsaPrivateKeyParts key;
  // The list follows the order in which PKCS#1 stores the fields; swapping two entries would
  // exchange their numbers and raise no error here.
  for (std::vector<uint8_t>* part : {&key.modulus, &key.publicExponent, &key.privateExponent, &key.prime1, &key.prime2,
                                     &key.exponent1, &key.exponent2, &key.coefficient}) {
    // Anything but an INTEGER here (an algorithm identifier of PKCS#8, say) is another format.
    if (reader.Peek() != kInteger) return std::nullopt;
    const int size = ReadDerIntegerSize(reader);
    if (reader.failed() || size <= 0) return std::nullopt;
    *part = Copy(reader.ReadBytes(static_cast<size_t>(size)));
  }
  return key;
}

}  // namespace qv
