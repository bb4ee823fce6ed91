// Owning pointers for OpenSSL objects and fetched algorithms shared by the crypto sources.
// Internal to services.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>

#include "services/crypto/security_error.h"

namespace qv::detail {

template <auto Free>
struct OpenSslFree {
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};

template <class T, auto Free>
using OpenSslPtr = std::unique_ptr<T, OpenSslFree<Free>>;

using CipherContextPtr = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;
using DigestContextPtr = OpenSslPtr<EVP_MD_CTX, EVP_MD_CTX_free>;
using PkeyPtr = OpenSslPtr<EVP_PKEY, EVP_PKEY_free>;
using PkeyContextPtr = OpenSslPtr<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

// Throws SecurityError naming the OpenSSL call `what` when `p` is null (out of memory, or an
// algorithm missing from the providers).
template <class P>
P Checked(P p, const char* what) {
  if (!p) throw SecurityError(std::string("OpenSSL failed: ") + what);
  return p;
}

// Fetches a digest for callers that keep it in a static to the end of the process: an implicit
// fetch on every call costs as much as hashing a short text.
inline const EVP_MD* FetchDigest(const char* name) { return Checked(EVP_MD_fetch(nullptr, name, nullptr), name); }

}  // namespace qv::detail
