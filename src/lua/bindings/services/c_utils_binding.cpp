// CUtils for scripts: the static utilities, with the device id as a static field and the
// low-memory hook taking a script function.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/utils/images/c_utils_images.h"

namespace qv {

namespace {

namespace fs = std::filesystem;
using lua_values::LuaArray;
using Bytes = std::vector<uint8_t>;  // ByteArray objects; scripts may pass strings

// Opens the CUtils helpers to scripts through thin, stateless adapters. They turn script strings
// into filesystem paths, collect byte arrays for merging and give overloaded or differently named
// members one plain function to bind. Members whose signatures already suit scripts are registered
// without an adapter.
const std::string& GetDeviceID() { return CUtils::DeviceID(); }
// Runs when a script assigns CUtils.DeviceID; the value goes to CUtils, and nothing is cached
// here.
void SetDeviceID(const std::string& id) { CUtils::SetDeviceID(id); }
// Joins a sequence of byte strings in table order: {"ab", "c"} is passed on as two parts of 2 and
// 1 bytes.
Bytes MergeBytes(const LuaArray<Bytes>& args) {
  std::vector<std::vector<uint8_t>> parts;
  parts.reserve(args.items.size());
  // args is const, so each part is copied; the script's values stay intact.
  for (const Bytes& part : args.items) parts.push_back(part);
  return CUtils::MergeBytes(parts);
}
// Scripts have no path type, so the file adapters take text and build the fs::path themselves.
bool FileExist(const std::string& path) { return CUtils::FileExist(fs::path(path)); }
void WriteFile(const std::string& path, const std::string& contents) { CUtils::WriteFile(fs::path(path), contents); }
std::string ReadFile(const std::string& path) { return CUtils::ReadFile(fs::path(path)); }
// Texts and byte arrays are both Lua strings: one form digests the string's bytes.
std::string ComputeMd5(const Bytes& bytes) { return CUtils::ComputeMd5(bytes); }
void RegisterLowMemory(CUtils::LowMemoryCallback onLowMemory) { CUtils::RegisterLowMemory(std::move(onLowMemory)); }
// Input and output are both raw bytes, so embedded zeros survive as they would not in a C string.
Bytes Compress(const Bytes& data) { return CUtils::Compress(data); }
Bytes DeCompress(const Bytes& zipData) { return CUtils::DeCompress(zipData); }
// Takes the same input as DeCompress but returns a std::string, for scripts that want text and not
// a byte array.
std::string DeCompressToString(const Bytes& zipData) { return CUtils::DeCompressToString(zipData); }
// The adapter's C++ name differs from the script name; reg binds it as ToCSV_Write.
void ToCSVWrite(const std::string& msg) { CUtils::ToCSV_Write(msg); }
void ToCSVSave(const std::string& extension) { CUtils::ToCSV_Save(extension); }

}  // namespace

void Lua_CUtils::reg(lua_State* L) {
  // The quoted names are what scripts call, GetDeivceID included, so changing one breaks the
  // scripts that use it. DeviceID is a property with a getter and setter, read and assigned
  // without a call, while GetDeivceID is a function.
  engine::LuaClass<CUtils>(L, "CUtils")
      .StaticProperty<&GetDeviceID, &SetDeviceID>("DeviceID")
      .Static<&CUtils::GetStrByteLength>("GetStrByteLength")
      .Static<&MergeBytes>("MergeBytes")
      .Static<&FileExist>("FileExist")
      .Static<&WriteFile>("WriteFile")
      .Static<&ReadFile>("ReadFile")
      .Static<&CUtils::GenerateGUID>("GenerateGUID")
      .Static<&ComputeMd5>("ComputeMd5")
      .Static<&CUtils::GetPlatform>("GetPlatform")
      .Static<&CUtils::GetPlatformDesc>("GetPlatformDesc")
      .Static<&RegisterLowMemory>("RegisterLowMemory")
      .Static<&CUtils::RunLowMemoryCallBack>("RunLowMemoryCallBack")
      .Static<&Compress>("Compress")
      .Static<&DeCompress>("DeCompress")
      .Static<&DeCompressToString>("DeCompressToString")
      .Static<&CUtils::GetColor>("GetColor")
      .Static<&CUtils::SystemGC>("SystemGC")
      .Static<&CUtils::IsCNVersion>("IsCNVersion")
      .Static<&CUtils::GetDeivceID>("GetDeivceID")
      .Static<&CUtils::CalcTextLength>("CalcTextLength")
      .Static<&CUtils::UrlEncode>("UrlEncode")
      .Static<&CUtils::UrlDecode>("UrlDecode")
      .Static<&CUtils::ByteFormat>("ByteFormat")
      .Static<&CUtils::DownloadImage>("DownloadImage")
      .Static<&CUtils::CaptureScreenshot>("CaptureScreenshot")
      .Static<&CUtils::ToCSV_Start>("ToCSV_Start")
      .Static<&ToCSVWrite>("ToCSV_Write")
      .Static<&ToCSVSave>("ToCSV_Save");
}

}  // namespace qv
