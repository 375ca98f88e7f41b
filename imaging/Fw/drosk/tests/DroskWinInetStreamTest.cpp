// The network stream against a server on 127.0.0.1: which addresses open,
// the errors of those that do not, and reads, positions and lengths on the
// stream and on windows onto it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DroskStreamFactory.h"
#include "DroskTextConversion.h"
#include "DroskWinInetStream.h"
#include "loopback_http_server.h"

namespace drosk_wininet_stream_test {

using korvel::testing::LoopbackHttpServer;

std::string detail(const DroskError &error) {
  const std::string message = error.getMessage();
  const std::size_t line = message.find('\n');
  return line == std::string::npos ? std::string() : message.substr(line + 1);
}

// The detail of a failed internet call: the code and its message.
std::string systemDetail(std::uint32_t code, const std::string &message) {
  return "(system error code=" + std::to_string(code) + ", System Error " + std::to_string(code) + " occurred: " +
         message + ")";
}

const std::string kClosedEarly = "The server closed the connection before its whole answer";
const std::string kRedirectRefused =
    "A redirect was refused: one too many, to another scheme than http, or to an address holding a user name or "
    "password; the server answered \"HTTP/1.1 302 Found\"";
const std::string kPositionRefused = "The operation is refused: a position outside the resource, a bad origin or argument";

// 256 KiB in which every 4-byte word differs from its neighbours.
std::string pattern() {
  std::string bytes(1 << 18, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i >> 2) * 31 + (i & 3));
  return bytes;
}

class DroskWinInetStreamTest : public ::testing::Test {
 protected:
  DroskWinInetStreamTest()
      : server_({{"/digits", LoopbackHttpServer::ok("0123456789")},
                 {"/moved", LoopbackHttpServer::redirect("/digits")},
                 {"/empty", LoopbackHttpServer::ok("")},
                 {"/forbidden", LoopbackHttpServer::answer("403 Forbidden", "no")},
                 {"/short", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\nConnection: close\r\n\r\n0123456789"},
                 {"/nothing", ""},
                 {"/loop", LoopbackHttpServer::redirect("/loop")},
                 {"/to-file", LoopbackHttpServer::redirect("file:///etc/passwd")},
                 {"/pattern", LoopbackHttpServer::ok(pattern())}},
                64) {}

  std::unique_ptr<DroskStream> open(const std::string &specifier, const std::string &mode, bool window = false) {
    return std::unique_ptr<DroskStream>(factory_.create(wideFromNarrow(specifier), mode, window));
  }

  LoopbackHttpServer server_;
  DroskStreamFactory factory_;
};

TEST_F(DroskWinInetStreamTest, AddressesThatOpenAndThoseThatDoNot) {
  struct Case {
    std::string path, mode;
    std::uint32_t code;  // 0: a usable stream
    std::string detail;  // after the specifier
  };
  const Case cases[] = {
      {"/digits", "rb", 0, ""},
      {"/moved", "rb", 0, ""},
      {"/digits", "wb", 26, "Invalid access mode, wb, for a WinInetStream"},
      {"/digits", "rb+", 26, "Invalid access mode, rb+, for a WinInetStream"},
      {"/missing", "rb", 22,
       systemDetail(kInternetErrorItemNotFound,
                    "The server has no such resource; the server answered \"HTTP/1.1 404 Not Found\"")},
      {"/forbidden", "rb", 22,
       systemDetail(kInternetErrorExtended, "The server refused the request; the server answered \"HTTP/1.1 403 Forbidden\"")},
      // Nothing to read at the start: the stream does not open, and says
      // why with a code of its own.
      {"/empty", "rb", 22,
       systemDetail(kInternetErrorNoData,
                    "The server's answer holds no bytes to read; the server answered \"HTTP/1.1 200 OK\"")},
      {"/short", "rb", 22, systemDetail(kInternetErrorConnectionAborted, kClosedEarly)},
      {"/nothing", "rb", 22, systemDetail(kInternetErrorConnectionAborted, kClosedEarly)},
      {"/loop", "rb", 22, systemDetail(kInternetErrorRedirectFailed, kRedirectRefused)},
      {"/to-file", "rb", 22, systemDetail(kInternetErrorRedirectFailed, kRedirectRefused)},
  };
  for (const Case &c : cases) {
    const std::string specifier = server_.url(c.path);
    for (const bool window : {false, true}) {
      const int before = server_.served();
      auto stream = open(specifier, c.mode, window);
      const std::string what = c.path + " " + c.mode + (window ? " window" : "");
      if (c.code == 0) {
        ASSERT_NE(stream, nullptr) << what << ": " << factory_.getError().getMessage();
        EXPECT_EQ(stream->status(), 0) << what;
        auto *network = dynamic_cast<DroskWinInetStream *>(stream->physicalStream());
        ASSERT_NE(network, nullptr) << what;
        EXPECT_NE(network->internetHandle(), DroskWinInetStream::kNoHandle) << what;
        continue;
      }
      EXPECT_EQ(stream, nullptr) << what;
      EXPECT_EQ(factory_.getError().getCode(), c.code) << what;
      EXPECT_EQ(factory_.getError().getComponent(), "DroskStream") << what;
      EXPECT_EQ(detail(factory_.getError()), c.code == 22 ? "Unable to open, " + specifier + " " + c.detail : c.detail)
          << what;
      // A refused mode never reaches the server.
      if (c.code == 26) {
        EXPECT_EQ(server_.served(), before) << what;
      }
    }
  }
}

TEST_F(DroskWinInetStreamTest, ReadsAndPositionsFollowTheBody) {
  auto stream = open(server_.url("/digits"), "rb");
  ASSERT_NE(stream, nullptr);
  char bytes[16] = {};
  void *where = nullptr;
  std::int64_t position = -1;
  EXPECT_EQ(stream->length(), 10);
  EXPECT_EQ(stream->read(bytes, 4, &where), 4);
  EXPECT_EQ(where, bytes);
  EXPECT_EQ(std::string(bytes, 4), "0123");
  EXPECT_EQ(stream->tell(&position), 0);
  EXPECT_EQ(position, 4);
  // The length stays the body's whatever has been read.
  EXPECT_EQ(stream->length(), 10);

  struct Move {
    std::int64_t offset;
    std::int32_t origin;  // -1: setPosition
    std::int32_t result;
    std::string next;     // up to 16 bytes read from there
  };
  const Move moves[] = {
      {8, -1, 0, "89"},
      {0, -1, 0, "0123456789"},
      {-3, 2, 0, "789"},
      {-10, 2, 0, "0123456789"},
      {-4, 1, 0, "6789"},
      {10, 0, 0, ""},
      {11, -1, -1, ""},
      {-1, 0, -1, ""},
      {1, 2, -1, ""},
      {0, 3, -1, ""},
      // Positions are 64-bit: these lie past the body, not at 2 or 5.
      {(std::int64_t{1} << 32) + 2, -1, -1, ""},
      {4294967301, -1, -1, ""},
      {(std::int64_t{1} << 32) + 2, 0, -1, ""},
      {-(std::int64_t{1} << 32) + 2, 2, -1, ""},
      {(std::int64_t{1} << 32) - 4, 1, -1, ""},
  };
  for (const Move &m : moves) {
    const std::string what = std::to_string(m.offset) + " from " + std::to_string(m.origin);
    const std::int32_t result = m.origin < 0 ? stream->setPosition(m.offset) : stream->seek(m.offset, m.origin);
    EXPECT_EQ(result, m.result) << what;
    if (m.result != 0) {
      EXPECT_EQ(stream->status(), static_cast<std::int32_t>(kInternetErrorInvalidOperation)) << what;
      EXPECT_EQ(stream->error().getCode(), 20u) << what;
      EXPECT_EQ(detail(stream->error()), systemDetail(kInternetErrorInvalidOperation, kPositionRefused)) << what;
      EXPECT_EQ(stream->seek(0, 2), 0) << what;  // a failed move keeps the position: go to the end
    }
    const std::int64_t got = stream->read(bytes, 16, &where);
    EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), m.next) << what;
    EXPECT_EQ(stream->status(), 0) << what;
  }

  EXPECT_EQ(stream->write("x", 1), -1);
  EXPECT_EQ(stream->status(), -1);
  EXPECT_EQ(stream->error().getCode(), 24u);
  EXPECT_EQ(detail(stream->error()), "Write Access to Network Stream is not supported");
}

// Windows onto one network stream each read their own range: every read
// positions the stream first, and a window's length is the body's from
// its offset, cut to its own.
TEST_F(DroskWinInetStreamTest, WindowsReadTheirRanges) {
  auto stream = open(server_.url("/digits"), "rb");
  ASSERT_NE(stream, nullptr);
  std::unique_ptr<DroskStream> whole(stream->createProxy(0, 0)), middle(stream->createProxy(3, 4)),
      tail(stream->createProxy(6, 0));
  ASSERT_TRUE(whole && middle && tail);
  struct Read {
    DroskStream *window;
    std::int64_t count;
    std::string bytes;
    std::int64_t length;  // the window's length after the read
  };
  const Read reads[] = {
      {middle.get(), 3, "345", 4}, {tail.get(), 2, "67", 4},  {whole.get(), 4, "0123", 10},
      {middle.get(), 9, "6", 4},   {tail.get(), 9, "89", 4},  {middle.get(), 9, "", 4},
      {whole.get(), 2, "45", 10},  {tail.get(), 9, "", 4},
  };
  for (const Read &r : reads) {
    char bytes[16] = {};
    void *where = nullptr;
    const std::int64_t got = r.window->read(bytes, r.count, &where);
    EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), r.bytes) << r.bytes;
    EXPECT_EQ(r.window->length(), r.length) << r.bytes;
  }
  EXPECT_EQ(middle->seek(-1, 2), 0);
  char byte = 0;
  void *where = nullptr;
  EXPECT_EQ(middle->read(&byte, 1, &where), 1);
  EXPECT_EQ(byte, '6');
  // A window past the body's end reads nothing; one longer than its parent
  // window is refused.
  std::unique_ptr<DroskStream> beyond(stream->createProxy(12, 0));
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(beyond->length(), 0);
  EXPECT_EQ(beyond->read(&byte, 1, &where), -1);
  EXPECT_EQ(beyond->error().getCode(), 20u);
  EXPECT_EQ(middle->createProxy(2, 3), nullptr);
  EXPECT_EQ(middle->error().getCode(), 27u);
}

// Windows onto one stream, read from several threads at once, each read
// its own range whole: every positioned read holds the stream's lock.
TEST_F(DroskWinInetStreamTest, WindowsReadFromSeveralThreads) {
  auto stream = open(server_.url("/pattern"), "rb");
  ASSERT_NE(stream, nullptr);
  const std::string body = pattern();
  constexpr int kThreads = 4;
  constexpr std::int64_t kRange = (1 << 18) / kThreads;
  std::vector<std::unique_ptr<DroskStream>> windows;
  for (int t = 0; t < kThreads; ++t) windows.emplace_back(stream->createProxy(t * kRange, kRange));
  std::vector<std::string> read(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      char piece[1000];
      void *where = nullptr;
      for (std::int64_t got; (got = windows[t]->read(piece, sizeof piece, &where)) > 0;)
        read[t].append(piece, static_cast<std::size_t>(got));
    });
  for (std::thread &thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(read[t].size(), static_cast<std::size_t>(kRange)) << t;
    EXPECT_TRUE(read[t] == body.substr(t * kRange, kRange)) << t;
  }
}

}  // namespace drosk_wininet_stream_test
