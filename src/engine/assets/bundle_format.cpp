/*
 * Reads and writes the bundle format: a fixed header, an index of entries, then the payloads back
 * to back in index order. EncodeBundle builds a bundle in memory and BundleFileWriter streams one
 * through a scratch file; they share the source checks, payload coding and header and entry
 * writers, so their layouts agree. Parse verifies sizes, checksums and index up front, and a
 * payload is inflated only when ReadPayload asks for it. The checksums are written last, the
 * header's own after the one it covers.
 */
#include "engine/assets/bundle_format.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'A', 'B'};
constexpr uint32_t kFormatVersion = 1;

// Reading goes through libdeflate: the same CRC-32 and zlib streams as zlib's, checked and
// inflated several times faster (measured on the bundle benchmark's mix); writing stays with
// zlib, so equal sources still give byte-identical bundles.
// The CRC-32 of `size` more bytes after those that gave `crc` (0 to start).
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) { return libdeflate_crc32(crc, data, size); }

// One decompressor per thread: reading is allowed on any thread.
libdeflate_decompressor& Decompressor() {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  // Allocated at the thread's first compressed read, reused by later ones and freed when the
  // thread ends.
  thread_local const std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) throw std::bad_alloc();
  return *decompressor;
}

// Files whose bytes are compressed already (images, sound, video, archives): deflating them
// again saves next to nothing and costs an inflate at every load, so they are stored as they are.
bool IsAlreadyCompressed(std::string_view path) {
  static constexpr std::array<std::string_view, 14> kExtensions = {".png",  ".jpg", ".jpeg", ".webp", ".ogg",
                                                                   ".mp3",  ".m4a", ".aac",  ".opus", ".mp4",
                                                                   ".webm", ".zip", ".gz",   ".zst"};
  // The lower-cased key makes "Logo.PNG" match ".png". A path that consists of the extension alone
  // does not match.
  const std::string key = AssetPathKey(path);
  return std::any_of(kExtensions.begin(), kExtensions.end(), [&](std::string_view ext) {
    return key.size() > ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0;
  });
}

// Bounds-checked little-endian reading of the index; every read fails once one has.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return pos_ == size_; }

  // The lowest byte comes first: the bytes 0x2C 0x01 read as 44 + 256 = 300. A failed read gives
  // 0, which looks like a real value, so the caller has to ask ok() before using it.
  uint64_t Uint(int bytes) {
    if (!Need(static_cast<size_t>(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(data_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return v;
  }
  std::string Text(int lengthBytes, size_t maxLength) {
    size_t length = static_cast<size_t>(Uint(lengthBytes));
    // When the length prefix itself could not be read, the length is 0 but Need still fails,
    // because an earlier failure sticks.
    if (length > maxLength || !Need(length)) {
      ok_ = false;
      return {};
    }
    std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return text;
  }

 private:
  bool Need(size_t n) {
    // The position never passes the size, so the subtraction cannot wrap, whereas adding a huge
    // `n` to the position could.
    if (!ok_ || size_ - pos_ < n) ok_ = false;
    return ok_;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appends little-endian fields to a vector and patches fields already there. It holds a reference
// to the vector, not to its data, because appending may move the bytes. PutAt and PutBytes do no
// bounds check, so the range they write has to exist already.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void Uint(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Text(std::string_view text, int lengthBytes) {
    // A length too big for the prefix would be cut to its low bytes, so text is checked against
    // its limit before it gets here.
    Uint(text.size(), lengthBytes);
    out_.insert(out_.end(), text.begin(), text.end());
  }
  void PutAt(size_t pos, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out_[pos + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }
  void PutBytes(size_t pos, const char* bytes, size_t n) { std::memcpy(out_.data() + pos, bytes, n); }

 private:
  std::vector<uint8_t>& out_;
};

uint64_t ReadLe(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

// The path without its extension, or empty when it has none: "ui/icon.png" gives "ui/icon",
// "ui.v2/icon" gives nothing because the dot belongs to the folder, and "ui/.cfg" gives nothing
// because the name starts with the dot.
std::string StemKey(std::string_view key) {
  size_t slash = key.rfind('/');
  size_t dot = key.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
      dot == (slash == std::string_view::npos ? 0 : slash + 1))
    return {};
  return std::string(key.substr(0, dot));
}

// One payload as the writer lays it out.
struct EncodedPayload {
  PayloadCodec codec;
  std::vector<uint8_t> stored;  // empty when stored as the source bytes
};

EncodedPayload EncodePayload(const BundleAssetSource& asset, bool compress) {
  const std::vector<uint8_t>& raw = asset.bytes;
  if (!compress || raw.empty() || IsAlreadyCompressed(asset.path)) return {PayloadCodec::Stored, {}};
  // Holds the buffer's capacity going into compress2 and the actual deflated size coming out.
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> deflated(bound);
  // Deflating has to gain at least one byte: a 100-byte source that deflates to 100 bytes or more
  // is stored as it is. A zlib failure falls back to the same.
  if (compress2(deflated.data(), &bound, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK ||
      bound >= raw.size())
    return {PayloadCodec::Stored, {}};
  deflated.resize(bound);
  return {PayloadCodec::Zlib, std::move(deflated)};
}

// Refuses by exception what the reader would reject later, such as an empty path or kind, before
// the asset's payload is encoded.
void CheckSource(const BundleAssetSource& a) {
  if (a.path.empty() || a.path.size() > BundleLimits::kMaxPathBytes)
    throw std::invalid_argument("asset path empty or too long: \"" + a.path + "\"");
  if (a.name.size() > BundleLimits::kMaxPathBytes) throw std::invalid_argument("asset name too long: " + a.path);
  if (a.kind.empty() || a.kind.size() > BundleLimits::kMaxKindBytes)
    throw std::invalid_argument("asset kind empty or too long: " + a.path);
  if (a.bytes.size() > BundleLimits::kMaxAssetBytes) throw std::invalid_argument("asset too large: " + a.path);
}

// The index entry of `a`, whose payload is `storedSize` bytes at `offset`.
BundleEntry EntryOf(const BundleAssetSource& a, PayloadCodec codec, uint64_t offset, uint64_t storedSize) {
  // The path is lower-cased here, since CheckEntry rejects an index path that differs from its
  // key.
  return {AssetPathKey(a.path), a.name, a.kind, codec, offset, storedSize, a.bytes.size()};
}

// ParseIndex reads the same fields in the same order and widths, so the two must change together.
// Apart from its texts an entry takes 2 + 2 + 1 + 1 + 8 + 8 + 8 = 30 bytes.
void WriteEntry(Writer& w, const BundleEntry& e) {
  w.Text(e.path, 2);
  w.Text(e.name, 2);
  w.Text(e.kind, 1);
  w.Uint(static_cast<uint8_t>(e.codec), 1);
  w.Uint(e.offset, 8);
  w.Uint(e.storedSize, 8);
  w.Uint(e.rawSize, 8);
}

void CheckBundleSize(uint64_t indexSize, uint64_t payloadSize) {
  // The index size has to fit its four-byte header field.
  if (indexSize > std::numeric_limits<uint32_t>::max() ||
      BundleImage::kHeaderSize + indexSize + payloadSize > BundleLimits::kMaxBundleBytes)
    throw std::invalid_argument("bundle too large");
}

// The header's fields but the two checksums, into the first bytes of the writer's buffer.
void WriteHeader(Writer& w, uint64_t entryCount, uint64_t indexSize, uint64_t payloadSize) {
  // Parse reads these fields at the same offsets. The payload size ends at byte 24, where the
  // checksums begin.
  w.PutBytes(0, kMagic, 4);
  w.PutAt(4, kFormatVersion, 4);
  w.PutAt(8, entryCount, 4);
  w.PutAt(12, indexSize, 4);
  w.PutAt(16, payloadSize, 8);
}

// What is wrong with an index entry whose payload would start at `next`, or nothing. Claimed
// sizes are bounded before anything is allocated for them: a zlib stream cannot inflate to more
// than kMaxZlibRatio times its own size.
std::string CheckEntry(const BundleEntry& e, uint64_t codec, uint64_t next, uint64_t payloadSize) {
  // Find lower-cases what it is asked for, so an entry with capitals in its path could never be
  // found.
  if (e.path.empty() || e.path != AssetPathKey(e.path)) return "path \"" + e.path + "\" is empty or not lower-case";
  const std::string what = "\"" + e.path + "\" ";
  if (e.kind.empty()) return what + "has no kind";
  if (codec != static_cast<uint8_t>(PayloadCodec::Stored) && codec != static_cast<uint8_t>(PayloadCodec::Zlib)) {
    return what + "has unknown codec " + std::to_string(codec);
  }
  // Payloads must follow each other without gap or overlap. Together with the final total in
  // ParseIndex, this gives each payload byte to exactly one entry.
  if (e.offset != next) return what + "does not start where the previous payload ends";
  // Earlier entries passed this same check, so `next` is at most the payload size and the
  // subtraction cannot wrap; adding the claimed size to `next` could.
  if (e.storedSize > payloadSize - next) return what + "runs past the end of the payloads";
  const std::string sizes =
      " (raw size " + std::to_string(e.rawSize) + ", stored size " + std::to_string(e.storedSize) + ")";
  if (e.rawSize > BundleLimits::kMaxAssetBytes) {
    return what + "is larger than the limit of " + std::to_string(BundleLimits::kMaxAssetBytes) + " bytes" + sizes;
  }
  if (codec == static_cast<uint8_t>(PayloadCodec::Stored) && e.rawSize != e.storedSize) {
    return what + "is stored but its raw and stored sizes differ" + sizes;
  }
  // An entry with no stored bytes passes only when its raw size is zero too.
  if (e.rawSize > e.storedSize * BundleLimits::kMaxZlibRatio) {
    return what + "claims more than zlib can inflate from its stored bytes" + sizes;
  }
  return {};
}

}  // namespace

std::string AssetPathKey(std::string_view path) {
  std::string key(path);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// The checks build on each other: the length is tested before the header is read, the header's
// checksum before its fields are used, and the sizes before the checksum over everything behind
// the header. On failure the result is null and `error` says why.
std::shared_ptr<const BundleImage> BundleImage::Parse(std::vector<uint8_t> bytes, std::string& error) {
  if (bytes.size() > BundleLimits::kMaxBundleBytes) {
    error = "bundle larger than " + std::to_string(BundleLimits::kMaxBundleBytes) + " bytes";
    return nullptr;
  }
  if (bytes.size() < kHeaderSize) {
    error = "truncated bundle (" + std::to_string(bytes.size()) + " bytes)";
    return nullptr;
  }
  const uint8_t* h = bytes.data();
  if (std::memcmp(h, kMagic, 4) != 0) {
    error = "not an asset bundle";
    return nullptr;
  }
  if (static_cast<uint32_t>(ReadLe(h + 28, 4)) != Crc32(h, 28)) {
    error = "bundle header checksum mismatch";
    return nullptr;
  }
  // Tested after the header checksum, so a damaged version field is reported as damage and not as
  // an unsupported version.
  if (ReadLe(h + 4, 4) != kFormatVersion) {
    error = "unsupported bundle format version " + std::to_string(ReadLe(h + 4, 4));
    return nullptr;
  }
  const uint64_t indexSize = ReadLe(h + 12, 4);
  const uint64_t payloadSize = ReadLe(h + 16, 8);
  // The payload size is bounded first, since a huge claim could wrap the sum around to the real
  // file size.
  if (payloadSize > BundleLimits::kMaxBundleBytes || kHeaderSize + indexSize + payloadSize != bytes.size()) {
    error = bytes.size() < kHeaderSize + indexSize + payloadSize ? "truncated bundle" : "bundle size mismatch";
    return nullptr;
  }
  const uint32_t checksum = static_cast<uint32_t>(ReadLe(h + 24, 4));
  if (Crc32(h + kHeaderSize, bytes.size() - kHeaderSize) != checksum) {
    error = "bundle checksum mismatch";
    return nullptr;
  }
  std::shared_ptr<BundleImage> image(new BundleImage());
  image->checksum_ = checksum;
  // ParseIndex works on the image's own bytes and payload start, so both are set before it runs.
  image->payload_start_ = kHeaderSize + static_cast<size_t>(indexSize);
  image->bytes_ = std::move(bytes);
  if (!image->ParseIndex(error)) return nullptr;
  return image;
}

bool BundleImage::ParseIndex(std::string& error) {
  const uint64_t entryCount = ReadLe(bytes_.data() + 8, 4);
  const uint64_t payloadSize = bytes_.size() - payload_start_;
  // The count comes from the file, so it is bounded before memory is reserved for that many
  // entries.
  if (entryCount > BundleLimits::kMaxEntries) {
    error = "too many entries in bundle index";
    return false;
  }
  Reader r(bytes_.data() + kHeaderSize, payload_start_ - kHeaderSize);
  bundle_name_ = r.Text(2, BundleLimits::kMaxPathBytes);
  entries_.reserve(static_cast<size_t>(entryCount));
  uint64_t next = 0;
  for (uint64_t i = 0; i < entryCount && r.ok(); ++i) {
    BundleEntry e;
    e.path = r.Text(2, BundleLimits::kMaxPathBytes);
    e.name = r.Text(2, BundleLimits::kMaxPathBytes);
    e.kind = r.Text(1, BundleLimits::kMaxKindBytes);
    uint64_t codec = r.Uint(1);
    e.offset = r.Uint(8);
    e.storedSize = r.Uint(8);
    e.rawSize = r.Uint(8);
    // A read past the index leaves the loop here; the check after the loop then reports it.
    if (!r.ok()) break;
    if (const std::string why = CheckEntry(e, codec, next, payloadSize); !why.empty()) {
      error = "bad bundle index entry " + std::to_string(i) + ": " + why;
      return false;
    }
    e.codec = static_cast<PayloadCodec>(codec);
    next += e.storedSize;
    // The maps hold positions in entries_. `i` is the right one because each completed round
    // appends exactly one entry.
    if (!by_path_.emplace(e.path, static_cast<uint32_t>(i)).second) {
      error = "duplicate asset path in bundle: " + e.path;
      return false;
    }
    // Lets Find reach an asset without its extension, as "ui/icon" for "ui/icon.png".
    if (std::string stem = StemKey(e.path); !stem.empty()) by_stem_.emplace(std::move(stem), static_cast<uint32_t>(i));
    entries_.push_back(std::move(e));
  }
  // The entries must use up the whole index and claim the whole payload area: two entries of 100
  // and 50 stored bytes need a payload size of exactly 150.
  if (!r.ok() || !r.atEnd() || next != payloadSize) {
    error = "bad bundle index";
    return false;
  }
  return true;
}

// The full path is tried before the stem, so an asset stored as "ui/icon" wins over "ui/icon.png"
// when "ui/icon" is asked for. The pointer goes into the image's entry list and is valid only
// while the image lives.
const BundleEntry* BundleImage::Find(std::string_view path) const {
  std::string key = AssetPathKey(path);
  if (auto it = by_path_.find(key); it != by_path_.end()) return &entries_[it->second];
  if (auto it = by_stem_.find(key); it != by_stem_.end()) return &entries_[it->second];
  return nullptr;
}

// The entry has to come from this image: its offset and sizes were checked by ParseIndex against
// these bytes and are not checked again here.
bool BundleImage::ReadPayload(const BundleEntry& entry, std::vector<uint8_t>& out, std::string& error) const {
  const uint8_t* stored = bytes_.data() + payload_start_ + entry.offset;
  if (entry.codec == PayloadCodec::Stored) {
    out.assign(stored, stored + entry.storedSize);
    return true;
  }
  out.resize(static_cast<size_t>(entry.rawSize));
  size_t consumed = 0;
  size_t produced = 0;
  const libdeflate_result rc = libdeflate_zlib_decompress_ex(&Decompressor(), stored, entry.storedSize, out.data(),
                                                             out.size(), &consumed, &produced);
  const std::string what = "payload of \"" + entry.path + "\" ";
  const std::string indexed = std::to_string(entry.rawSize) + " bytes its index entry gives";
  // Success alone is not enough. Because it is given a place for the output size, libdeflate also
  // reports success for a shorter output, and it leaves bytes after the end of the stream unread.
  if (rc == LIBDEFLATE_SUCCESS && produced == entry.rawSize && consumed == entry.storedSize) return true;
  // A failed read leaves no partly inflated bytes with the caller.
  out.clear();
  if (rc == LIBDEFLATE_INSUFFICIENT_SPACE) {
    error = what + "inflates to more than the " + indexed;
  } else if (rc == LIBDEFLATE_SHORT_OUTPUT || (rc == LIBDEFLATE_SUCCESS && produced != entry.rawSize)) {
    error = what + "inflates to " + std::to_string(produced) + " bytes, not the " + indexed;
  } else if (rc == LIBDEFLATE_SUCCESS) {
    error = what + "has " + std::to_string(entry.storedSize - consumed) + " stored bytes after its zlib stream";
  } else {
    error = what + "is corrupt or truncated zlib data";
  }
  return false;
}

std::vector<uint8_t> EncodeBundle(std::string_view bundleName, const std::vector<BundleAssetSource>& assets,
                                  bool compress) {
  if (bundleName.size() > BundleLimits::kMaxPathBytes) throw std::invalid_argument("bundle name too long");
  if (assets.size() > BundleLimits::kMaxEntries) throw std::invalid_argument("too many assets in one bundle");
  // The index stands before the payloads but records their stored sizes, so all payloads are
  // encoded first.
  std::vector<EncodedPayload> payloads;
  payloads.reserve(assets.size());
  std::unordered_map<std::string, size_t> seen;
  for (const BundleAssetSource& a : assets) {
    CheckSource(a);
    // Compared by key, so "UI/A.png" and "ui/a.png" count as duplicates.
    if (!seen.emplace(AssetPathKey(a.path), 0).second) throw std::invalid_argument("duplicate asset path: " + a.path);
    payloads.push_back(EncodePayload(a, compress));
  }

  // The zeros hold the header's place until the sizes and checksums are known.
  std::vector<uint8_t> out(BundleImage::kHeaderSize, 0);
  Writer w(out);
  w.Text(bundleName, 2);
  uint64_t offset = 0;
  for (size_t i = 0; i < assets.size(); ++i) {
    const EncodedPayload& p = payloads[i];
    // A payload kept as its source leaves `stored` empty, so its size comes from the asset itself.
    const uint64_t storedSize = p.codec == PayloadCodec::Stored ? assets[i].bytes.size() : p.stored.size();
    WriteEntry(w, EntryOf(assets[i], p.codec, offset, storedSize));
    // Payloads of 100 and 50 bytes get the offsets 0 and 100, and the total ends at 150.
    offset += storedSize;
  }
  const size_t indexSize = out.size() - BundleImage::kHeaderSize;
  CheckBundleSize(indexSize, offset);
  out.reserve(out.size() + static_cast<size_t>(offset));
  for (size_t i = 0; i < assets.size(); ++i) {
    const auto& src = payloads[i].codec == PayloadCodec::Stored ? assets[i].bytes : payloads[i].stored;
    out.insert(out.end(), src.begin(), src.end());
  }
  WriteHeader(w, assets.size(), indexSize, offset);
  // Has to follow WriteHeader, as the header checksum covers the fields written there.
  SealBundle(out);
  return out;
}

// Recomputes both checksums of a finished bundle in place. The one at byte 24 covers index and
// payloads and is written first, because it lies within the 28 bytes that the one at byte 28
// covers. A buffer shorter than a header is left unchanged.
void SealBundle(std::vector<uint8_t>& bytes) {
  if (bytes.size() < BundleImage::kHeaderSize) return;
  Writer w(bytes);
  w.PutAt(24, Crc32(bytes.data() + BundleImage::kHeaderSize, bytes.size() - BundleImage::kHeaderSize), 4);
  w.PutAt(28, Crc32(bytes.data(), 28), 4);
}

// Inflates the payloads into memory together and encodes them anew under the given switch. An
// empty result means failure, since even a bundle without assets has a header.
std::vector<uint8_t> RecodeBundle(const BundleImage& image, bool compress, std::string& error) {
  std::vector<BundleAssetSource> assets;
  assets.reserve(image.entries().size());
  for (const BundleEntry& e : image.entries()) {
    BundleAssetSource a{e.path, e.name, e.kind, {}};
    if (!image.ReadPayload(e, a.bytes, error)) return {};
    assets.push_back(std::move(a));
  }
  try {
    return EncodeBundle(image.bundleName(), assets, compress);
  } catch (const std::invalid_argument& e) {  // only a bundle that grows past the size limit
    error = e.what();
    return {};
  }
}

// Payloads go to a scratch file beside the target, because the index that precedes them is
// complete only at Finish. Memory then holds the index but not the payloads already added.
BundleFileWriter::BundleFileWriter(std::filesystem::path file, std::string bundleName, bool compress)
    : file_(std::move(file)),
      scratch_(file_.string() + ".payloads"),
      bundleName_(std::move(bundleName)),
      compress_(compress) {
  if (bundleName_.size() > BundleLimits::kMaxPathBytes) throw std::invalid_argument("bundle name too long");
  payloads_.open(scratch_, std::ios::binary | std::ios::trunc);
  if (!payloads_) throw std::runtime_error("cannot write " + scratch_.string());
}

BundleFileWriter::~BundleFileWriter() {
  // Closed before removal, since Windows does not normally delete a file that is still open. This
  // also clears the scratch file when Finish was never called or threw.
  payloads_.close();
  std::error_code ignored;
  std::filesystem::remove(scratch_, ignored);
}

void BundleFileWriter::Add(const BundleAssetSource& asset) {
  CheckSource(asset);
  if (entries_.size() >= BundleLimits::kMaxEntries) throw std::invalid_argument("too many assets in one bundle");
  if (!paths_.insert(AssetPathKey(asset.path)).second)
    throw std::invalid_argument("duplicate asset path: " + asset.path);
  const EncodedPayload p = EncodePayload(asset, compress_);
  const std::vector<uint8_t>& stored = p.codec == PayloadCodec::Stored ? asset.bytes : p.stored;
  payloads_.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  if (!payloads_) throw std::runtime_error("cannot write " + scratch_.string());
  // Recorded only once the stream has taken the bytes. The running total before the addition is
  // this payload's offset.
  entries_.push_back(EntryOf(asset, p.codec, payloadSize_, stored.size()));
  payloadSize_ += stored.size();
}

BundleFileWriter::Written BundleFileWriter::Finish() {
  // Closing flushes what is still buffered, so that reading the scratch file back sees all of it.
  payloads_.close();
  std::vector<uint8_t> head(BundleImage::kHeaderSize, 0);
  Writer w(head);
  w.Text(bundleName_, 2);
  for (const BundleEntry& e : entries_) WriteEntry(w, e);
  const size_t indexSize = head.size() - BundleImage::kHeaderSize;
  CheckBundleSize(indexSize, payloadSize_);
  WriteHeader(w, entries_.size(), indexSize, payloadSize_);

  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  std::ifstream in(scratch_, std::ios::binary);
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // The checksum starts over the index and is carried on through each chunk, which gives the same
  // value as one pass over index and payloads together.
  uint32_t crc = Crc32(head.data() + BundleImage::kHeaderSize, indexSize);
  std::vector<uint8_t> chunk(1 << 16);
  while (in) {
    in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and ends the loop, but its bytes still count: 150000
    // payload bytes pass as 65536, 65536 and 18928.
    const size_t n = static_cast<size_t>(in.gcount());
    crc = Crc32(chunk.data(), n, crc);
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
  }
  // The checksums are known last; the header's own covers the other.
  w.PutAt(24, crc, 4);
  w.PutAt(28, Crc32(head.data(), 28), 4);
  // The header went out earlier with zeros for its checksums, so it is written again over the
  // start of the file.
  out.seekp(0);
  out.write(reinterpret_cast<const char*>(head.data()), BundleImage::kHeaderSize);
  // Closed before the test below, so that a failed final flush shows in the stream's state.
  // Reaching the end of the scratch file sets other flags than bad().
  out.close();
  if (!out || in.bad()) throw std::runtime_error("cannot write " + file_.string());
  return {BundleImage::kHeaderSize + indexSize + payloadSize_, crc};
}

}  // namespace engine
