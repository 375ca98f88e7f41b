// The internet layer against a server on 127.0.0.1: what an address gives
// (a body, or the code of why not), how reads, the bytes available and the
// position move, and the handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "KorvelInternet.h"
#include "internetErrorMessage.h"
#include "internetLimits.h"
#include "loopback_http_server.h"
#include "temp_dir.h"

namespace korvel_internet_test {

using korvel::testing::LoopbackHttpServer;
using korvel::testing::ScopedEnv;

std::u16string wide(const std::string &text) { return std::u16string(text.begin(), text.end()); }

class KorvelInternetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = InternetOpenW(u"KorvelInternetTest", kInternetOpenTypeDirect, nullptr, nullptr, 0);
    ASSERT_NE(root_, 0u);
  }
  void TearDown() override { EXPECT_NE(InternetCloseHandle(root_), 0); }

  // The handle of the address, and the last error its open left.
  InternetHandle open(const std::string &url, std::uint32_t &error) {
    const InternetHandle handle = InternetOpenUrlW(root_, wide(url).c_str(), nullptr, 0, kInternetFlagRawData, 0);
    error = drosk_platform::lastErrorCode();
    return handle;
  }

  // The whole body read in pieces of `piece` bytes.
  static std::string readAll(InternetHandle handle, std::uint32_t piece) {
    std::string body;
    std::vector<char> buffer(piece);
    for (std::uint32_t got = 1; got != 0;) {
      EXPECT_NE(InternetReadFile(handle, buffer.data(), piece, &got), 0);
      body.append(buffer.data(), got);
    }
    return body;
  }

  InternetHandle root_ = 0;
};

TEST_F(KorvelInternetTest, AddressesGiveTheirBodyOrWhyNot) {
  const std::string big(300000, 'x');
  LoopbackHttpServer server(
      {
          {"/ok", LoopbackHttpServer::ok("0123456789")},
          {"/big", LoopbackHttpServer::ok(big)},
          {"/empty", LoopbackHttpServer::ok("")},
          {"/chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                       "4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n"},
          {"/until-close", "HTTP/1.0 200 OK\r\n\r\nno length given"},
          {"/gzip", LoopbackHttpServer::answer("200 OK", "not really gzip", "Content-Encoding: gzip\r\n")},
          {"/short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly forty bytes of a hundred........."},
          {"/nothing", ""},
          {"/half-header", "HTTP/1.1 200 OK\r\nContent-Len"},
          {"/garbage", "this is not http\r\n\r\n"},
          {"/gone", LoopbackHttpServer::answer("410 Gone", "gone")},
          {"/broken", LoopbackHttpServer::answer("500 Internal Server Error", "broken")},
          // The server's words go into messages: kept printable and short.
          {"/odd", "HTTP/1.1 403 Forbidden\x01\xe9" + std::string(300, 'x') +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"},
          {"/hop1", LoopbackHttpServer::redirect("/hop2")},
          {"/hop2", LoopbackHttpServer::redirect("/ok")},
          {"/loop", LoopbackHttpServer::redirect("/loop")},
          {"/to-file", LoopbackHttpServer::redirect("file:///etc/passwd")},
          {"/to-ftp", LoopbackHttpServer::redirect("ftp://127.0.0.1/x")},
          {"/to-https", LoopbackHttpServer::redirect("https://127.0.0.1/x")},
      },
      200);
  struct Case {
    std::string url;
    std::uint32_t error;
    std::string body;
    std::string answer;  // the status line kept of the last answer
  };
  const Case cases[] = {
      {server.url("/ok"), 0, "0123456789", "HTTP/1.1 200 OK"},
      {server.url("/big"), 0, big, "HTTP/1.1 200 OK"},
      {server.url("/empty"), 0, "", "HTTP/1.1 200 OK"},
      {server.url("/chunked"), 0, "abcdefg", "HTTP/1.1 200 OK"},
      {server.url("/until-close"), 0, "no length given", "HTTP/1.0 200 OK"},
      {server.url("/gzip"), 0, "not really gzip", "HTTP/1.1 200 OK"},
      {server.url("/hop1"), 0, "0123456789", "HTTP/1.1 200 OK"},
      {server.url("/short"), kInternetErrorConnectionAborted, "", "HTTP/1.1 200 OK"},
      {server.url("/nothing"), kInternetErrorConnectionAborted, "", ""},
      // libcurl takes a header cut off by the close as an empty answer;
      // the stream refuses a resource without bytes.
      {server.url("/half-header"), 0, "", "HTTP/1.1 200 OK"},
      {server.url("/garbage"), kInternetErrorInvalidServerResponse, "", ""},
      {server.url("/missing"), kInternetErrorItemNotFound, "", "HTTP/1.1 404 Not Found"},
      {server.url("/gone"), kInternetErrorItemNotFound, "", "HTTP/1.1 410 Gone"},
      {server.url("/broken"), kInternetErrorExtended, "", "HTTP/1.1 500 Internal Server Error"},
      {server.url("/odd"), kInternetErrorExtended, "", "HTTP/1.1 403 Forbidden??" + std::string(176, 'x')},
      {server.url("/loop"), kInternetErrorRedirectFailed, "", "HTTP/1.1 302 Found"},
      {server.url("/to-file"), kInternetErrorRedirectFailed, "", "HTTP/1.1 302 Found"},
      {server.url("/to-ftp"), kInternetErrorRedirectFailed, "", "HTTP/1.1 302 Found"},
      {server.url("/to-https"), kInternetErrorRedirectFailed, "", "HTTP/1.1 302 Found"},
      {"file:///etc/passwd", kInternetErrorUnrecognizedScheme, "", ""},
      {"ftp://127.0.0.1/x", kInternetErrorUnrecognizedScheme, "", ""},
      {"http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/ok", kInternetErrorInvalidUrl, "", ""},
      {"http://127.0.0.1:" + std::to_string(server.port()) + "/a b", kInternetErrorInvalidUrl, "", ""},
      {"http:", kInternetErrorInvalidUrl, "", ""},
      {"http:/tmp/x.jpg", kInternetErrorInvalidUrl, "", ""},
      {"HTTP:127.0.0.1:" + std::to_string(server.port()) + "/ok", kInternetErrorInvalidUrl, "", ""},
      {"HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok", 0, "0123456789", "HTTP/1.1 200 OK"},
      {"not an address", kInternetErrorInvalidUrl, "", ""},
  };
  for (const Case &c : cases) {
    std::uint32_t error = 0;
    const InternetHandle handle = open(c.url, error);
    EXPECT_EQ(error, c.error) << c.url;
    EXPECT_EQ(drosk_platform::lastServerAnswer(), c.answer) << c.url;
    EXPECT_EQ(handle != 0, c.error == 0) << c.url;
    if (handle == 0) continue;
    std::uint32_t available = 0;
    EXPECT_NE(InternetQueryDataAvailable(handle, &available, 0, 0), 0) << c.url;
    EXPECT_EQ(available, c.body.size()) << c.url;
    EXPECT_EQ(readAll(handle, 4096), c.body) << c.url;
    EXPECT_NE(InternetCloseHandle(handle), 0) << c.url;
  }
  // Every redirect of the loop was a connection, and no more than the bound.
  EXPECT_LE(server.served(), 200);
}

std::string notFound() { return "HTTP/1.1 404 Not Found"; }

// Every code the layer reports has a message of its own, in both builds
// (the platform's table), and those that stand for the server's answer
// name it.
TEST(KorvelInternetMessages, EveryCodeHasItsMessage) {
  const std::uint32_t codes[] = {kInternetErrorTooLarge,         kInternetErrorTimeout,
                                 kInternetErrorExtended,         kInternetErrorInternal,
                                 kInternetErrorInvalidUrl,       kInternetErrorUnrecognizedScheme,
                                 kInternetErrorNameNotResolved,  kInternetErrorInvalidOperation,
                                 kInternetErrorIncorrectHandleType, kInternetErrorItemNotFound,
                                 kInternetErrorCannotConnect,    kInternetErrorConnectionAborted,
                                 kInternetErrorConnectionReset,  kInternetErrorInvalidServerResponse,
                                 kInternetErrorRedirectFailed,   kInternetErrorNoData};
  const std::uint32_t answered[] = {kInternetErrorTooLarge, kInternetErrorExtended, kInternetErrorItemNotFound,
                                    kInternetErrorRedirectFailed, kInternetErrorNoData};
  std::vector<std::string> seen;
  for (const std::uint32_t code : codes) {
    const std::string alone = internetErrorMessage(code, [] { return std::string(); });
    const std::string named = internetErrorMessage(code, &notFound);
    EXPECT_FALSE(alone.empty()) << code;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), alone), seen.end()) << code << ": " << alone;
    seen.push_back(alone);
    const bool answers = std::find(std::begin(answered), std::end(answered), code) != std::end(answered);
    EXPECT_EQ(named, answers ? alone + "; the server answered \"HTTP/1.1 404 Not Found\"" : alone) << code;
  }
  EXPECT_EQ(internetErrorMessage(kInternetErrorItemNotFound, &notFound),
            "The server has no such resource; the server answered \"HTTP/1.1 404 Not Found\"");
  // The system's own codes keep the system's messages.
  for (const std::uint32_t code : {0u, 2u, 22u, 12001u}) EXPECT_EQ(internetErrorMessage(code, &notFound), "") << code;
}

// A chunked answer of "abc" with `count` trailer lines after its last chunk.
std::string withTrailers(int count) {
  std::string answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n3\r\nabc\r\n0\r\n";
  for (int i = 0; i < count; ++i) answer += "X-Trailer: 0123456789\r\n";
  return answer + "\r\n";
}

// The bounds: an answer past the size limit, whatever part of it passes
// (headers, body, a chunked body's framing or trailers), and a server that
// sends nothing end the fetch with their codes.
TEST_F(KorvelInternetTest, LimitsEndTheFetch) {
  const std::string chunkedHeaders = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  // Every byte of each answer counts.
  const std::map<std::string, std::string> answers = {
      {"/ok", LoopbackHttpServer::ok("0123456789")},
      {"/chunked", chunkedHeaders + "6\r\nabcdef\r\n6\r\nghijkl\r\n0\r\n\r\n"},
      {"/trailers", withTrailers(2)},
      {"/long-extension", chunkedHeaders + "3;" + std::string(5000, 'x') + "\r\nabc\r\n0\r\n\r\n"},
      {"/big-headers", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n" + std::string(2000, 'X') +
                           ": 1\r\n\r\nab"},
  };
  std::map<std::string, std::string> served = answers;
  served["/endless-trailers"] = withTrailers(48000);
  served["/silent"] = LoopbackHttpServer::kSilent;
  served["/headers-only"] = LoopbackHttpServer::kHeadersThenSilent;
  LoopbackHttpServer server(served, 16);
  struct Case {
    std::string path;
    std::int64_t most;
    std::uint32_t error;
  };
  std::vector<Case> cases = {
      // 1.1 MB of trailers after a body of 3 bytes.
      {"/endless-trailers", 65536, kInternetErrorTooLarge},
      // The headers' own bound holds within the default size limit.
      {"/endless-trailers", 256 << 20, kInternetErrorTooLarge},
      // The body alone is within the limit: the headers pass it.
      {"/ok", 10, kInternetErrorTooLarge},
  };
  for (const auto &[path, answer] : answers) {
    const auto size = static_cast<std::int64_t>(answer.size());
    cases.push_back({path, size, 0});
    cases.push_back({path, size - 1, kInternetErrorTooLarge});
  }
  std::uint32_t error = 0;
  for (const Case &c : cases) {
    const std::string what = c.path + " within " + std::to_string(c.most);
    ScopedEnv most("KORVEL_NETWORK_MAX_BYTES", std::to_string(c.most).c_str());
    const InternetHandle handle = open(server.url(c.path), error);
    EXPECT_EQ(error, c.error) << what;
    EXPECT_EQ(handle != 0, c.error == 0) << what;
    if (handle != 0) {
      EXPECT_NE(InternetCloseHandle(handle), 0) << what;
    }
  }
  // The silent stretch's bound, and the whole fetch's when that is the
  // shorter: the answer's headers come, its body never does.
  for (const auto &[variable, path] : {std::pair{"KORVEL_NETWORK_TIMEOUT", "/silent"},
                                       std::pair{"KORVEL_NETWORK_TOTAL_TIMEOUT", "/headers-only"}}) {
    ScopedEnv timeout(variable, "1");
    EXPECT_EQ(open(server.url(path), error), 0u) << variable;
    EXPECT_EQ(error, kInternetErrorTimeout) << variable;
  }
}

// Credentials a server puts into a redirect's address are refused as the
// caller's are: no request to that address is sent, with them or without.
TEST_F(KorvelInternetTest, RedirectsWithCredentialsAreRefused) {
  LoopbackHttpServer target({{"/ok", LoopbackHttpServer::ok("0123456789")}}, 8);
  const std::string authority = "127.0.0.1:" + std::to_string(target.port());
  LoopbackHttpServer server({{"/user-and-password", LoopbackHttpServer::redirect("http://user:secret@" + authority + "/ok")},
                             {"/user", LoopbackHttpServer::redirect("http://user@" + authority + "/ok")},
                             {"/password", LoopbackHttpServer::redirect("http://:secret@" + authority + "/ok")},
                             {"/second-hop", LoopbackHttpServer::redirect("/user-and-password")},
                             {"/plain", LoopbackHttpServer::redirect("http://" + authority + "/ok")}},
                            8);
  for (const std::string path : {"/user-and-password", "/user", "/password", "/second-hop"}) {
    std::uint32_t error = 0;
    EXPECT_EQ(open(server.url(path), error), 0u) << path;
    EXPECT_EQ(error, kInternetErrorRedirectFailed) << path;
  }
  EXPECT_TRUE(target.requests().empty());
  // The same redirect without them is followed.
  std::uint32_t error = 0;
  const InternetHandle handle = open(server.url("/plain"), error);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(readAll(handle, 64), "0123456789");
  EXPECT_NE(InternetCloseHandle(handle), 0);
  ASSERT_EQ(target.requests().size(), 1u);
  EXPECT_EQ(target.requests()[0].rfind("GET /ok HTTP/1.1\r\n", 0), 0u);
}

// The settings: plain decimal numbers in range, anything else the default.
TEST(KorvelInternetLimits, SettingsOrTheirDefaults) {
  struct Case {
    const char *value;
    std::int64_t timeout, total, most;  // what the value gives each setting
  };
  const Case cases[] = {
      {nullptr, 60, 1800, 256 << 20},
      {"", 60, 1800, 256 << 20},
      {"5", 5, 5, 5},
      {"3600", 3600, 3600, 3600},
      {"3601", 60, 3601, 3601},
      {"86401", 60, 1800, 86401},
      {"2147483647", 60, 1800, 2147483647},
      {"2147483648", 60, 1800, 256 << 20},
      {"0", 60, 1800, 256 << 20},
      {"-5", 60, 1800, 256 << 20},
      {"5s", 60, 1800, 256 << 20},
      {" 5", 60, 1800, 256 << 20},
      {"99999999999999999999", 60, 1800, 256 << 20},
  };
  for (const Case &c : cases) {
    const std::string what = c.value == nullptr ? "unset" : c.value;
    ScopedEnv timeout("KORVEL_NETWORK_TIMEOUT", c.value), total("KORVEL_NETWORK_TOTAL_TIMEOUT", c.value),
        most("KORVEL_NETWORK_MAX_BYTES", c.value);
    const InternetLimits limits = internetLimits();
    EXPECT_EQ(limits.timeoutSeconds, c.timeout) << what;
    EXPECT_EQ(limits.totalSeconds, c.total) << what;
    EXPECT_EQ(limits.mostBytes, c.most) << what;
  }
}

TEST_F(KorvelInternetTest, PositionsMoveWithinTheBody) {
  LoopbackHttpServer server({{"/ok", LoopbackHttpServer::ok("0123456789")}}, 1);
  std::uint32_t error = 0;
  const InternetHandle handle = open(server.url("/ok"), error);
  ASSERT_NE(handle, 0u);
  struct Step {
    std::int32_t distance;
    std::uint32_t origin;
    std::uint32_t position;  // kInternetInvalidPosition: refused, the position kept
    std::string next3;       // the next three bytes read from there
  };
  const Step steps[] = {
      {4, kInternetFromStart, 4, "456"},
      {-2, kInternetFromCurrent, 5, "567"},
      {-3, kInternetFromEnd, 7, "789"},
      {0, kInternetFromEnd, 10, ""},
      {0, kInternetFromStart, 0, "012"},
      {-4, kInternetFromCurrent, kInternetInvalidPosition, "345"},
      {11, kInternetFromStart, kInternetInvalidPosition, "678"},
      {1, kInternetFromEnd, kInternetInvalidPosition, "9"},
      {0, 3, kInternetInvalidPosition, ""},
  };
  for (const Step &s : steps) {
    const std::string what = std::to_string(s.distance) + " from " + std::to_string(s.origin);
    EXPECT_EQ(InternetSetFilePointer(handle, s.distance, nullptr, s.origin, 0), s.position) << what;
    EXPECT_EQ(drosk_platform::lastErrorCode(), s.position == kInternetInvalidPosition ? kInternetErrorInvalidOperation : 0u)
        << what;
    const std::uint32_t before = InternetSetFilePointer(handle, 0, nullptr, kInternetFromCurrent, 0);
    std::uint32_t available = 0;
    EXPECT_NE(InternetQueryDataAvailable(handle, &available, 0, 0), 0);
    EXPECT_EQ(available, 10 - before) << what;
    char bytes[3] = {};
    std::uint32_t got = 0;
    EXPECT_NE(InternetReadFile(handle, bytes, 3, &got), 0) << what;
    EXPECT_EQ(std::string(bytes, got), s.next3) << what;
  }
  // With a high word the distance is 64-bit: one that only repeats the
  // sign is the same move, any other lies past the body, whatever its low
  // word, and the high word of the new position comes back.
  struct Wide {
    std::int32_t low, high;
    std::uint32_t origin;
    std::uint32_t position;
  };
  const Wide wides[] = {
      {-1, -1, kInternetFromEnd, 9},
      {5, 0, kInternetFromStart, 5},
      {5, 1, kInternetFromStart, kInternetInvalidPosition},
      {0, 1, kInternetFromStart, kInternetInvalidPosition},
      {2, -1, kInternetFromCurrent, kInternetInvalidPosition},
      {0, INT32_MIN, kInternetFromEnd, kInternetInvalidPosition},
      {-1, INT32_MAX, kInternetFromCurrent, kInternetInvalidPosition},
  };
  for (const Wide &w : wides) {
    const std::string what = std::to_string(w.low) + " high " + std::to_string(w.high);
    ASSERT_EQ(InternetSetFilePointer(handle, 3, nullptr, kInternetFromStart, 0), 3u);
    std::int32_t high = w.high;
    EXPECT_EQ(InternetSetFilePointer(handle, w.low, &high, w.origin, 0), w.position) << what;
    EXPECT_EQ(high, w.position == kInternetInvalidPosition ? w.high : 0) << what;
    EXPECT_EQ(InternetSetFilePointer(handle, 0, nullptr, kInternetFromCurrent, 0),
              w.position == kInternetInvalidPosition ? 3u : w.position)
        << what;
  }
  EXPECT_NE(InternetCloseHandle(handle), 0);
}

// Closed and foreign handles name nothing, and a root is no resource.
TEST_F(KorvelInternetTest, HandlesOfTheWrongKindAreRefused) {
  LoopbackHttpServer server({{"/ok", LoopbackHttpServer::ok("abc")}}, 1);
  std::uint32_t error = 0;
  const InternetHandle handle = open(server.url("/ok"), error);
  ASSERT_NE(handle, 0u);
  char byte = 0;
  std::uint32_t got = 0, available = 0;
  EXPECT_EQ(InternetOpenUrlW(handle, u"http://127.0.0.1/", nullptr, 0, 0, 0), 0u);
  EXPECT_EQ(drosk_platform::lastErrorCode(), kInternetErrorIncorrectHandleType);
  EXPECT_EQ(InternetOpenUrlW(root_, u"http://127.0.0.1/", u"X-Extra: 1", 10, 0, 0), 0u);
  EXPECT_EQ(drosk_platform::lastErrorCode(), kInternetErrorInvalidOperation);
  EXPECT_EQ(InternetOpenW(u"agent", 0, nullptr, nullptr, 0), 0u);
  EXPECT_EQ(drosk_platform::lastErrorCode(), kInternetErrorInvalidOperation);
  EXPECT_NE(InternetCloseHandle(handle), 0);
  for (const InternetHandle stale : {handle, root_, InternetHandle{0}}) {
    EXPECT_EQ(InternetReadFile(stale, &byte, 1, &got), 0) << stale;
    EXPECT_EQ(drosk_platform::lastErrorCode(), kInternetErrorIncorrectHandleType) << stale;
    EXPECT_EQ(InternetQueryDataAvailable(stale, &available, 0, 0), 0) << stale;
    EXPECT_EQ(InternetSetFilePointer(stale, 0, nullptr, kInternetFromStart, 0), kInternetInvalidPosition) << stale;
  }
  EXPECT_EQ(InternetCloseHandle(handle), 0);
  EXPECT_EQ(drosk_platform::lastErrorCode(), kInternetErrorIncorrectHandleType);
}

}  // namespace korvel_internet_test
