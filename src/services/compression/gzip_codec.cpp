/*
 * Packs bytes into one gzip member and unpacks runs of members, driving zlib in bounded slices.
 * Compression is a single loop that grows its output as needed. Decompression goes through an
 * object: Feed and FeedStream pass input to Inflate, which appends to out_ and calls Grow when it
 * is full; Finish then checks that the input did not stop inside a member, and Take hands the
 * buffer over. used_ counts the output bytes, while out_.size() is only the room available.
 */
#include "services/compression/gzip_codec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "engine/stress/stress.h"

namespace qv {

namespace {

// windowBits for zlib: the largest window, with the gzip wrapper instead of the zlib one.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemLevel = 8;
// zlib counts in 32-bit units; larger buffers go through in slices (of a few bytes, in and
// out, in the stress build).
constexpr size_t kMaxSlice = engine::IoChunk(size_t{1} << 30);
constexpr size_t kStreamChunk = engine::IoChunk(64 * 1024);
constexpr size_t kMinGrowth = 16 * 1024;
// Deflate cannot expand data by more than about 1032:1, so a trailer claiming more lies.
constexpr size_t kMaxDeflateRatio = 1032;
// A 10-byte header plus the 8-byte trailer of CRC and size; shorter data cannot hold a trailer
// worth reading.
constexpr size_t kMinMemberSize = 18;

struct DeflateEnd {
  void operator()(z_stream* stream) const noexcept { deflateEnd(stream); }
};

std::string ZlibMessage(const z_stream& z, const char* fallback) { return z.msg ? z.msg : fallback; }

}  // namespace

std::vector<uint8_t> GzipCompress(std::span<const uint8_t> data, const GzipHeaderFields& header) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  // Declared after the initialisation has succeeded, so deflateEnd runs on every later exit,
  // including a throwing resize.
  const std::unique_ptr<z_stream, DeflateEnd> end(&z);
  gz_header fields{};
  fields.time = header.mtime;
  fields.os = header.os;
  // zlib keeps this pointer and reads it when deflate writes the header, so fields must outlive
  // the loop and be set before the first deflate call.
  deflateSetHeader(&z, &fields);

  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(std::min(data.size(), kMaxSlice))));
  size_t used = 0;
  size_t offset = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    const size_t slice = std::min(data.size() - offset, kMaxSlice);
    z.next_in = const_cast<Bytef*>(data.data() + offset);
    z.avail_in = static_cast<uInt>(slice);
    // Z_FINISH goes only with the final slice, since it ends the member. Empty input has a single
    // slice of 0 bytes that is already the last, so it still yields a complete member.
    const bool last = offset + slice == data.size();
    do {
      if (used == out.size()) out.resize(out.size() * 2);
      const size_t room = std::min(out.size() - used, kMaxSlice);
      z.next_out = out.data() + used;
      z.avail_out = static_cast<uInt>(room);
      rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      used += room - z.avail_out;
    } while (z.avail_out == 0 && rc != Z_STREAM_END);
    offset += slice;
  }
  out.resize(used);
  return out;
}

void GzipInflater::StreamEnd::operator()(z_stream_s* stream) const noexcept {
  inflateEnd(stream);
  delete stream;
}

GzipInflater::GzipInflater(size_t maxOutput, size_t sizeHint)
    : max_output_(std::min(maxOutput, std::vector<uint8_t>().max_size() - 1)) {
  auto stream = std::make_unique<z_stream>();
  if (inflateInit2(stream.get(), kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  // Ownership moves to the StreamEnd deleter only now, since inflateEnd needs a stream that was
  // initialised. The stream stays on the heap because zlib's state points back to it, which would
  // break if moving the inflater moved it.
  stream_.reset(stream.release());
  // One byte beyond the hint lets a correct hint finish without growing.
  out_.resize(std::min(sizeHint, max_output_) + 1);
}

void GzipInflater::Feed(std::span<const uint8_t> chunk) {
  while (!chunk.empty()) {
    const size_t slice = std::min(chunk.size(), kMaxSlice);
    stream_->next_in = const_cast<Bytef*>(chunk.data());
    stream_->avail_in = static_cast<uInt>(slice);
    Inflate();
    chunk = chunk.subspan(slice);
  }
}

void GzipInflater::FeedStream(std::istream& input) {
  std::array<char, kStreamChunk> chunk;
  while (input.read(chunk.data(), chunk.size()) || input.gcount() > 0) {
    Feed(std::span(reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<size_t>(input.gcount())));
  }
  if (input.bad()) throw GzipError("the gzip stream could not be read");
}

void GzipInflater::Inflate() {
  z_stream& z = *stream_;
  for (;;) {
    if (!in_member_) {
      if (z.avail_in == 0) return;
      // Another member follows the one that ended.
      if (member_ended_) inflateReset(&z);
      in_member_ = true;
      member_ended_ = false;
      saw_data_ = true;
    }
    if (used_ == out_.size()) Grow();
    const size_t room = std::min(out_.size() - used_, kMaxSlice);
    z.next_out = out_.data() + used_;
    z.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&z, Z_NO_FLUSH);
    used_ += room - z.avail_out;
    if (used_ > max_output_)
      throw GzipError("gzip data decodes to more than " + std::to_string(max_output_) + " bytes");
    switch (rc) {
      case Z_STREAM_END:
        in_member_ = false;
        member_ended_ = true;
        break;
      case Z_OK:
      case Z_BUF_ERROR:
        // No progress without more input: wait for the next chunk.
        if (z.avail_in == 0 && z.avail_out != 0) return;
        break;
      case Z_MEM_ERROR:
        throw std::bad_alloc();
      default:
        throw GzipError("gzip data does not decode: " + ZlibMessage(z, "invalid data"));
    }
  }
}

void GzipInflater::Grow() {
  // Allowing one byte past the cap is how an oversized stream is noticed.
  const size_t limit = max_output_ + 1;
  // A full 1-byte buffer grows to max(2, 1 + 16384) = 16385 bytes; above 16 KiB doubling wins.
  // Inflate has already refused a used_ above the cap, so at least one byte is gained.
  size_t next = std::max(out_.size() * 2, used_ + kMinGrowth);
  out_.resize(std::min(next, limit));
}

void GzipInflater::Finish() const {
  if (!saw_data_) throw GzipError("no gzip data");
  if (in_member_) throw GzipError("gzip data is truncated");
}

std::vector<uint8_t> GzipInflater::Take() {
  out_.resize(used_);
  used_ = 0;
  return std::exchange(out_, {});
}

std::vector<uint8_t> GzipDecompress(std::span<const uint8_t> data, size_t maxOutput) {
  size_t hint = 0;
  if (data.size() >= kMinMemberSize) {
    const uint8_t* size = data.data() + data.size() - 4;  // ISIZE ends the member
    // Little-endian: trailing bytes 00 01 00 00 give 256. With several members this is only the
    // last one's size, and the buffer grows past the hint.
    hint = size_t{size[0]} | size_t{size[1]} << 8 | size_t{size[2]} << 16 | size_t{size[3]} << 24;
    hint = std::min(hint, data.size() * kMaxDeflateRatio);
  }
  GzipInflater inflater(maxOutput, hint);
  inflater.Feed(data);
  inflater.Finish();
  return inflater.Take();
}

}  // namespace qv
