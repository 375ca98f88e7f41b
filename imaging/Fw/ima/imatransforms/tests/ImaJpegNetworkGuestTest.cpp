// JPEG addresses read through the JPEG source, by the host build and by the
// emulated DLL, from one server on 127.0.0.1: the DLL's decoding kernel
// reads the network stream's handle through the codec's network input, as
// the host build's does, and both give the same transcript (the samples of
// every level, or the same error). File names, bare or "file:", are read
// through the file stream alike, the DLL's only inside the folders its
// caller grants.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ImaGuestSession.h"
#include "JpegTestKit.h"
#include "KorvelIMAuEntries.h"
#include "ima_session.h"
#include "loopback_http_server.h"
#include "special_files.h"
#include "temp_dir.h"

namespace ima_jpeg_network_guest_test {

using ima_guest_testing::ImaGuestSession;
using korvel::testing::LoopbackHttpServer;
using korvel::testing::ScopedEnv;

constexpr std::uint32_t kTextSize = 4096;

std::string hostText(const std::string &name) {
  std::vector<char> out(kTextSize);
  ImaJpegSourceText(name.c_str(), out.data(), kTextSize);
  return out.data();
}

std::string guestText(ImaGuestSession &guest, const std::string &name) {
  const std::uint32_t out = guest.reserve(kTextSize);
  guest.call("ImaJpegSourceText", {guest.putText(name), out, kTextSize});
  return guest.text(out);
}

// The JPEG file of a smooth image, as bytes.
std::string jpegOf(std::int32_t width, std::int32_t height, std::int32_t bands) {
  sink_test_kit::TempFile file("jpeg_network_guest.jpg");
  jpeg_test_kit::SmoothImage image(width, height, bands, bands == 1 ? jpeg_test_kit::lum() : jpeg_test_kit::rgb());
  jpeg_test_kit::writeJpeg(file.path, image);
  const jpeg_test_kit::Bytes bytes = sink_test_kit::fileBytes(file.path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(ImaJpegNetworkGuest, AddressesReadAsInTheHostBuild) {
  const std::string colour = jpegOf(300, 260, 3), grey = jpegOf(97, 61, 1);
  LoopbackHttpServer server({{"/colour.jpg", LoopbackHttpServer::ok(colour)},
                             {"/grey.jpg", LoopbackHttpServer::ok(grey)},
                             {"/moved", LoopbackHttpServer::redirect("/colour.jpg")},
                             {"/half.jpg", LoopbackHttpServer::ok(colour.substr(0, colour.size() / 2))},
                             {"/not-jpeg", LoopbackHttpServer::ok("plain text, not a picture")},
                             {"/private", LoopbackHttpServer::answer("401 Unauthorized", "")}},
                            64);
  struct Case {
    std::string path;
    const char *most;      // KORVEL_NETWORK_MAX_BYTES, or null
    std::string expected;  // what the host transcript holds
  };
  const Case cases[] = {
      {"/colour.jpg", nullptr, "level 3: 38x33 fnv "},
      {"/grey.jpg", nullptr, "level 0: 97x61 fnv "},
      {"/moved", nullptr, "level 2: 75x65 fnv "},
      {"/half.jpg", nullptr, "level 0: error 130 "},
      {"/not-jpeg", nullptr, "open: error 130 "},
      // The refusals name what the server answered.
      {"/missing", nullptr, "(system error code=12028, System Error 12028 occurred: The server has no such resource"},
      {"/private", nullptr, "; the server answered \"HTTP/1.1 401 Unauthorized\")"},
      {"/colour.jpg", "4096", "(system error code=223, System Error 223 occurred: The server's answer is larger"},
  };
  ImaGuestSession guest;
  for (const Case &c : cases) {
    ScopedEnv most("KORVEL_NETWORK_MAX_BYTES", c.most);
    const std::string url = server.url(c.path);
    const std::string host = hostText(url);
    EXPECT_NE(host.find(c.expected), std::string::npos) << c.path << ":\n" << host;
    EXPECT_EQ(guestText(guest, url), host) << c.path;
  }
  // The full size read again, after the smaller levels, gives the same
  // samples.
  std::istringstream lines(hostText(server.url("/colour.jpg")));
  std::vector<std::string> full;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("level 0: ", 0) == 0) full.push_back(line);
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[0], full[1]);
  EXPECT_EQ(full[0].rfind("level 0: 300x260 fnv ", 0), 0u) << full[0];
}

TEST(ImaJpegNetworkGuest, FileNamesReadAsInTheHostBuild) {
  korvel::testing::TempDir host, granted, outside;
  const std::string colour = jpegOf(300, 260, 3);
  for (const auto *folder : {&host, &granted, &outside})
    std::ofstream(folder->path() / "colour.jpg", std::ios::binary) << colour;
  ImaGuestSession guest(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                                 {{}, {}, korvel::GuestFolders({{'I', granted.path(), false}})}));
  const std::string hostPath = (host.path() / "colour.jpg").string();
  for (const std::string prefix : {"", "file:", "FILE:"}) {
    const std::string text = hostText(prefix + hostPath);
    EXPECT_NE(text.find("level 3: 38x33 fnv "), std::string::npos) << prefix << ":\n" << text;
    EXPECT_EQ(guestText(guest, prefix + "I:\\colour.jpg"), text) << prefix;
  }
  // A file that is not there gives the file stream's error in both builds,
  // with the code of the open that failed and its message: the C library's
  // in the host build, the platform layer's own in the DLL, whose process
  // holds no system messages.
  const std::string hostMissing = "file:" + (host.path() / "missing.jpg").string();
  const std::string missing = hostText(hostMissing);
  EXPECT_EQ(missing.rfind("open: error 22 Unable to open, " + hostMissing +
                              " (system error code=2, System Error 2 occurred: No such file or directory)",
                          0),
            0u)
      << missing;
  struct Refusal {
    std::string name;
    std::string detail;
  };
  const std::string notThere = "(system error code=2, System Error 2 occurred: The file named is not there)";
  const std::string folderNotThere =
      "(system error code=3, System Error 3 occurred: The folder the name leads through is not there)";
  const std::string refused =
      "(system error code=5, System Error 5 occurred: Access is refused: the name lies outside the folders the process "
      "may reach, names a folder, or names a file that may not be written)";
  // The DLL reaches no file outside its grants, by any form of name.
  const std::string beyond = (outside.path() / "colour.jpg").string();
  // In an order where each code follows another, so a code left from an
  // earlier call would show.
  const Refusal refusals[] = {
      {"file:I:\\missing.jpg", notThere},
      {beyond, refused},
      {"file:I:\\none\\colour.jpg", folderNotThere},
      {"file:" + beyond, refused},
      {"I:\\missing.jpg", notThere},
      {"file:C:\\colour.jpg", refused},
      {"file:I:\\..\\colour.jpg", refused},
  };
  for (const Refusal &r : refusals) {
    const std::string text = guestText(guest, r.name);
    EXPECT_EQ(text.rfind("open: error 22 Unable to open, " + r.name + " " + r.detail, 0), 0u) << r.name << ":\n" << text;
  }
}

// What is not a regular file is refused at once by both builds' file
// stream: a FIFO that nobody writes, a link to it or a socket with the same
// code and message, a folder as each system tells it, "Is a directory" on
// the host and access refused, as Windows' CreateFile has it, in the DLL.
TEST(ImaJpegNetworkGuest, NamesThatAreNotFilesAreRefusedAsInTheHostBuild) {
  korvel::testing::TempDir host, granted;
  korvel::testing::SpecialFiles hostSpecial(host.path()), grantedSpecial(granted.path());
  ImaGuestSession guest(korvel::ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu",
                                                 {{}, {}, korvel::GuestFolders({{'I', granted.path(), false}})}));
  const std::string notAFile =
      "(system error code=1920, System Error 1920 occurred: The name is that of a FIFO, a device or a socket, not of "
      "a regular file)";
  const std::string isFolder = "(system error code=21, System Error 21 occurred: Is a directory)";
  const std::string refused =
      "(system error code=5, System Error 5 occurred: Access is refused: the name lies outside the folders the process "
      "may reach, names a folder, or names a file that may not be written)";
  const struct {
    std::string hostName, guestName, hostDetail, guestDetail;
  } cases[] = {
      {hostSpecial.fifo.string(), "I:\\fifo", notAFile, notAFile},
      {"file:" + hostSpecial.fifo.string(), "file:I:\\fifo", notAFile, notAFile},
      {"file:" + hostSpecial.fifo_link.string(), "file:I:\\link to fifo", notAFile, notAFile},
      {"FILE:" + hostSpecial.socket.string(), "FILE:I:\\socket", notAFile, notAFile},
      {hostSpecial.folder.string(), "I:\\folder", isFolder, refused},
      {"file:" + hostSpecial.folder.string(), "file:I:\\folder", isFolder, refused},
      {"file:" + host.path().string() + "/", "file:I:\\", isFolder, refused},
  };
  const auto opening = [](const std::string &name, const std::string &detail) {
    return "open: error 22 Unable to open, " + name + " " + detail;
  };
  for (const auto &c : cases) {
    const std::string hostTranscript = hostText(c.hostName), guestTranscript = guestText(guest, c.guestName);
    EXPECT_EQ(hostTranscript.rfind(opening(c.hostName, c.hostDetail), 0), 0u) << c.hostName << ":\n" << hostTranscript;
    EXPECT_EQ(guestTranscript.rfind(opening(c.guestName, c.guestDetail), 0), 0u)
        << c.guestName << ":\n" << guestTranscript;
    // Past the name and the detail, the transcripts are one.
    EXPECT_EQ(guestTranscript.substr(std::min(guestTranscript.size(), opening(c.guestName, c.guestDetail).size())),
              hostTranscript.substr(std::min(hostTranscript.size(), opening(c.hostName, c.hostDetail).size())))
        << c.guestName;
  }
  EXPECT_FALSE(hostSpecial.released());
  EXPECT_FALSE(grantedSpecial.released());
}

}  // namespace ima_jpeg_network_guest_test
