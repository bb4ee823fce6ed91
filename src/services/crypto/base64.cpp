/*
 * Converts between bytes and Base64 text through tables built at compile time. Encoding takes
 * three bytes at a time and looks up two characters per 12-bit half. Decoding classifies each
 * character as a value, a skip, a pad or invalid, and collects four before emitting up to three
 * bytes.
 */
#include "services/crypto/base64.h"

#include <array>
#include <cstring>

namespace qv {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The three markers lie above 63, the largest value of a real character, so one table byte can
// hold either.
constexpr uint8_t kInvalid = 0xFF;
constexpr uint8_t kSkip = 0xFE;
constexpr uint8_t kPad = 0xFD;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  table.fill(kInvalid);
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<uint8_t>(c)] = kSkip;
  table['='] = kPad;
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// The two characters of every 12-bit value: half the lookups of one table per character.
constexpr std::array<char, 8192> MakePairTable() {
  std::array<char, 8192> pairs{};
  for (size_t i = 0; i < 4096; ++i) {
    pairs[2 * i] = kAlphabet[i >> 6];
    pairs[2 * i + 1] = kAlphabet[i & 63];
  }
  return pairs;
}

constexpr std::array<char, 8192> kPairs = MakePairTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  char* out = text.data();
  const uint8_t* in = bytes.data();
  const uint8_t* const wholeGroupsEnd = in + bytes.size() / 3 * 3;
  for (; in != wholeGroupsEnd; in += 3, out += 4) {
    const uint32_t group = uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
    std::memcpy(out, &kPairs[2 * (group >> 12)], 2);
    std::memcpy(out + 2, &kPairs[2 * (group & 4095)], 2);
  }
  const size_t rest = bytes.size() % 3;
  if (rest > 0) {
    // The last group keeps its '=' padding in the places the data does not reach.
    const uint32_t group = uint32_t{in[0]} << 16 | (rest == 2 ? uint32_t{in[1]} << 8 : 0);
    // One byte 0x4D makes group 0x4D0000: the top six bits are 19, 'T', the next six 16, 'Q', and
    // the text ends as "TQ==".
    out[0] = kAlphabet[group >> 18];
    out[1] = kAlphabet[(group >> 12) & 63];
    if (rest == 2) out[2] = kAlphabet[(group >> 6) & 63];
  }
  return text;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::array<uint8_t, 4> quad{};
  int filled = 0;
  bool ended = false;  // a padded group closes the data
  for (char c : text) {
    const uint8_t value = kDecode[static_cast<uint8_t>(c)];
    if (value == kSkip) continue;
    // ended is tested after the skip, so whitespace may follow the padding but another character,
    // even '=', may not.
    if (value == kInvalid || ended) return std::nullopt;
    quad[filled++] = value;
    if (filled < 4) continue;
    filled = 0;
    // Padding may fill the fourth place, or the third and fourth.
    if (quad[0] == kPad || quad[1] == kPad || (quad[2] == kPad && quad[3] != kPad)) return std::nullopt;
    const int padding = (quad[2] == kPad) + (quad[3] == kPad);
    // Pad markers are kept out of the group, as 0xFD shifted in would spoil the data bits. "TQ=="
    // gives 19 << 18 | 16 << 12 = 0x4D0000, of which one byte is stored.
    const uint32_t group = uint32_t{quad[0]} << 18 | uint32_t{quad[1]} << 12 |
                           (padding < 2 ? uint32_t{quad[2]} << 6 : 0) | (padding < 1 ? uint32_t{quad[3]} : 0);
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
    ended = padding > 0;
  }
  if (filled != 0) return std::nullopt;
  return bytes;
}

}  // namespace qv
