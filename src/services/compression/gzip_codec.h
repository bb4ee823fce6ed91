// The gzip codec (RFC 1952) over zlib: a one-shot writer with a caller-chosen header time and OS
// byte, and an incremental reader with a cap on its output. Stateless apart from the reader
// object itself; any thread may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

struct z_stream_s;

namespace qv {

// Raised for gzip data that does not decode: not gzip, unknown method, bad header, bad CRC or
// size, truncated, or larger than the reader's cap.
class GzipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The header fields the writer lets callers choose; the flag byte is always 0 (no name,
// comment, extra field or header check). The defaults are zlib's own header.
struct GzipHeaderFields {
  uint32_t mtime = 0;
  uint8_t os = 3;
};

// One gzip member of `data` at zlib's default compression level.
std::vector<uint8_t> GzipCompress(std::span<const uint8_t> data, const GzipHeaderFields& header);

// Decodes gzip data handed over in chunks into a buffer of its own; members that follow one
// another decode as the concatenation of their contents, as gunzip does. Move-only; one thread
// at a time.
class GzipInflater {
 public:
  // `maxOutput` bounds the total decoded size (a guard against decompression bombs);
  // `sizeHint` pre-sizes the buffer when the caller knows roughly what to expect.
  explicit GzipInflater(size_t maxOutput, size_t sizeHint = 0);

  // Decodes `chunk`. Throws GzipError; what decoded before the fault stays available to Take().
  void Feed(std::span<const uint8_t> chunk);
  // Feeds everything `input` holds up to its end. Throws GzipError, also when reading fails.
  void FeedStream(std::istream& input);
  // Ends the input. Throws GzipError when there was no data or it ended inside a member.
  void Finish() const;
  // The bytes decoded so far; the inflater is empty afterwards.
  std::vector<uint8_t> Take();

 private:
  struct StreamEnd {
    void operator()(z_stream_s* stream) const noexcept;
  };

  void Inflate();
  void Grow();

  std::unique_ptr<z_stream_s, StreamEnd> stream_;
  std::vector<uint8_t> out_;  // sized ahead of use; only the first used_ bytes are output
  size_t used_ = 0;
  size_t max_output_;
  bool in_member_ = false;
  bool member_ended_ = false;
  bool saw_data_ = false;
};

// Decodes a whole gzip buffer; the size recorded in its trailer pre-sizes the output.
std::vector<uint8_t> GzipDecompress(std::span<const uint8_t> data, size_t maxOutput);

}  // namespace qv
