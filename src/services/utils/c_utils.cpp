/*
 * Gathers small helpers for ids, hashing, files, compression, platform, colours, URLs and text
 * width. Many only forward to a specialised service, so their failure behaviour is that of the
 * service. The device id and the low-memory callback are the state kept between calls; they live
 * in a module of the current engine, so a new engine starts with the id unset and no callback.
 */
#include "services/utils/c_utils.h"

#include <fmt/format.h>
#include <malloc.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/unicode/utf16.h"
#include "engine/web/web_form.h"
#include "services/compression/game_compress.h"
#include "services/crypto/game_security.h"
#include "services/crypto/system_random.h"
#include "services/database/game_local_db.h"
#include "services/files/game_io.h"
#include "services/utils/saturating_cast.h"

namespace qv {

namespace {

// Marks an id that is not known yet: DeviceID() returns it as it stands, while GetDeivceID takes
// it as the signal to look further.
constexpr std::string_view kNoDeviceId = "0";

// What CUtils keeps between calls, per engine.
struct UtilsState {
  explicit UtilsState(engine::Engine&) {}
  std::string DeviceID{kNoDeviceId};
  CUtils::LowMemoryCallback _onLowMemoryCallBack;
  bool lowMemoryAttached = false;  // RunLowMemoryCallBack listens to the engine's notification
};

UtilsState& State() { return engine::Engine::Current().Module<UtilsState>(); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Chinese with no region, or simplified Chinese (mainland, Singapore, Hans script).
bool IsChineseOrSimplifiedChinese(std::string_view locale) {
  // The language code must end the text or meet a separator: "zh", "zh_CN" and "zh-Hans" pass, a
  // longer word such as "zha" does not.
  if (locale.substr(0, 2) != "zh" ||
      (locale.size() > 2 && locale[2] != '_' && locale[2] != '-' && locale[2] != '.' && locale[2] != '@'))
    return false;
  // The marks are matched in exact case and anywhere in the text, so "zh_TW.UTF-8" and
  // "zh-Hant-HK" both count as traditional.
  const bool traditional = locale.find("TW") != std::string_view::npos || locale.find("HK") != std::string_view::npos ||
                           locale.find("MO") != std::string_view::npos || locale.find("Hant") != std::string_view::npos;
  return !traditional;
}

}  // namespace

const std::string& CUtils::DeviceID() { return State().DeviceID; }

void CUtils::SetDeviceID(std::string deviceId) { State().DeviceID = std::move(deviceId); }

// Counts bytes, not characters: in UTF-8 an "é" counts as 2.
int32_t CUtils::GetStrByteLength(std::string_view str) { return SaturatingCast<int32_t>(str.size()); }

std::vector<uint8_t> CUtils::MergeBytes(std::span<const std::vector<uint8_t>> args) {
  // Summing the sizes first lets the result grow without reallocating; empty parts add nothing.
  size_t total = 0;
  for (const auto& part : args) total += part.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  for (const auto& part : args) out.insert(out.end(), part.begin(), part.end());
  return out;
}

bool CUtils::FileExist(const std::filesystem::path& path) { return GameIO::FileExist(path); }

void CUtils::WriteFile(const std::filesystem::path& path, std::string_view contents) {
  GameIO::WriteFile(path, contents);
}

std::string CUtils::ReadFile(const std::filesystem::path& path) { return GameIO::ReadFile(path); }

std::string CUtils::GenerateGUID() {
  uint8_t bytes[16];
  // Throws rather than return an id built from unfilled bytes.
  if (!FillSystemRandom(bytes)) throw std::runtime_error("no random bytes for a GUID");
  // The upper half of the byte becomes 4, so 0xAB turns into 0x4B and the 13th digit of the text
  // is 4.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string out;
  out.reserve(32);
  // Two digits per byte, leading zero included, give exactly 32 lower-case digits without dashes.
  for (uint8_t b : bytes) fmt::format_to(std::back_inserter(out), "{:02x}", b);
  return out;
}

std::string CUtils::ComputeMd5(std::string_view input) { return GameSecurity::ComputeStringMd5(input); }

std::string CUtils::ComputeMd5(std::span<const uint8_t> bytes) { return GameSecurity::ComputeBytesMd5(bytes); }

int32_t CUtils::GetPlatform() {
  const std::string& platform = engine::Application::platform();
  if (platform == "Android") return 1;
  if (platform == "IPhonePlayer") return 2;
  return 0;
}

// Differs from GetPlatform, which answers 0 for other platforms: here whatever is not the iPhone
// player counts as Android.
std::string CUtils::GetPlatformDesc() { return engine::Application::platform() == "IPhonePlayer" ? "IOS" : "Android"; }

void CUtils::RegisterLowMemory(LowMemoryCallback onLowMemory) {
  UtilsState& state = State();
  // One callback is held at a time, so a new registration replaces the last, and an empty one
  // silences the notification.
  state._onLowMemoryCallBack = std::move(onLowMemory);
  if (!state.lowMemoryAttached) {
    // Attached once per engine, or each registration would add another call per notification. The
    // listener captures nothing and looks the callback up when it runs, so later replacements take
    // effect.
    engine::Engine::Current().AddLowMemoryListener([] { RunLowMemoryCallBack(); });
    state.lowMemoryAttached = true;
  }
}

void CUtils::RunLowMemoryCallBack() {
  const LowMemoryCallback callback = State()._onLowMemoryCallBack;  // it may register another
  if (!callback) return;
  // The engine's counters are 64-bit and may exceed what the callback's 32-bit numbers hold.
  const engine::Engine& e = engine::Engine::Current();
  callback(SaturatingCast<int32_t>(e.totalAllocatedMemory()), SaturatingCast<int32_t>(e.totalUnusedReservedMemory()));
}

std::vector<uint8_t> CUtils::Compress(std::span<const uint8_t> orgData) { return GameCompress::Compress(orgData); }

std::vector<uint8_t> CUtils::DeCompress(std::istream& zipStream) { return GameCompress::DeCompress(zipStream); }

std::vector<uint8_t> CUtils::DeCompress(std::span<const uint8_t> zipData) { return GameCompress::DeCompress(zipData); }

std::string CUtils::DeCompressToString(std::span<const uint8_t> zipData) {
  return GameCompress::DeCompressToString(zipData);
}

engine::Color CUtils::GetColor(std::string_view strColor) {
  if (strColor.empty()) return {0, 0, 0, 1};
  // The first character is dropped whatever it is. The rest reads as alpha, red, green, blue:
  // "#80FF0000" gives red 1, green and blue 0, and alpha 128/255, about 0.5.
  std::string_view digits = strColor.substr(1);
  uint32_t argb = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), argb, 16);
  // A value beyond 32 bits, a stray character after the digits or no digits at all throws, so a
  // partly read colour never gets out.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw std::invalid_argument("not a hexadecimal colour: " + std::string(strColor));
  auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

void CUtils::SystemGC() {
  // The script collector goes first, so that heap memory it frees can be given back to the system
  // by the trim.
  if (scriptCollector_ != nullptr) scriptCollector_();
  malloc_trim(0);
}

bool CUtils::IsCNVersion() {
  const std::string language = GameLocalDB::INSTANCE()->GetValue("Language");
  // A stored language decides alone: any value but "2" answers false even on a Chinese system.
  if (!language.empty()) return language == "2";
  return IsChineseOrSimplifiedChinese(engine::Application::info().systemLanguage);
}

std::string CUtils::GetDeivceID() {
  UtilsState& state = State();
  // The id is sought in memory, then in the database, then from the installed source. An empty
  // result is not kept, so the next call searches again; a found one is kept in memory only, not
  // written to the database here.
  if (state.DeviceID != kNoDeviceId) return state.DeviceID;
  std::string id = GameLocalDB::INSTANCE()->GetValue("DeviceID");
  if (id.empty() && deviceIdSource_ != nullptr) id = deviceIdSource_();
  if (!id.empty()) state.DeviceID = id;
  return id;
}

std::string CUtils::UrlEncode(std::string_view url, bool toUpper) {
  std::string out = engine::EscapeURL(url);
  if (!toUpper) return out;
  // Only the two digits of an escape are raised: "%e4b" becomes "%E4b", while ordinary letters
  // keep their case.
  for (size_t i = 0; i + 2 < out.size(); ++i) {
    if (out[i] != '%' || HexValue(out[i + 1]) < 0 || HexValue(out[i + 2]) < 0) continue;
    out[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 1])));
    out[i + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i + 2])));
    i += 2;
  }
  return out;
}

std::string CUtils::UrlDecode(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  // A single pass, so decoded characters are not decoded again: "%2B" gives a plus sign, not a
  // space. An incomplete or invalid escape, as in "100%" or "%zz", is copied unchanged.
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '+') {
      out.push_back(' ');
    } else if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2])));
      i += 2;
    } else {
      out.push_back(url[i]);
    }
  }
  return out;
}

std::string CUtils::ByteFormat(int64_t bytes) {
  if (bytes < 1024) return fmt::format("{} B", bytes);
  // Kilobytes are cut down, not rounded: 2047 bytes show as "1 KB" and 1048575 as "1023 KB".
  if (bytes < (int64_t{1} << 20)) return fmt::format("{} KB", bytes / 1024);
  // The size as a 32-bit float in megabytes, rounded half away from zero to two places; the
  // float times 100 is exact in a double, so the rounding is exact too.
  const float megabytes = static_cast<float>(bytes) * 0x1.0p-20f;
  const auto cents = static_cast<int64_t>(std::llround(static_cast<double>(megabytes) * 100.0));
  // Working in hundredths keeps the zeros: 1572864 bytes are 1.5 megabytes, 150 hundredths, shown
  // as "1.50 MB".
  return fmt::format("{}.{:02} MB", cents / 100, cents % 100);
}

float CUtils::CalcTextLength(const std::string& textContent, engine::Text* text) {
  if (text == nullptr) throw std::invalid_argument("CalcTextLength needs a text component");
  engine::Font* font = text->font();
  const std::u16string units = engine::utf16::FromUtf8(textContent);
  // The characters are requested at this size and style before the loop asks for their measures.
  font->RequestCharactersInTexture(units, text->fontSize(), text->fontStyle());
  float width = 0;
  engine::CharacterInfo info;
  for (char16_t unit : units) {
    font->GetCharacterInfo(unit, info, text->fontSize());
    // The width is the plain sum of advances over UTF-16 units, as if on one line; wrapping and
    // kerning do not enter, and empty text gives 0.
    width += static_cast<float>(info.advance);
  }
  return width;
}

}  // namespace qv
