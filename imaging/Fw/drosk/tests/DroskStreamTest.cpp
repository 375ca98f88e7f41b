// Byte streams: the factory's specifiers, file, memory and window streams.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "DroskFileStream.h"
#include "DroskMBufStream.h"
#include "DroskMemBasedStream.h"
#include "DroskStreamFactory.h"
#include "DroskTextConversion.h"
#include "temp_dir.h"

namespace drosk_stream_test {

// The part of a stream error's message after its header line.
std::string detail(const DroskError &error) {
  const std::string message = error.getMessage();
  const std::size_t line = message.find('\n');
  // A message without a line break gives an empty string, not the whole message: "head\nbody"
  // gives "body", and "head" gives "".
  return line == std::string::npos ? std::string() : message.substr(line + 1);
}

// Each test gets a fresh directory, data file and factory. The streams are locals of the test
// bodies, so they close before the fixture's directory is destroyed.
class DroskStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (dir_.path() / "data.bin").string();
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it. The 20 bytes all differ, so a byte read back tells its own
    // offset.
    std::ofstream(path_, std::ios::binary) << "0123456789abcdefghij";
  }

  // The caller owns the stream. A refused specifier or mode gives a null pointer, and the reason
  // is then found in factory_.getError(), since there is no stream to ask.
  std::unique_ptr<DroskStream> open(const std::string &specifier, const std::string &mode, bool window = false) {
    return std::unique_ptr<DroskStream>(factory_.create(wideFromNarrow(specifier), mode, window));
  }

  korvel::testing::TempDir dir_;
  std::string path_;
  DroskStreamFactory factory_;
};

TEST_F(DroskStreamTest, SpecifiersAndModes) {
  struct Case {
    std::string specifier, mode;
    std::uint32_t code;  // 0: a usable stream
    std::string detail;
  };
  const std::string missing = (dir_.path() / "absent").string();
  // PATH stands for the data file, whose place is known only at run time. "file:" leaves an empty
  // path, which the system itself refuses with error 2. A size that is too large is an allocation
  // failure, not a format error: 2147483648 is 2^31, and the 23-digit size is held at
  // 9223372036854775807, the largest 64-bit signed value.
  const Case cases[] = {
      {"PATH", "rb", 0, ""},
      {"FILE:PATH", "rb", 0, ""},
      {"file:PATH", "rb+", 0, ""},
      {"mem:1024", "wb", 0, ""},
      {"MEM:16", "wb+", 0, ""},
      {"", "rb", 6, "The stream name was an empty string"},
      {"file:", "rb", 22, "Unable to open, file: (system error code=2, System Error 2 occurred: No such file or directory)"},
      {missing, "rb", 22, "Unable to open, " + missing + " (system error code=2, System Error 2 occurred: No such file or directory)"},
      {"PATH", "rw", 26, "The specified access mode, rw, is invalid"},
      {"mem:a", "wb", 6, "The specifier, mem:a, is incorrectly formatted"},
      {"mem:", "wb", 6, "The specifier, mem:, is incorrectly formatted"},
      {"mem:1024", "rb", 26, "DroskMBufStream: access mode must be wb or wb+"},
      {"mem:2147483648", "wb", 4, "Failed to allocate 2147483648 bytes"},
      {"mem:99999999999999999999999", "wb", 4, "Failed to allocate 9223372036854775807 bytes"},
      // Refused before any connection is tried; network addresses that open
      // are DroskWinInetStreamTest's.
      {"http://127.0.0.1/x.jpg", "wb", 26, "Invalid access mode, wb, for a WinInetStream"},
      {"HTTP:PATH", "rb", 22,
       "Unable to open, HTTP:" + path_ +
           " (system error code=12005, System Error 12005 occurred: The address is no valid http address, or it "
           "holds a user name or password)"},
  };
  for (const Case &c : cases) {
    std::string specifier = c.specifier;
    if (const std::size_t at = specifier.find("PATH"); at != std::string::npos) specifier.replace(at, 4, path_);
    // Asking for a window must change neither which specifiers open nor the error of those that do
    // not, so each case runs both ways.
    for (const bool window : {false, true}) {
      auto stream = open(specifier, c.mode, window);
      const std::string what = specifier + " " + c.mode + (window ? " window" : "");
      if (c.code == 0) {
        // An assertion that stops the test, because the next line uses the stream.
        ASSERT_NE(stream, nullptr) << what << ": " << factory_.getError().getMessage();
        EXPECT_EQ(stream->status(), 0) << what;
      } else {
        EXPECT_EQ(stream, nullptr) << what;
        EXPECT_EQ(factory_.getError().getCode(), c.code) << what;
        EXPECT_EQ(factory_.getError().getComponent(), "DroskStream") << what;
        EXPECT_EQ(detail(factory_.getError()), c.detail) << what;
      }
    }
  }
}

TEST_F(DroskStreamTest, FilePrefixOpensTheSameFileInAnyCase) {
  for (const std::string prefix : {"", "file:", "FiLe:"}) {
    auto stream = open(prefix + path_, "rb");
    ASSERT_NE(stream, nullptr);
    char bytes[4] = {};
    void *where = nullptr;
    EXPECT_EQ(stream->read(bytes, 4, &where), 4);
    // A file stream fills the caller's buffer and reports that same address; the memory stream
    // below can report an address of its own instead.
    EXPECT_EQ(where, bytes);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    EXPECT_EQ(stream->length(), 20);
  }
}

TEST_F(DroskStreamTest, MemoryStreamCapacityAndOverflow) {
  auto stream = open("mem:1024", "wb");
  ASSERT_NE(stream, nullptr);
  // The length counts what has been written, not the 1024 bytes of capacity.
  EXPECT_EQ(stream->length(), 0);
  const std::vector<char> big(1025, 'x');
  // A write that does not fit is refused whole. None of the 1025 bytes goes in and the position
  // stays 0, which is why the next write of exactly 1024 still fits.
  EXPECT_EQ(stream->write(big.data(), 1025), -1);
  EXPECT_EQ(stream->status(), -1);
  EXPECT_EQ(stream->error().getCode(), 24u);
  EXPECT_EQ(detail(stream->error()), "attempt to write past end of memory-based stream");
  std::int64_t position = -1;
  EXPECT_EQ(stream->tell(&position), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(stream->write(big.data(), 1024), 1024);
  // The status tells of the latest operation, while the error object keeps the last failure, so
  // code must check the status and not the error to learn whether a call worked.
  EXPECT_EQ(stream->status(), 0);
  EXPECT_EQ(stream->length(), 1024);
  EXPECT_EQ(stream->error().getCode(), 24u);  // the last failure stays until cleared
  stream->clearError();
  EXPECT_EQ(stream->error().getCode(), 0u);
  void *where = nullptr;
  EXPECT_EQ(stream->read(nullptr, 1, &where), -1);
  EXPECT_EQ(detail(stream->error()), "DroskMemBasedStream::read not valid with write-only access");
}

TEST_F(DroskStreamTest, MemoryStreamSeekOrigins) {
  auto stream = open("mem:100", "wb+");
  ASSERT_NE(stream, nullptr);
  struct Case {
    std::int64_t offset;
    std::int32_t origin;
    std::int64_t position;  // -1: refused
    std::string detail;
  };
  // The cases share one stream and depend on their order: 10, then 10 + 5 = 15, then 15 - 15 = 0.
  // Origin 2 counts from the capacity of 100 although nothing has been written, so 0 from there is
  // 100 and -1 is 99.
  const Case cases[] = {
      {10, 0, 10, ""},
      {5, 1, 15, ""},
      {-15, 1, 0, ""},
      {0, 2, 100, ""},
      {-1, 2, 99, ""},
      {101, 0, -1, "attempt to set position past end of stream"},
      {1, 2, -1, "attempt to set position past end of stream"},
      {-1, 0, -1, "attempt to set position before start of stream"},
      {std::int64_t{1} << 32, 0, -1, "attempt to set position past end of stream"},  // no longer cut to 32 bits
      {0, 3, -1, "relative seek position, 3, is invalid"},
  };
  for (const Case &c : cases) {
    const std::int32_t result = stream->seek(c.offset, c.origin);
    std::int64_t position = -1;
    stream->tell(&position);
    if (c.position >= 0) {
      EXPECT_EQ(result, 0) << c.offset << "/" << c.origin;
      EXPECT_EQ(position, c.position) << c.offset << "/" << c.origin;
    } else {
      EXPECT_EQ(result, -1) << c.offset << "/" << c.origin;
      EXPECT_EQ(detail(stream->error()), c.detail) << c.offset << "/" << c.origin;
      // An unknown origin is told with code 24, a position out of bounds with 20.
      EXPECT_EQ(stream->error().getCode(), c.origin == 3 ? 24u : 20u);
    }
  }
  // The position just past the last byte is valid; one further is not.
  EXPECT_EQ(stream->setPosition(100), 0);
  EXPECT_EQ(stream->setPosition(101), -1);
}

TEST_F(DroskStreamTest, MemoryStreamHandsOutItsRegionInsteadOfCopying) {
  auto stream = open("mem:8", "wb+");
  ASSERT_NE(stream, nullptr);
  void *buffer = nullptr;
  // The stream lends a pointer into its own region at the current position. Passing that pointer
  // back to write moves the position on by the bytes written, here from 0 to 6.
  ASSERT_EQ(stream->getWriteBuffer(6, &buffer, false), 6);
  std::memcpy(buffer, "direct", 6);
  EXPECT_EQ(stream->write(buffer, 6), 6);
  // The address lies inside the region, at offset 1, but the position is now 6. A pointer into the
  // region is accepted only where it matches the position.
  EXPECT_EQ(stream->write(static_cast<char *>(buffer) + 1, 1), -1);
  EXPECT_EQ(detail(stream->error()), "DroskMemBasedStream: write location inconsistent with current stream position");
  stream->releaseBuffer(buffer);  // inside the region: not freed
  ASSERT_EQ(stream->setPosition(0), 0);
  void *where = nullptr;
  // With a null buffer the stream sets where to its own memory instead of filling the caller's.
  // The read yields all 8 bytes of capacity though 6 were written, and the length stays 6
  // afterwards.
  EXPECT_EQ(stream->read(nullptr, 100, &where), 8);  // bounded by the region, not by what was written
  EXPECT_EQ(where, buffer);
  // Reading at the end is no failure: it gives 0, not -1.
  EXPECT_EQ(stream->read(nullptr, 1, &where), 0);
  EXPECT_EQ(stream->length(), 6);
}

TEST_F(DroskStreamTest, ReadOnlyMemoryStreamRefusesWrites) {
  // Built directly, because the factory refuses "rb" for a mem: specifier.
  DroskMemBasedStream stream("rb");
  EXPECT_EQ(stream.write("x", 1), -1);
  EXPECT_EQ(detail(stream.error()), "DroskMemBasedStream::write not valid with read-only access");
  void *buffer = nullptr;
  EXPECT_EQ(stream.getWriteBuffer(1, &buffer, false), -1);
  EXPECT_EQ(detail(stream.error()), "DroskMemBasedStream::getWriteBuffer not valid with read-only access");
}

TEST_F(DroskStreamTest, WindowsCutReadsAndNeverNest) {
  auto whole = open(path_, "rb", true);
  ASSERT_NE(whole, nullptr);
  char bytes[32] = {};
  void *where = nullptr;
  EXPECT_EQ(whole->read(bytes, 32, &where), 20);  // length 0: up to the end of the stream

  // Ten bytes from offset 4, "456789abcd". Position 5 in the window is byte 9 of the file, so a
  // read of 20 is cut to the five bytes "9abcd".
  std::unique_ptr<DroskStream> ten(whole->createProxy(4, 10));
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->physicalStream(), whole->physicalStream());
  ASSERT_EQ(ten->setPosition(5), 0);
  EXPECT_EQ(ten->read(bytes, 20, &where), 5);
  EXPECT_EQ(std::string(bytes, 5), "9abcd");
  EXPECT_EQ(ten->read(bytes, 20, &where), 0);
  EXPECT_EQ(ten->length(), 10);

  // Offsets add up: 2 within a window that starts at 4 is byte 6 of the file, hence "678".
  std::unique_ptr<DroskStream> inner(ten->createProxy(2, 3));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->read(bytes, 9, &where), 3);
  EXPECT_EQ(std::string(bytes, 3), "678");
  // 8 + 3 = 11 exceeds the window's 10 bytes. The null result has its reason on the stream that
  // was asked, not on the factory.
  EXPECT_EQ(ten->createProxy(8, 3), nullptr);
  EXPECT_EQ(ten->error().getCode(), 27u);
  EXPECT_EQ(detail(ten->error()), "length of proxy is greater than length of stream");
}

TEST_F(DroskStreamTest, WindowSeekOrigins) {
  auto whole = open(path_, "rb", true);
  ASSERT_NE(whole, nullptr);
  std::unique_ptr<DroskStream> window(whole->createProxy(4, 10));
  struct Case {
    std::int64_t offset;
    std::int32_t origin;
    std::int64_t position;
    std::string detail;
  };
  // Positions count from the window's start and carry over from case to case: 3, then 3 + 2 = 5,
  // then 10 - 2 = 8. The refused moves leave 8 in place, so 6 from there would be 14, past the end
  // of 10.
  const Case cases[] = {
      {3, 0, 3, ""},
      {2, 1, 5, ""},
      {-2, 2, 8, ""},
      {11, 0, -1, "attempt to set position past end of proxy stream"},
      {-1, 0, -1, "attempt to set position past end of proxy stream"},
      {6, 1, -1, "attempt to set position past end of proxy stream"},
      {-11, 2, -1, "attempt to set position before start of proxy stream"},
      {-99, 1, -1, "attempt to set position before start of proxy stream"},
      {0, 7, -1, "relative seek position, 7, is invalid"},
  };
  for (const Case &c : cases) {
    const std::int32_t result = window->seek(c.offset, c.origin);
    // Taken before tell, which is an operation too and could replace the status of the seek.
    const std::int32_t status = window->status();
    std::int64_t position = -1;
    window->tell(&position);
    if (c.position >= 0) {
      EXPECT_EQ(result, 0) << c.offset << "/" << c.origin;
      EXPECT_EQ(position, c.position);
    } else {
      EXPECT_EQ(result, -1) << c.offset << "/" << c.origin;
      EXPECT_EQ(status, -1);
      EXPECT_EQ(detail(window->error()), c.detail) << c.offset << "/" << c.origin;
    }
  }
  EXPECT_EQ(window->setPosition(11), -1);
}

TEST_F(DroskStreamTest, WindowRefusesWritesPastItsEnd) {
  auto stream = open("mem:32", "wb+", true);
  ASSERT_NE(stream, nullptr);
  // The window covers bytes 4 to 7. After "abcd" it is full, so "e" is refused although the stream
  // beneath has room up to byte 32.
  std::unique_ptr<DroskStream> window(stream->createProxy(4, 4));
  EXPECT_EQ(window->write("abcd", 4), 4);
  EXPECT_EQ(window->write("e", 1), -1);
  EXPECT_EQ(detail(window->error()), "attempt to write past end of proxy stream");
  ASSERT_EQ(stream->setPosition(0), 0);
  char bytes[8] = {};
  void *where = nullptr;
  EXPECT_EQ(stream->read(bytes, 8, &where), 8);
  EXPECT_EQ(std::string(bytes + 4, 4), "abcd");
}

TEST_F(DroskStreamTest, FilePositionsPastFourGibibytes) {
  const std::string sparse = (dir_.path() / "sparse.bin").string();
  auto stream = open(sparse, "wb+");
  ASSERT_NE(stream, nullptr);
  // 4294967299, which would be 3 if cut to 32 bits. A file, unlike a memory stream, may be
  // positioned past its end; the write there makes it 4294967302 bytes long.
  const std::int64_t far = (std::int64_t{1} << 32) + 3;
  ASSERT_EQ(stream->setPosition(far), 0);
  ASSERT_EQ(stream->write("end", 3), 3);
  std::int64_t position = 0;
  ASSERT_EQ(stream->tell(&position), 0);
  EXPECT_EQ(position, far + 3);
  EXPECT_EQ(stream->length(), far + 3);
  ASSERT_EQ(stream->seek(-3, 2), 0);
  char bytes[3] = {};
  void *where = nullptr;
  EXPECT_EQ(stream->read(bytes, 3, &where), 3);
  EXPECT_EQ(std::string(bytes, 3), "end");
}

TEST_F(DroskStreamTest, FailedFileMovesAreRecorded) {
  auto stream = open(path_, "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->setPosition(-1), -1);
  EXPECT_EQ(stream->status(), -1);
  EXPECT_EQ(stream->error().getCode(), 20u);
  // For a file the system judges the move, so the detail is its error 22 and not a text of the
  // stream's own.
  EXPECT_EQ(detail(stream->error()), "(system error code=22, System Error 22 occurred: Invalid argument)");
  EXPECT_EQ(stream->seek(0, 9), -1);
  // A bad origin is code 20 here, where a memory stream gives 24.
  EXPECT_EQ(stream->error().getCode(), 20u);
  EXPECT_EQ(stream->write("x", 1), -1);  // opened for reading only
  EXPECT_EQ(stream->error().getCode(), 24u);
  EXPECT_EQ(stream->seek(2, 0), 0);
  EXPECT_EQ(stream->status(), 0);
}

}  // namespace drosk_stream_test
