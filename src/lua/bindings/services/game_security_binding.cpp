// GameSecurity for scripts: digests, AES and RSA signatures over byte strings. The key readers
// answer whether a key text has the accepted shape (the key itself stays in the host).
// Texts and byte arrays are both Lua strings, so forms that differ only in that are one form:
// AESEncrypt takes either (the UTF-8 bytes of a text are the text), and the two-argument
// AESDecrypt / AESDecryptToString read Base64 text while the three-argument forms take bytes.
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/crypto/game_security.h"

namespace qv {

namespace {

using Bytes = std::vector<uint8_t>;  // ByteArray objects; scripts may pass strings

std::string BytesMd5(const Bytes& bytes) { return GameSecurity::ComputeBytesMd5(bytes); }
std::string EncryptText(const std::string& text, const std::string& key) {
  return GameSecurity::AESEncrypt(std::string_view(text), key);
}
Bytes DecryptText(const std::string& text, const std::string& key) {
  return GameSecurity::AESDecrypt(std::string_view(text), key);
}
Bytes DecryptBytes(const Bytes& bytes, const std::string& key, bool isFromBase64) {
  return GameSecurity::AESDecrypt(bytes, key, isFromBase64);
}
std::string DecryptTextToString(const std::string& text, const std::string& key) {
  return GameSecurity::AESDecryptToString(std::string_view(text), key);
}
std::string DecryptBytesToString(const Bytes& bytes, const std::string& key, bool isFromBase64) {
  return GameSecurity::AESDecryptToString(bytes, key, isFromBase64);
}
Bytes Sign(const Bytes& buffer, const std::string& privateKey) { return GameSecurity::RSASignData(buffer, privateKey); }
bool CheckSign(const Bytes& buffer, const Bytes& sign, const std::string& publicKey) {
  return GameSecurity::RSACheckSign(buffer, sign, publicKey);
}
bool PublicKeyReads(const std::string& text) { return GameSecurity::LoadRSAFromPublicKey(text).has_value(); }
bool PrivateKeyReads(const std::string& text) { return GameSecurity::LoadRSAFromPrivateKey(text).has_value(); }

}  // namespace

void Lua_GameSecurity::reg(lua_State* L) {
  engine::LuaClass<GameSecurity>(L, "GameSecurity")
      .Static<&GameSecurity::ComputeStringMd5>("ComputeStringMd5")
      .Static<&BytesMd5>("ComputeBytesMd5")
      .Static<&EncryptText>("AESEncrypt")
      .Static<&DecryptText, &DecryptBytes>("AESDecrypt")
      .Static<&DecryptTextToString, &DecryptBytesToString>("AESDecryptToString")
      .Static<&Sign>("RSASignData")
      .Static<&CheckSign>("RSACheckSign")
      .Static<&PublicKeyReads>("LoadRSAFromPublicKey")
      .Static<&PrivateKeyReads>("LoadRSAFromPrivateKey");
}

}  // namespace qv
