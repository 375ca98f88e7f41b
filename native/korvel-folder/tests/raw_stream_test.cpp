// The decoder's stream: what it answers for reads past the end of the
// file, when it ends the decoder's work, and that it never throws out of
// the decoder's parallel loops.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libraw/libraw_const.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dng.h"
#include "raw_stream.h"
#include "temp_dir.h"

// A namespace of its own: the suite's files are built as one unit.
namespace korvel::raw_stream {
namespace {

namespace syn = korvel::synthetic;
using namespace korvel::testing;

// A file of `size` bytes, each its offset's low byte, open for the stream.
struct OpenFile {
  TempDir dir;
  int fd = -1;
  explicit OpenFile(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    syn::write_file(dir / "f", bytes);
    fd = ::open((dir / "f").c_str(), O_RDONLY);
  }
  ~OpenFile() { ::close(fd); }
  RawStream stream(std::uint64_t size, RawStream::PartReads part_reads = RawStream::PartReads::missing) const {
    return RawStream(fd, size, {0, 0, 0, 0}, {}, part_reads);
  }
};

// The stream ended the step by the decoder's own exception, which the
// decoder catches.
template <typename Reads>
bool ends_the_step(Reads reads) {
  try {
    reads();
  } catch (LibRaw_exceptions e) {
    return e == LIBRAW_EXCEPTION_IO_EOF;
  }
  return false;
}

TEST(RawStream, ReadsThatFindPartOfWhatTheyAskAreABufferedReadersLastFillWhereTheStreamSaysSo) {
  OpenFile file(1000);
  RawStream stream = file.stream(1000, RawStream::PartReads::buffered);
  stream.begin(RawStream::Step::unpack);
  std::array<std::uint8_t, 4096> buffer{};
  stream.seek(900, SEEK_SET);
  EXPECT_EQ(stream.read(buffer.data(), 1, buffer.size()), 100);
  EXPECT_EQ(buffer[0], 900 % 256);
  EXPECT_EQ(stream.bytes_missing(), 0u);
  EXPECT_TRUE(stream.found_end());
  EXPECT_EQ(stream.stopped(), RawStream::Stop::none);
}

// A camera's loader asks for what its picture needs: the part of a block
// or a row the file does not hold is missing, and ends the unpack; a bit
// reader's word that the file ends inside is its read-ahead.
TEST(RawStream, ReadsThatFindPartOfWhatTheyAskMissTheRest) {
  OpenFile file(1000);
  {
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    std::array<std::uint8_t, 8200> block{};
    stream.seek(999, SEEK_SET);
    EXPECT_TRUE(ends_the_step([&] { stream.read(block.data(), 1, block.size()); }));
    EXPECT_EQ(stream.stopped(), RawStream::Stop::past_end);
    EXPECT_EQ(stream.bytes_missing(), block.size() - 1);
    EXPECT_TRUE(stream.cut_short());
  }
  {
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    std::array<std::uint8_t, 4> word{};
    stream.seek(998, SEEK_SET);
    EXPECT_EQ(stream.read(word.data(), 1, word.size()), 2);
    EXPECT_EQ(stream.bytes_missing(), 2u);
    EXPECT_FALSE(stream.cut_short());
    EXPECT_EQ(stream.bytes_found(), 2u);
    EXPECT_EQ(stream.stopped(), RawStream::Stop::none);
  }
  // In the decoder's parallel loops the rest goes on as ones, on a team of
  // one thread as on more.
  for (int threads : {1, 2}) {
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    std::vector<std::uint8_t> block(100, 0xAB);
    stream.seek(990, SEEK_SET);
    int got = 0;
#pragma omp parallel num_threads(threads)
    {
#pragma omp single
      got = stream.read(block.data(), 1, block.size());
    }
    EXPECT_EQ(got, 100) << threads << " threads";
    EXPECT_EQ(block[9], 999 % 256);
    EXPECT_EQ(std::count(block.begin() + 10, block.end(), RawStream::kPastEnd), 90) << threads << " threads";
    EXPECT_TRUE(stream.cut_short());
  }
}

TEST(RawStream, AnUnpackThatReadsPastTheEndMoreThanADecoderReadsAheadIsEnded) {
  OpenFile file(1000);
  RawStream stream = file.stream(1000);
  stream.begin(RawStream::Step::unpack);
  stream.seek(0, SEEK_END);
  // A bit reader's look-ahead past the last byte is no picture data.
  for (std::uint64_t i = 0; i < RawStream::kReadAhead; ++i) EXPECT_EQ(stream.get_char(), -1);
  EXPECT_EQ(stream.bytes_missing(), RawStream::kReadAhead);
  EXPECT_EQ(stream.stopped(), RawStream::Stop::none);
  std::array<std::uint8_t, 16> row{};
  EXPECT_TRUE(ends_the_step([&] { stream.read(row.data(), 1, row.size()); }));
  EXPECT_EQ(stream.stopped(), RawStream::Stop::past_end);
  EXPECT_EQ(stream.bytes_missing(), RawStream::kReadAhead + row.size());
}

// An exception out of an OpenMP loop ends the process, whatever the size of
// the loop's team: there the missing bytes are ones (over which the
// decoder's bit readers end each code at once), noted, and the end of the
// file is not told (the decoder throws itself when it is).
TEST(RawStream, InTheDecodersParallelLoopsTheFileGoesOnAsOnesNotedAsMissing) {
  for (int threads : {1, 2, 4}) {
    OpenFile file(1000);
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    stream.seek(1000, SEEK_SET);
    std::vector<std::uint8_t> rows(4096, 0xAB);
    int got = 0, at_end = 1;
    bool thrown = false;
#pragma omp parallel num_threads(threads)
    {
#pragma omp single
      {
        try {
          got = stream.read(rows.data(), 1, rows.size());
          at_end = stream.eof();
        } catch (...) {
          thrown = true;
        }
      }
    }
    SCOPED_TRACE(std::to_string(threads) + " threads");
    EXPECT_FALSE(thrown);
    EXPECT_EQ(got, 4096);
    EXPECT_EQ(at_end, 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 0xFF), 4096);
    EXPECT_EQ(stream.bytes_missing(), 4096u);
  }
}

// A read of no bytes in the parallel loops is answered as the one that
// knows the loader says, and a byte given there is noted: the loader had
// used up its data. Out of the loops, or unanswered, it gets nothing.
TEST(RawStream, AnEmptyReadInTheParallelLoopsIsAnsweredAsTheLoadersKnowledgeSays) {
  OpenFile file(1000);
  std::array<std::uint8_t, 4> buffer{};
  for (int threads : {1, 2}) {
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    stream.seek(500, SEEK_SET);
    int unanswered = -1;
#pragma omp parallel num_threads(threads)
    {
#pragma omp single
      unanswered = stream.read(buffer.data(), 1, 0);
    }
    EXPECT_EQ(unanswered, 0);
    std::vector<std::uint64_t> asked_at;
    stream.answer_empty_reads([&](std::uint64_t at, std::uint8_t *out) -> std::size_t {
      asked_at.push_back(at);
      if (asked_at.size() == 1) return 0;
      *out = 0x42;
      return 1;
    });
    EXPECT_EQ(stream.read(buffer.data(), 1, 0), 0);  // out of the loops
    EXPECT_TRUE(asked_at.empty());
    int first = -1, second = -1;
#pragma omp parallel num_threads(threads)
    {
#pragma omp single
      {
        first = stream.read(buffer.data(), 1, 0);
        EXPECT_FALSE(stream.read_past_its_data());
        second = stream.read(buffer.data(), 1, 0);
      }
    }
    SCOPED_TRACE(std::to_string(threads) + " threads");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(buffer[0], 0x42);
    EXPECT_EQ(asked_at, (std::vector<std::uint64_t>{500, 500}));
    EXPECT_TRUE(stream.read_past_its_data());
    stream.begin(RawStream::Step::unpack);
    EXPECT_FALSE(stream.read_past_its_data());
  }
}

// The CR3 loader reads its media header inside a critical section, which
// an exception leaves as fatally as a parallel loop, and outside any
// parallel region, where the OpenMP runtime tells nothing of it: a stream
// told that the loader reads so never ends its unpack, answers its reads
// past the end as in the loops, and never tells the end of the file; its
// open is ended as any open.
TEST(RawStream, AStreamThatNeverStopsTheUnpackThrowsNowhereInItNotInACriticalSection) {
  OpenFile file(1000);
  RawStream stream = file.stream(1000);
  stream.never_stop_the_unpack();
  stream.begin(RawStream::Step::unpack);
  stream.seek(900, SEEK_SET);
  std::vector<std::uint8_t> header(4096, 0xAB);
  int got = -1, at_end = 1;
  bool thrown = false;
#pragma omp critical
  {
    try {
      got = stream.read(header.data(), 1, header.size());
      at_end = stream.eof();
    } catch (...) {
      thrown = true;
    }
  }
  EXPECT_FALSE(thrown);
  EXPECT_EQ(got, 4096);
  EXPECT_EQ(header[99], 999 % 256);
  EXPECT_EQ(std::count(header.begin() + 100, header.end(), RawStream::kPastEnd), 4096 - 100);
  EXPECT_EQ(at_end, 0);
  EXPECT_EQ(stream.bytes_missing(), 4096u - 100);
  EXPECT_TRUE(stream.cut_short());
  EXPECT_EQ(stream.stopped(), RawStream::Stop::none);

  RawStream opening = file.stream(1000);
  opening.never_stop_the_unpack();
  opening.seek(2000, SEEK_SET);
  std::array<std::uint8_t, 4> value{};
  EXPECT_TRUE(ends_the_step([&] {
    for (;;) opening.read(value.data(), 1, value.size());
  }));
}

// A read of more than the whole file and more than a loader's buffer of a
// small file asks for no data the file holds, into a buffer that may be
// smaller than its count (one of twice a 32-bit size, wrapped): nothing is
// written, in the open and in the unpack, in the parallel loops as out of
// them, and what it asked for is missing.
TEST(RawStream, AReadOfMoreThanTheFileAndABlockOfItIsGivenNothing) {
  OpenFile file(1000);
  constexpr std::size_t kMore = std::size_t{1} << 20;
  std::vector<std::uint8_t> buffer(kMore, 0xAB);
  const auto untouched = [&] { return std::count(buffer.begin(), buffer.end(), 0xAB) == std::ptrdiff_t(kMore); };
  {
    RawStream stream = file.stream(1000);
    EXPECT_EQ(stream.read(buffer.data(), 1, kMore), 0);
    EXPECT_EQ(stream.read(buffer.data(), 1, SIZE_MAX), 0);
    EXPECT_EQ(stream.read(buffer.data(), 2, SIZE_MAX / 2 + 1), 0);
    EXPECT_TRUE(untouched());
    EXPECT_EQ(stream.stopped(), RawStream::Stop::none);
  }
  {
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    EXPECT_TRUE(ends_the_step([&] { stream.read(buffer.data(), 1, SIZE_MAX); }));
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(stream.cut_short());
  }
  for (int threads : {1, 2}) {
    RawStream stream = file.stream(1000);
    stream.begin(RawStream::Step::unpack);
    int got = -1;
#pragma omp parallel num_threads(threads)
    {
#pragma omp single
      got = stream.read(buffer.data(), 1, kMore);
    }
    EXPECT_EQ(got, 0) << threads << " threads";
    EXPECT_TRUE(untouched()) << threads << " threads";
    EXPECT_EQ(stream.bytes_missing(), kMore);
    EXPECT_TRUE(stream.cut_short());
  }
  {
    RawStream stream = file.stream(1000);
    stream.never_stop_the_unpack();
    stream.begin(RawStream::Step::unpack);
    EXPECT_EQ(stream.read(buffer.data(), 1, SIZE_MAX), 0);
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(stream.cut_short());
  }
}

TEST(RawStream, AnOpenLedPastTheEndAgainAndAgainIsEnded) {
  OpenFile file(100);
  RawStream stream = file.stream(100);
  stream.seek(200, SEEK_SET);
  std::array<std::uint8_t, 4> value{};
  std::size_t reads = 0;
  EXPECT_TRUE(ends_the_step([&] {
    for (;; ++reads) stream.read(value.data(), 1, 4);
  }));
  EXPECT_EQ(stream.stopped(), RawStream::Stop::past_end);
  // A header's few reads past the end (a maker note of a sample whose
  // picture was stripped) are let through.
  EXPECT_GT(reads, 1000u);
}

TEST(RawStream, AnOpenThatReadsMoreThanAnyHeaderNeedsIsEnded) {
  OpenFile file(100);
  RawStream stream = file.stream(100);
  std::uint64_t reads = 0;
  EXPECT_TRUE(ends_the_step([&] {
    for (;; ++reads) {
      stream.seek(8, SEEK_SET);
      stream.get_char();
    }
  }));
  EXPECT_EQ(stream.stopped(), RawStream::Stop::endless);
  EXPECT_GT(reads, 1'000'000u);

  // The unpack that follows a header's open has no such bound: its reads
  // are bounded by the picture the open found.
  stream.begin(RawStream::Step::unpack);
  for (int i = 0; i < 5'000'000; ++i) {
    stream.seek(8, SEEK_SET);
    ASSERT_EQ(stream.get_char(), 8);
  }
}

}  // namespace
}  // namespace korvel::raw_stream
