// The error GameSecurity and RsaKey raise to their callers: text that is not Base64, an AES key
// of the wrong length, AES input of the wrong length or padding, an RSA key that does not read
// or cannot sign, or no random numbers from the system.
#pragma once

#include <stdexcept>

namespace qv {

class SecurityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qv
