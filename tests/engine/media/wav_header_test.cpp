/*
 * Builds small WAV files in memory and checks what the header reader makes of them. One helper
 * writes the whole byte layout, and its parameters let a test choose the format, channels, rate
 * and a false data size. Good files must give exact lengths and a packed JSON payload, bad ones a
 * particular error text.
 */
#include "engine/media/wav_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/media_assets.h"

namespace {

// A WAV file: the "fmt " chunk of `format`, `channels`, `rate` and 16-bit samples, then a data
// chunk of `samples` frames (its size field says `claimed` bytes when that is set).
std::vector<uint8_t> Wav(int format, int channels, int rate, int samples, long claimed = -1) {
  std::vector<uint8_t> out;
  // RIFF stores numbers with the low byte first, whatever the host's byte order is.
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  const uint32_t block = 2u * static_cast<uint32_t>(channels);
  const uint32_t data = block * static_cast<uint32_t>(samples);
  tag("RIFF");
  // 36 covers "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8); 10 is the
  // LIST chunk with its header, one byte and padding.
  u32(36 + data + 10);
  tag("WAVE");
  tag("LIST");  // a chunk the reader skips, of odd size (padded)
  u32(1);
  // One byte of content and one pad byte. The size field still says 1, so a reader that did not
  // round up would look for the next tag one byte early.
  out.push_back(0);
  out.push_back(0);
  tag("fmt ");
  u32(16);
  u16(static_cast<uint16_t>(format));
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * block);
  u16(static_cast<uint16_t>(block));
  u16(16);
  tag("data");
  // A claimed size changes only this field; the bytes that follow keep their real number.
  u32(claimed >= 0 ? static_cast<uint32_t>(claimed) : data);
  out.resize(out.size() + data, 0);
  return out;
}

TEST(WavHeaderTest, TheLengthComesFromTheDataChunkAndTheFormat) {
  engine::WavInfo info;
  std::string error;
  ASSERT_TRUE(engine::ReadWavHeader(Wav(1, 2, 8000, 12000), info, error)) << error;
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.frequency, 8000);
  EXPECT_EQ(info.samples, 12000u);
  // 12000 sample frames at 8000 per second; a stereo frame counts once, not per channel.
  EXPECT_DOUBLE_EQ(info.length(), 1.5);

  std::vector<uint8_t> payload;
  ASSERT_TRUE(engine::PackWavClip(Wav(1, 1, 4000, 1000), payload, error));
  EXPECT_EQ(std::string(payload.begin(), payload.end()), R"({"channels":1,"frequency":4000,"length":0.25})");
}

TEST(WavHeaderTest, FilesThatAreNoPcmWavAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<uint8_t> truncated = Wav(1, 1, 8000, 100);
  // The format chunk's content starts at byte 30 (12 + 10 + 8) and needs 16 bytes; a cut at 40
  // leaves 10 of them.
  truncated.resize(40);
  const Case cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"compressed format", Wav(2, 1, 8000, 10), "not a PCM format"},
      {"no channels", Wav(1, 0, 8000, 10), "not a PCM format"},
      {"data larger than the file", Wav(1, 1, 8000, 10, 1 << 30), "chunk larger than the file"},
      {"cut in the format chunk", truncated, "chunk larger than the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::WavInfo info;
    std::string error;
    EXPECT_FALSE(engine::ReadWavHeader(c.bytes, info, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
