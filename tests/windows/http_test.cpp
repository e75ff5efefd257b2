// The cross-built libcurl on Windows: downloads from a server on 127.0.0.1 (the Winsock one of
// windows/loopback_server.h) arrive byte for byte, and a failed or oversized answer leaves no
// file. Certificate checks stay in the Linux suite: wine's Schannel accepts what Windows refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/fileio.h"
#include "platform/http.h"
#include "support/temp_home.h"
#include "windows/loopback_server.h"

namespace tallyroll {
namespace {

TEST(WindowsHttp, ADownloadArrivesByteForByte) {
  // A CP932 page with CRLF line ends and every byte value: nothing may be converted.
  std::string bytes = "\x91\xe6\x32\x31\x33\x31\x89\xf1\r\n";
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  LoopbackServer server({{"/loto6.csv", bytes}});
  TempHome home;
  const DownloadResult result = DownloadToFile(server.Url("/loto6.csv"), home.File("got.csv"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(ReadFileBytes(home.File("got.csv")), bytes);
}

TEST(WindowsHttp, AFailedOrOversizedAnswerLeavesNoFile) {
  LoopbackServer server({{"/big", std::string(5000, 'x')}});
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File("got"), "an older download"));
  DownloadResult missing = DownloadToFile(server.Url("/missing"), home.File("got"));
  EXPECT_EQ(missing.code, kDownloadHttpStatus);
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(FileExists(home.File("got")));
  DownloadOptions small;
  small.max_bytes = 4096;
  DownloadResult big = DownloadToFile(server.Url("/big"), home.File("got"), small);
  EXPECT_EQ(big.code, kDownloadTooLarge) << big.error;
  EXPECT_FALSE(FileExists(home.File("got")));
}

}  // namespace
}  // namespace tallyroll
