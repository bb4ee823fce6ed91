/*
 * Checks how an error report becomes a URL: text is percent-encoded byte by byte, the values go
 * into a fixed list of query fields, and a host counts only if it is a bare name or address.
 */
#include "resources/res_load_error_report.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncodeTest, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
  EXPECT_EQ(qv::PercentEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(qv::PercentEncode("a b&c=d?e/f+g%h[4]"), "a%20b%26c%3Dd%3Fe%2Ff%2Bg%25h%5B4%5D");
  // Escapes are made per byte, not per character, so one letter of two UTF-8 bytes gives two
  // escapes.
  EXPECT_EQ(qv::PercentEncode("\xC3\xA9\n"), "%C3%A9%0A");
  // The explicit length is needed: made from the literal alone, the view would end before the zero
  // byte and be empty.
  EXPECT_EQ(qv::PercentEncode(std::string_view("\0", 1)), "%00");
  EXPECT_EQ(qv::PercentEncode(""), "");
}

TEST(ErrorStatisticsUrlTest, CarriesEveryFieldInOrderWithEncodedValues) {
  const std::string url = qv::ErrorStatisticsUrl("stats.example.net", "dev 1", 1, "GameResLoad_ui_0123",
                                                 "WebRequest Error [HTTP/1.1 404 Not Found]", "1.0.0.0");
  // The "[4]" of ErrorCode is a fixed prefix and stays unencoded, while brackets inside a value
  // become %5B and %5D. Fields without a value are still sent, as in "Ip=".
  EXPECT_EQ(url,
            "http://stats.example.net:8011/ErrorStatistics?DeviceId=dev%201&Ip=&Area=&Connect=&Ping=&Lose=&Country="
            "&NetOp=&Wifi=&DeviceType=1&ErrorType=1&ErrorCode=[4]GameResLoad_ui_0123"
            "&ErrorContent=WebRequest%20Error%20%5BHTTP%2F1.1%20404%20Not%20Found%5D&GameVersion=1.0.0.0");
}

TEST(ErrorStatisticsUrlTest, ValuesCannotAddQueryFields) {
  const std::string url = qv::ErrorStatisticsUrl("h", "x&ErrorType=2", 0, "c#frag", "a=b", "v?");
  EXPECT_EQ(url.find("&ErrorType=2"), std::string::npos);
  EXPECT_NE(url.find("DeviceId=x%26ErrorType%3D2&"), std::string::npos);
  EXPECT_NE(url.find("ErrorCode=[4]c%23frag&"), std::string::npos);
  EXPECT_NE(url.find("ErrorContent=a%3Db&"), std::string::npos);
  EXPECT_TRUE(url.ends_with("GameVersion=v%3F"));
}

// Refuses whatever would add a port, a path, a user or a fragment to the URL. Bracketed IPv6
// addresses fall under this too.
TEST(PlainHostTest, AcceptsNamesAndAddressesOnly) {
  for (const char* good : {"127.0.0.1", "stats.example.net", "stats-1"}) EXPECT_TRUE(qv::IsPlainHost(good)) << good;
  for (const char* bad : {"", "evil.net/path?", "user@host", "host:9000", "host#x", "a b", "[::1]"})
    EXPECT_FALSE(qv::IsPlainHost(bad)) << bad;
}

}  // namespace
