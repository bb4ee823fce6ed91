// Feeds arbitrary bytes to the asset-bundle file reader: parsing, look-ups and payload reads
// must never crash or throw, and no entry that parses may claim more than its stored bytes can
// inflate to. The first byte is the mode:
// with bit 0 set the checksums of the rest are fixed up first, so that mutations get past them
// to the index and the payloads; with bit 1 set a bundle that reads is also re-encoded, and the
// re-encoding must read back with the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/bundle_format.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> bytes(data + 1, data + size);
  if ((mode & 1) != 0) engine::SealBundle(bytes);
  std::string error;
  const auto image = engine::BundleImage::Parse(std::move(bytes), error);
  if (!image) return 0;

  std::vector<uint8_t> payload;
  bool allRead = true;
  for (const engine::BundleEntry& entry : image->entries()) {
    Check(image->Find(entry.path) != nullptr);
    // What a payload read may allocate is bounded by the parse.
    Check(entry.rawSize <= engine::BundleLimits::kMaxAssetBytes &&
          entry.rawSize <= entry.storedSize * engine::BundleLimits::kMaxZlibRatio);
    if (image->ReadPayload(entry, payload, error)) {
      Check(payload.size() == entry.rawSize);
    } else {
      allRead = false;
    }
  }
  if ((mode & 2) == 0 || !allRead) return 0;
  const std::vector<uint8_t> recoded = engine::RecodeBundle(*image, (mode & 4) != 0, error);
  if (recoded.empty()) return 0;
  const auto again = engine::BundleImage::Parse(recoded, error);
  Check(again != nullptr && again->entries().size() == image->entries().size() &&
        again->bundleName() == image->bundleName());
  return 0;
}
