/*
 * Writes the shot as a PNG to the actual folder before any check runs, so a failed comparison
 * leaves an image to look at. When updating, the same bytes become the golden image and nothing is
 * compared; otherwise the stored image is decoded and its size and colours are held against the
 * shot.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/engine_test.h"

namespace qvtest {

void ExpectGolden(const std::string& name, const engine::Texture2D& shot, const std::string& goldenDir,
                  const std::string& actualDirName) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> png = shot.EncodeToPNG();
  const fs::path actualDir = fs::path(actualDirName);
  fs::create_directories(actualDir);
  std::ofstream(actualDir / (name + ".png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const fs::path golden = fs::path(goldenDir) / (name + ".png");
  if (const char* update = std::getenv("QV_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return;
  }
  const std::string bytes = ReadFile(golden);
  ASSERT_FALSE(bytes.empty()) << "no golden image " << golden << " (QV_UPDATE_GOLDEN=1 writes it)";
  engine::Texture2D expected("golden", 0, 0);
  std::string error;
  ASSERT_TRUE(expected.LoadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error)) << error;
  // The loop below indexes both pixel arrays by the length of one, so a size mismatch has to end
  // the function here.
  ASSERT_EQ(expected.width(), shot.width());
  ASSERT_EQ(expected.height(), shot.height());
  int far = 0;
  const auto& a = expected.pixels();
  const auto& b = shot.pixels();
  for (size_t i = 0; i < a.size(); i += 4) {
    bool off = false;
    // Alpha is left out; a pixel that is 7 off in one channel or in three counts once.
    for (size_t c = 0; c < 3; ++c) off |= std::abs(int{a[i + c]} - int{b[i + c]}) > 6;
    far += off ? 1 : 0;
  }
  // Integer division: a 64 x 64 shot allows 4096 / 100 = 40 such pixels.
  EXPECT_LE(far, shot.width() * shot.height() / 100)
      << name << ": " << far << " pixels differ; see " << (actualDir / (name + ".png"));
}

}  // namespace qvtest
