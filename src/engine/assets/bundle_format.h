// The asset-bundle file format, read and written. Needs no engine, so the content builder and
// the bundle cache share it. Any thread; a parsed image is immutable.
//
// Layout (little-endian):
//   header, 32 bytes:
//     0  "QVAB"             magic
//     4  u32 formatVersion  1
//     8  u32 entryCount
//    12  u32 indexSize      bytes of the index that follows the header
//    16  u64 payloadSize    bytes of the payloads that follow the index
//    24  u32 checksum       CRC-32 of index and payloads
//    28  u32 headerCrc      CRC-32 of bytes 0..27
//   index:
//     u16 length + bundle name
//     per entry: u16 length + path (lower-case), u16 length + asset name, u8 length + kind,
//                u8 codec (0 stored, 1 zlib), u64 offset, u64 storedSize, u64 rawSize
//   payloads, in index order, back to back from offset 0.
// The file is exactly header + index + payloads long, so truncation is always detected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

enum class PayloadCodec : uint8_t { Stored = 0, Zlib = 1 };

struct BundleEntry {
  std::string path;  // lower-case lookup key, as GetAllAssetNames lists it
  std::string name;  // the asset's own name (file name without extension, original case)
  std::string kind;  // how the payload decodes ("text", "texture", "template", "data", "manifest", ...)
  PayloadCodec codec = PayloadCodec::Stored;
  uint64_t offset = 0;
  uint64_t storedSize = 0;
  uint64_t rawSize = 0;
};

// One asset handed to the writer.
struct BundleAssetSource {
  std::string path;  // any case; stored lower-cased
  std::string name;
  std::string kind;
  std::vector<uint8_t> bytes;
};

struct BundleLimits {
  static constexpr uint32_t kMaxEntries = 1u << 20;
  static constexpr size_t kMaxPathBytes = 1024;
  static constexpr size_t kMaxKindBytes = 32;
  static constexpr uint64_t kMaxAssetBytes = 1ull << 30;
  // Deflate codes at best 258 bytes in 2 bits: no zlib stream inflates to more than this many
  // times its own size.
  static constexpr uint64_t kMaxZlibRatio = 1032;
  static constexpr uint64_t kMaxBundleBytes = 2ull << 30;  // a whole bundle file
};

// The lookup key of an asset path: ASCII letters lower-cased, nothing else changed.
std::string AssetPathKey(std::string_view path);

// A whole bundle file in memory, checked and indexed.
class BundleImage {
 public:
  static constexpr size_t kHeaderSize = 32;

  // Checks header, sizes, checksum and index. Null (with `error` set) for anything malformed.
  static std::shared_ptr<const BundleImage> Parse(std::vector<uint8_t> bytes, std::string& error);

  const std::string& bundleName() const { return bundle_name_; }
  const std::vector<BundleEntry>& entries() const { return entries_; }
  uint32_t checksum() const { return checksum_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // The entry of `path`, compared case-insensitively; a path without the file's extension finds
  // it too (the first such entry in index order). Null when the bundle holds no such asset.
  const BundleEntry* Find(std::string_view path) const;
  size_t IndexOf(const BundleEntry& entry) const { return static_cast<size_t>(&entry - entries_.data()); }

  // The payload of `entry`, inflated into `out`. False (with `error` saying how) when it does not
  // decode to exactly its recorded size. Never allocates more than the parse check allowed.
  bool ReadPayload(const BundleEntry& entry, std::vector<uint8_t>& out, std::string& error) const;

 private:
  BundleImage() = default;
  bool ParseIndex(std::string& error);

  std::vector<uint8_t> bytes_;
  std::string bundle_name_;
  std::vector<BundleEntry> entries_;
  std::unordered_map<std::string, uint32_t> by_path_;
  std::unordered_map<std::string, uint32_t> by_stem_;
  uint32_t checksum_ = 0;
  size_t payload_start_ = 0;
};

// Encodes a bundle file. With `compress`, payloads are deflated where that makes them smaller;
// otherwise (and for payloads that do not shrink) they are stored as they are. Throws
// std::invalid_argument for assets the format cannot hold (duplicate or over-long paths, ...).
std::vector<uint8_t> EncodeBundle(std::string_view bundleName, const std::vector<BundleAssetSource>& assets,
                                  bool compress);

// Writes one bundle file asset by asset: each payload is encoded and spilled to a scratch file
// beside the target as it comes, so memory holds one asset at a time, not the whole bundle.
// The file is the same as EncodeBundle makes of the same assets in the same order. One thread.
class BundleFileWriter {
 public:
  struct Written {
    uint64_t size;      // bytes of the file
    uint32_t checksum;  // the header's checksum of index and payloads
  };

  // Starts the bundle `bundleName` that Finish writes to `file`.
  BundleFileWriter(std::filesystem::path file, std::string bundleName, bool compress);
  ~BundleFileWriter();  // removes the scratch file
  BundleFileWriter(const BundleFileWriter&) = delete;
  BundleFileWriter& operator=(const BundleFileWriter&) = delete;

  // Encodes the next asset (the index lists assets in the order added). Throws
  // std::invalid_argument as EncodeBundle does, std::runtime_error when the scratch file fails.
  void Add(const BundleAssetSource& asset);
  // Writes header, index and payloads to the file. Throws as Add does.
  Written Finish();

 private:
  std::filesystem::path file_;
  std::filesystem::path scratch_;
  std::string bundleName_;
  bool compress_;
  std::ofstream payloads_;
  std::vector<BundleEntry> entries_;
  std::unordered_set<std::string> paths_;
  uint64_t payloadSize_ = 0;
};

// Writes the two checksums of a bundle file over its current contents (files shorter than a
// header are left alone). The writer seals what it makes; tools that patch a file reseal it.
void SealBundle(std::vector<uint8_t>& bytes);

// The same bundle re-encoded with or without payload compression. Empty (with `error`) when a
// payload does not decode.
std::vector<uint8_t> RecodeBundle(const BundleImage& image, bool compress, std::string& error);

}  // namespace engine
