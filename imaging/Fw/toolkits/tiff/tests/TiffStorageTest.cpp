// The open-file state and its storage back-ends: modes, dispositions,
// memory bounds and mapping.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DroskPlatform.h"
#include "TiffIO.h"
#include "TiffImageFile.h"
#include "TiffTestSupport.h"
#include "temp_dir.h"

using tiff_test_support::fileBytes;

TEST(TiffStorage, ModeLettersSetTheModeAndFlags) {
  struct Case {
    const char *mode;
    TiffIO::Mode expected;
    std::uint32_t flagsAfter;  // starting from fill order MSB first
  };
  // Letters after the first act from left to right and a later one can undo an earlier one: "wLB"
  // ends with the most significant bit first and "wMm" unmapped. "b" sets the swap flag for "w"
  // but not for "r", "C" counts for "r" but not for "w", and unknown letters are passed over.
  const Case cases[] = {
      {"r", TiffIO::kReadOnly, TiffIO::kFillMsbFirst},
      {"r+", TiffIO::kReadWrite, TiffIO::kFillMsbFirst},
      {"a", TiffIO::kReadWriteCreate, TiffIO::kFillMsbFirst},
      {"w", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst},
      {"wb", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst | TiffIO::kSwap},
      {"rb", TiffIO::kReadOnly, TiffIO::kFillMsbFirst},
      {"wL", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillLsbFirst},
      {"wLB", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst},
      {"wM", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst | TiffIO::kMapped},
      {"wMm", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst},
      {"rC", TiffIO::kReadOnly, TiffIO::kFillMsbFirst | TiffIO::kChop},
      {"wC", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst},
      {"rCc", TiffIO::kReadOnly, TiffIO::kFillMsbFirst},
      {"wxyz", TiffIO::kReadWriteCreateTruncate, TiffIO::kFillMsbFirst},
  };
  for (const Case &c : cases) {
    unsigned char buffer[16];
    TiffIO io(buffer, sizeof buffer, c.mode);
    EXPECT_EQ(io.mode(), c.expected) << c.mode;
    // The flags are put in a known state first, so the result depends on the letters alone and not
    // on what the constructor set.
    io.setFlags(TiffIO::kFillMsbFirst);
    io.applyModeLetters(c.mode);
    EXPECT_EQ(io.flags(), c.flagsAfter) << c.mode;
  }
}

TEST(TiffStorage, UnknownFirstLetterIsRefused) {
  EXPECT_TIFF_ERROR(TiffIO::parseMode("x"), 4001, "Invalide file mode specification: x");
  TiffImageFile file;
  unsigned char buffer[64];
  EXPECT_TIFF_ERROR(file.openMemory(buffer, sizeof buffer, "q"), 4001, "Invalide file mode specification: q");
}

TEST(TiffStorage, MemoryBackEndChecksEveryTransfer) {
  unsigned char buffer[100] = {};
  TiffIO io(buffer, sizeof buffer, "w");
  EXPECT_EQ(io.seek(50, 0), 50);
  const std::vector<unsigned char> sixty(60, 7);
  // The sum of 50 and 60 passes the 100 byte buffer, so the transfer is refused as a whole and not
  // shortened.
  EXPECT_TIFF_ERROR(io.write(sixty.data(), 60), 4003,
                    "TiffMemoryIO::write - can't write beyond image buffer, current offset: 50, size: 60, buffer size: 100");
  std::vector<unsigned char> eighty(80, 9);
  EXPECT_EQ(io.seek(0, 0), 0);
  EXPECT_EQ(io.write(eighty.data(), 80), 80u);
  // The offset is ignored when seeking to the end. The result of 80 also shows that the refused
  // write did not move the end to 110.
  EXPECT_EQ(io.seek(12345, 2), 80);  // the end is the furthest byte written
  EXPECT_EQ(io.size(), 80u);
  EXPECT_EQ(io.seek(-30, 1), 50);
  std::vector<unsigned char> back(30);
  EXPECT_EQ(io.read(back.data(), 30), 30u);
  EXPECT_EQ(back, std::vector<unsigned char>(30, 9));
  // The limit for reading is the size of the buffer, 100, and 80 + 30 goes past it.
  EXPECT_TIFF_ERROR(io.read(back.data(), 30), 4002,
                    "TiffMemoryIO::read - can't read beyond image buffer, current offset: 80, size: 30, buffer size: 100");
}

TEST(TiffStorage, MemoryPositionsNearTheTopOfTheRangeDoNotWrap) {
  unsigned char buffer[100] = {};
  TiffIO io(buffer, sizeof buffer, "w");
  // Seeking past the buffer is allowed; it is the transfer that gets checked.
  ASSERT_EQ(io.seek(0xFFFFFFF0ll, 0), 0xFFFFFFF0ll);
  unsigned char byte = 0;
  // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would look as if it lay inside the 100
  // bytes, so the check must not rely on that sum.
  const TiffError read = tiff_test_support::raisedBy([&] { io.read(&byte, 0x20); });
  EXPECT_EQ(read.getCode(), 4002);
  const TiffError write = tiff_test_support::raisedBy([&] { io.write(&byte, 0x20); });
  EXPECT_EQ(write.getCode(), 4003);
}

TEST(TiffStorage, ByteOrderOperationsOnlyActWithTheSwapFlag) {
  unsigned char buffer[4];
  TiffIO io(buffer, sizeof buffer, "w");
  std::uint16_t s = 0x1234;
  std::uint32_t l = 0x11223344;
  double d = 1.5;
  // Mode "w" without "b" leaves the swap flag clear, so these calls must change nothing.
  io.swab(s);
  io.swab(l);
  io.swabArray(&d, 1);
  EXPECT_EQ(s, 0x1234);
  EXPECT_EQ(l, 0x11223344u);
  EXPECT_EQ(d, 1.5);
  io.set(TiffIO::kSwap);
  io.swab(s);
  io.swab(l);
  io.swabArray(&d, 1);
  EXPECT_EQ(s, 0x3412);
  EXPECT_EQ(l, 0x44332211u);
  const double expected = 1.5;
  const auto *in = reinterpret_cast<const unsigned char *>(&expected);
  const auto *out = reinterpret_cast<const unsigned char *>(&d);
  // The result is compared byte by byte, since a double with its bytes reversed is not a
  // meaningful number.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], in[7 - i]);
}

TEST(TiffStorage, FileDispositionsFollowTheMode) {
  korvel::testing::TempDir dir;
  const std::string existing = dir.write("existing.tif", "not a tiff").string();
  const std::string missing = (dir / "missing.tif").string();

  EXPECT_TIFF_ERROR(TiffIO::openFile(missing, "r"), 4001, ("Could not open file: " + missing).c_str());
  // Creating a new file refuses one that exists.
  EXPECT_TIFF_ERROR(TiffIO::openFile(existing, "a"), 4001, ("Could not open file: " + existing).c_str());
  // The refused open must leave the 10 bytes of the existing file as they were.
  EXPECT_EQ(fileBytes(existing).size(), 10u);
  // Opening for reading and writing makes a missing file.
  {
    std::unique_ptr<TiffIO> io = TiffIO::openFile(missing, "r+");
    EXPECT_EQ(io->mode(), TiffIO::kReadWrite);
    EXPECT_EQ(io->write("abc", 3), 3u);
    io->close();
  }
  EXPECT_EQ(fileBytes(missing).size(), 3u);
  // Truncating empties an existing file.
  {
    std::unique_ptr<TiffIO> io = TiffIO::openFile(existing, "w");
    // The file is already empty on opening, before anything is written or closed.
    EXPECT_EQ(io->size(), 0u);
  }
  EXPECT_EQ(fileBytes(existing).size(), 0u);
}

TEST(TiffStorage, ReadWriteOpenOfAFileWithoutHeaderStartsANewOne) {
  korvel::testing::TempDir dir;
  const std::string name = dir.write("junk.tif", "junk").string();
  TiffImageFile file;
  // Four bytes are too short for the 8 byte TIFF header, and in this mode that means a fresh file
  // and not an error.
  file.open(name, "r+");
  EXPECT_EQ(file.numberOfDirectories(), 0u);
  std::uint32_t size = 0;
  file.close(&size);
  EXPECT_EQ(size, 8u);
  // The old content is replaced by a bare header: "II" for little-endian, 42, and a first
  // directory offset of zero, as there is no directory.
  EXPECT_EQ(fileBytes(name), (std::vector<unsigned char>{'I', 'I', 42, 0, 0, 0, 0, 0}));
}

TEST(TiffStorage, AnEmptyNewFileIsWrittenWithoutAMapping) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "new.tif").string();
  TiffImageFile file;
  file.open(name, "wM");
  // An empty file has nothing to map, so the flag that "M" asked for is dropped and input and
  // output go through the file.
  EXPECT_FALSE(file.io()->has(TiffIO::kMapped));
  EXPECT_EQ(file.io()->mappedBase(), nullptr);
  std::uint32_t size = 0;
  file.close(&size);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(fileBytes(name).size(), 8u);
}

TEST(TiffStorage, AReadOnlyOpenMapsUnlessTold) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "image.tif").string();
  tiff_test_support::writeWithLibtiff(name, {});
  struct Case {
    const char *mode;
    bool mapped;
  };
  for (const Case c : {Case{"r", true}, Case{"rm", false}, Case{"rM", true}}) {
    TiffImageFile file;
    file.open(name, c.mode);
    // The flag and the base pointer must agree, since code may test either one to choose its read
    // path.
    EXPECT_EQ(file.io()->mappedBase() != nullptr, c.mapped) << c.mode;
    EXPECT_EQ(file.io()->has(TiffIO::kMapped), c.mapped) << c.mode;
    std::uint32_t size = 0;
    file.close(&size);
    // Closing a file opened for reading reports its full length, whether or not it was mapped.
    EXPECT_EQ(size, fileBytes(name).size()) << c.mode;
  }
}

TEST(TiffStorage, TheMappedBackEndStopsAtTheEndOfItsView) {
  korvel::testing::TempDir dir;
  const std::string name = dir.write("ten.bin", "0123456789").string();
  std::unique_ptr<TiffIO> io = TiffIO::openFile(name, "r");
  ASSERT_TRUE(io->mapFile(0));
  ASSERT_NE(io->mappedBase(), nullptr);
  char out[8] = {};
  EXPECT_EQ(io->seek(6, 0), 6);
  // Only 4 bytes remain after position 6, and the mapped back-end returns that short count where
  // the memory back-end raises an error.
  EXPECT_EQ(io->read(out, 8), 4u);
  EXPECT_EQ(std::string(out, 4), "6789");
  EXPECT_EQ(io->seek(0xFFFFFFF0ll, 0), 0xFFFFFFF0ll);
  // Taking this position from the size in 32 bits would wrap to 26 and look like 26 bytes left, so
  // a position past the end has to be caught first.
  EXPECT_EQ(io->read(out, 8), 0u);
  EXPECT_EQ(io->size(), 10u);
}

TEST(TiffStorage, AHandleOpenOwnsTheCallersFile) {
  korvel::testing::TempDir dir;
  const std::string name = (dir / "handle.tif").string();
  std::unique_ptr<drosk_platform::File> handle(new drosk_platform::File());
  ASSERT_TRUE(handle->open(name, "wb+"));
  TiffImageFile file;
  // Ownership moves to the image file, so the local handle must not be used after this call.
  file.openHandle(std::move(handle), name, "wm");
  TiffDirectory *directory = file.createMainDirectory();
  directory->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 640));
  std::uint32_t size = 0;
  file.close(&size);
  // The size is the 8 byte header, a 2 byte entry count, one 12 byte entry and the 4 byte offset
  // of the next directory, 26 in all. The width fits inside its entry and takes no extra space.
  EXPECT_EQ(size, 8u + 2 + 12 + 4);
  EXPECT_EQ(fileBytes(name).size(), size);
}
