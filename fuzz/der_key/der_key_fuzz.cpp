// Feeds arbitrary bytes to the DER key readers, and any key they accept to OpenSSL.
#include <cstddef>
#include <cstdint>
#include <span>

#include "services/crypto/der_key_reader.h"
#include "services/crypto/rsa_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (std::optional<qv::RsaPublicKeyParts> parts = qv::ReadRsaPublicKeyDer(bytes)) {
    if (std::optional<qv::RsaKey> key = qv::RsaKey::FromParts(*parts)) key->VerifySha1(bytes, bytes);
  }
  if (std::optional<qv::RsaPrivateKeyParts> parts = qv::ReadRsaPrivateKeyDer(bytes)) qv::RsaKey::FromParts(*parts);
  return 0;
}
