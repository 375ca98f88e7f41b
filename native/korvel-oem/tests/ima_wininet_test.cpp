// The internet imports of the imaging library's emulated process, called
// as the library calls them: they fetch and read through the host's layer,
// hand its last error to the guest, and reach no host handle that the
// session did not open; what the guest leaves open closes with it.
#include <string>
#include <vector>

#include "KorvelInternet.h"
#include "ima_import_calls.h"
#include "loopback_http_server.h"

namespace korvel {
namespace {

using testing::LoopbackHttpServer;

class GuestInternet : public ImportCalls {
 protected:
  GuestInternet() : ImportCalls(GuestFolders()) {}

  std::uint32_t wide(const std::string &value) {
    std::vector<std::uint8_t> bytes;
    for (const char c : value) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c), 0});
    bytes.insert(bytes.end(), {0, 0});
    return block(bytes);
  }
  std::uint32_t last_error() { return call("GetLastError", {}); }
};

TEST_F(GuestInternet, OnlyTheSessionsOwnHandlesReachTheHost) {
  LoopbackHttpServer server({{"/x", LoopbackHttpServer::ok("abcdef")}}, 4);
  const std::string url = server.url("/x");
  const std::u16string host_url(url.begin(), url.end());
  const InternetHandle host_root = InternetOpenW(u"host", kInternetOpenTypeDirect, nullptr, nullptr, 0);
  const InternetHandle host_resource = InternetOpenUrlW(host_root, host_url.c_str(), nullptr, 0, 0, 0);
  ASSERT_NE(host_resource, 0u);

  const std::uint32_t root = call("InternetOpenW", {wide("guest"), kInternetOpenTypeDirect, 0, 0, 0});
  ASSERT_NE(root, 0u);
  const std::uint32_t resource = call("InternetOpenUrlW", {root, wide(url), 0, 0, kInternetFlagRawData, 0});
  ASSERT_NE(resource, 0u);
  EXPECT_EQ(last_error(), 0u);

  const std::uint32_t buffer = block(std::vector<std::uint8_t>(16, 0)), read = cell(99);
  EXPECT_EQ(call("InternetReadFile", {resource, buffer, 4, read}), 1u);
  EXPECT_EQ(word(read), 4u);
  EXPECT_EQ(bytes(buffer, 4), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
  const std::uint32_t available = cell(99), high = cell(0xFFFFFFFFu);
  EXPECT_EQ(call("InternetQueryDataAvailable", {resource, available, 0, 0}), 1u);
  EXPECT_EQ(word(available), 2u);
  EXPECT_EQ(call("InternetSetFilePointer", {resource, 0xFFFFFFFEu, high, kInternetFromEnd, 0}), 4u);
  EXPECT_EQ(word(high), 0u);
  // A distance of 2^32 + 5 is past the body, not 5.
  const std::uint32_t high_one = cell(1);
  EXPECT_EQ(call("InternetSetFilePointer", {resource, 5, high_one, kInternetFromStart, 0}), kInternetInvalidPosition);
  EXPECT_EQ(last_error(), kInternetErrorInvalidOperation);
  EXPECT_EQ(word(high_one), 1u);
  EXPECT_EQ(call("InternetSetFilePointer", {resource, 0, high, kInternetFromCurrent, 0}), 4u);
  EXPECT_EQ(call("InternetSetFilePointer", {resource, 7, 0, kInternetFromStart, 0}), kInternetInvalidPosition);
  EXPECT_EQ(last_error(), kInternetErrorInvalidOperation);
  // Without a cell for the count, or into memory the guest does not have,
  // nothing is read.
  EXPECT_EQ(call("InternetReadFile", {resource, buffer, 4, 0}), 0u);
  EXPECT_EQ(last_error(), kInternetErrorInvalidOperation);
  EXPECT_EQ(call("InternetReadFile", {resource, 0x10, 2, read}), 0u);
  EXPECT_EQ(last_error(), kInternetErrorInvalidOperation);
  EXPECT_EQ(word(read), 0u);
  EXPECT_EQ(call("InternetReadFile", {resource, buffer, 4, read}), 1u);
  EXPECT_EQ(bytes(buffer, word(read)), (std::vector<std::uint8_t>{'e', 'f'}));

  // The host's own handles name nothing in the guest, and stay open.
  EXPECT_EQ(call("InternetReadFile", {host_resource, buffer, 4, read}), 0u);
  EXPECT_EQ(last_error(), kInternetErrorIncorrectHandleType);
  EXPECT_EQ(word(read), 0u);
  EXPECT_EQ(call("InternetOpenUrlW", {host_root, wide(url), 0, 0, 0, 0}), 0u);
  EXPECT_EQ(last_error(), kInternetErrorIncorrectHandleType);
  EXPECT_EQ(call("InternetCloseHandle", {host_resource}), 0u);
  std::uint32_t available_on_host = 0;
  EXPECT_NE(InternetQueryDataAvailable(host_resource, &available_on_host, 0, 0), 0);
  EXPECT_EQ(available_on_host, 6u);

  EXPECT_EQ(call("InternetCloseHandle", {resource}), 1u);
  EXPECT_EQ(call("InternetCloseHandle", {resource}), 0u);
  // The root the guest left open closes with its session.
  session_.reset();
  EXPECT_EQ(InternetCloseHandle(root), 0);
  EXPECT_NE(InternetCloseHandle(host_resource), 0);
  EXPECT_NE(InternetCloseHandle(host_root), 0);
}

// The status line of the guest's last answer, from the host layer's record:
// into a buffer that holds it with its zero, or only its length when the
// buffer is too small.
TEST_F(GuestInternet, TheLastResponseIsTheServersStatusLine) {
  LoopbackHttpServer server({}, 4);
  const std::uint32_t root = call("InternetOpenW", {wide("guest"), kInternetOpenTypeDirect, 0, 0, 0});
  ASSERT_NE(root, 0u);
  EXPECT_EQ(call("InternetOpenUrlW", {root, wide(server.url("/missing")), 0, 0, kInternetFlagRawData, 0}), 0u);
  EXPECT_EQ(last_error(), kInternetErrorItemNotFound);
  const std::string line = "HTTP/1.1 404 Not Found";
  const std::uint32_t error = cell(99), small = cell(static_cast<std::uint32_t>(line.size()));
  const std::uint32_t buffer = block(std::vector<std::uint8_t>(128, 0xEE));
  EXPECT_EQ(call("InternetGetLastResponseInfoW", {error, buffer, small}), 0u);
  EXPECT_EQ(last_error(), 122u);
  EXPECT_EQ(word(small), line.size());
  EXPECT_EQ(bytes(buffer, 2), (std::vector<std::uint8_t>{0xEE, 0xEE}));
  const std::uint32_t room = cell(64);
  EXPECT_EQ(call("InternetGetLastResponseInfoW", {error, buffer, room}), 1u);
  EXPECT_EQ(last_error(), 0u);
  EXPECT_EQ(word(error), 0u);
  EXPECT_EQ(word(room), line.size());
  std::vector<std::uint8_t> wide_line;
  for (const char c : line) wide_line.insert(wide_line.end(), {static_cast<std::uint8_t>(c), 0});
  wide_line.insert(wide_line.end(), {0, 0});
  EXPECT_EQ(bytes(buffer, wide_line.size()), wide_line);
  EXPECT_EQ(call("InternetGetLastResponseInfoW", {error, buffer, 0}), 0u);
  EXPECT_EQ(last_error(), 87u);
  EXPECT_EQ(call("InternetCloseHandle", {root}), 1u);
}

}  // namespace
}  // namespace korvel
