// Small services for the scripts and three system callers: files and text, GUIDs and MD5
// digests, the platform code, a low-memory hook, gzip, colours from text, the language check,
// the device id, URL escaping and byte-size formatting. All static; main thread only. Faults
// (unreadable files, gzip data that does not decode, colour text that is not hexadecimal) are
// raised to the caller.
//
// A library of its own (services_utils) above the services library: it asks the platform SDK
// object for the device id, and the platform layer itself builds on the services.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "services/queue/callback.h"

namespace engine {
class Text;
}

namespace qv {

class CUtils {
 public:
  // Called with the bytes allocated and the bytes reserved but unused.
  using LowMemoryCallback = Callback<void(int32_t totalAllocated, int32_t totalUnusedReserved)>;

  // The cached device id; "0" until one is found. Kept per engine.
  static const std::string& DeviceID();
  static void SetDeviceID(std::string deviceId);

  // Bytes of the UTF-8 text.
  static int32_t GetStrByteLength(std::string_view str);
  // The arrays joined in order.
  static std::vector<uint8_t> MergeBytes(std::span<const std::vector<uint8_t>> args);

  static bool FileExist(const std::filesystem::path& path);
  // Replaces the file with the text, UTF-8 with a byte-order mark first.
  static void WriteFile(const std::filesystem::path& path, std::string_view contents);
  // The file's text (decoded by its byte-order mark, UTF-8 otherwise); empty when missing.
  static std::string ReadFile(const std::filesystem::path& path);

  // A new random GUID as 32 lower-case hexadecimal digits.
  static std::string GenerateGUID();
  // MD5 as 32 lower-case hexadecimal digits.
  static std::string ComputeMd5(std::string_view input);
  static std::string ComputeMd5(std::span<const uint8_t> bytes);

  // 1 on Android, 2 on the iPhone player, 0 elsewhere.
  static int32_t GetPlatform();
  // "IOS" on the iPhone player, "Android" everywhere else.
  static std::string GetPlatformDesc();

  // Stores the callback (replacing the earlier one) that RunLowMemoryCallBack calls.
  static void RegisterLowMemory(LowMemoryCallback onLowMemory);
  // Calls the stored callback with the bytes allocated and the bytes reserved but unused;
  // counts beyond 32 bits saturate instead of wrapping.
  static void RunLowMemoryCallBack();

  // Gzip with the writer's default header (the current time as modification time).
  static std::vector<uint8_t> Compress(std::span<const uint8_t> orgData);
  static std::vector<uint8_t> DeCompress(std::istream& zipStream);
  static std::vector<uint8_t> DeCompress(std::span<const uint8_t> zipData);
  static std::string DeCompressToString(std::span<const uint8_t> zipData);

  // Opaque black for empty text; otherwise the text after its first character read as
  // hexadecimal AARRGGBB (so six digits give alpha 0). Raises std::invalid_argument for text
  // that is not hexadecimal or longer than eight digits.
  static engine::Color GetColor(std::string_view strColor);
  // A full collection at once: the script runtime's garbage (through the collector the Lua host
  // installs), then the memory the allocator holds free goes back to the system.
  static void SystemGC();
  // Where SystemGC collects the scripts' garbage: installed by the Lua host when the program
  // sets up its types (this layer sits below it); without one only the allocator is trimmed.
  using ScriptCollector = void (*)();
  static void SetScriptCollector(ScriptCollector collector) { scriptCollector_ = collector; }
  // The stored "Language" is "2"; with none stored, a Chinese or simplified Chinese system.
  static bool IsCNVersion();
  // The cached id, else the stored "DeviceID", else the platform SDK's; caches what it finds.
  // Empty when none is known (asked again next time).
  static std::string GetDeivceID();
  // Where GetDeivceID asks the platform SDK: installed by the platform layer when the program
  // sets up its types (this layer sits below it); without one the SDK is not asked.
  using DeviceIdSource = std::string (*)();
  static void SetDeviceIdSource(DeviceIdSource source) { deviceIdSource_ = source; }

  // The engine's URL escaping; with `toUpper` every escape's hexadecimal digits in upper case.
  static std::string UrlEncode(std::string_view url, bool toUpper);
  // "%xx" escapes and "+" undone; a malformed escape is kept as it stands.
  static std::string UrlDecode(std::string_view url);
  // The width `textContent` has in `text`'s font: its characters are prepared at the text's size
  // and style, then the advance of each UTF-16 code unit at that size (normal style) is added
  // (a unit of a surrogate pair alone has none). Raises std::invalid_argument without a text.
  static float CalcTextLength(const std::string& textContent, engine::Text* text);

  // "{0} B" below 1024, "{0} KB" (whole kilobytes) below 2^20, else "{0:F2} MB".
  static std::string ByteFormat(int64_t bytes);

  // Image files kept in the temporary cache folder under a key (a file name; keys that are
  // absolute or climb out with ".." are refused). Both return at once, run as routines on the
  // shared routine runner and report callBack(path, success). Defined in services/utils/images.
  using ImageSavedCallback = Callback<void(std::string path, bool success)>;
  // Downloads the image once: an existing file is reported at once without a request. Only an
  // HTTP 2xx answer counts; it is written to a temporary file and renamed into place.
  static void DownloadImage(std::string imgKey, std::string imgUrl, ImageSavedCallback callBack);
  // After the frame is rendered, encodes the screen as JPEG (key containing ".jpg"; `quality`
  // 1 to 100, else 75) or PNG (key containing ".png"); other keys write nothing.
  static void CaptureScreenshot(std::string imgKey, int quality, ImageSavedCallback callBack);

  // Kept for the scripts' CSV export calls, which do nothing in this build.
  static void ToCSV_Start() {}
  static void ToCSV_Write(std::string_view /*msg*/) {}
  static void ToCSV_Save(std::string_view /*extension*/) {}

 private:
  // Program wiring, the same for every engine.
  static inline DeviceIdSource deviceIdSource_ = nullptr;
  static inline ScriptCollector scriptCollector_ = nullptr;
};

}  // namespace qv
