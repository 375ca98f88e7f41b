// The file and directory model: paths, entries, sub-directories, defaults,
// typed getters and sound directories.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "TiffIO.h"
#include "TiffImageFile.h"
#include "TiffTagTables.h"
#include "TiffTestSupport.h"

namespace tiff_directory_model_test {

// A file being written into memory.
struct MemoryFile {
  // Must stay declared before file: members are destroyed in reverse order, so the memory outlives
  // the file opened on it. Resizing the vector during a test could move the bytes away from under
  // the file.
  std::vector<unsigned char> buffer = std::vector<unsigned char>(4096);
  TiffImageFile file;
  MemoryFile() { file.openMemory(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "w"); }
};

// A path is a list of {tag, index} steps. Tag 0 selects a main directory by its index; a later
// step names the pointer tag and which of its sub-directories is meant.
const DirPath kMain0{{0, 0}};
const DirPath kExif0{{0, 0}, {34665, 0}};


TEST(TiffDirectoryModel, SetGenericTagCreatesEachStepOnceAndInOrder) {
  MemoryFile m;
  m.file.setGenericTag(kExif0);
  ASSERT_EQ(m.file.numberOfDirectories(), 1u);
  TiffDirectory *main = m.file.getDirectory(0);
  // With one sub-directory the pointer entry is a scalar LONG. Its value is 0 because the offset
  // is not known until the directories are written.
  const auto *pointer = dynamic_cast<const TiffTagEntryT<unsigned int> *>(main->getTag(34665));
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->type(), 4);
  EXPECT_EQ(pointer->count(), 1u);
  EXPECT_EQ(pointer->value(), 0u);
  std::vector<TiffDirectory *> exif;
  ASSERT_TRUE(main->getSubDirectories(34665, exif));
  ASSERT_EQ(exif.size(), 1u);
  EXPECT_EQ(exif[0]->parentTag(), 34665u);
  EXPECT_EQ(m.file.findDirectory(kExif0), exif[0]);

  // The path now exists in full, so this call finds it and adds nothing. exif still holds the
  // pointer from the first query, so a size of 1 below also shows that getSubDirectories refills
  // the vector instead of appending.
  m.file.setGenericTag(kExif0);
  EXPECT_EQ(m.file.numberOfDirectories(), 1u);
  main->getSubDirectories(34665, exif);
  EXPECT_EQ(exif.size(), 1u);

  // A step may create a directory just at the next free index. Sub-directory 0 exists here, so 1
  // is the next and 2 would leave a gap; main directories follow the same rule.
  EXPECT_TIFF_ERROR(m.file.setGenericTag(DirPath{{0, 0}, {34665, 2}}), 1,
                    "TiffImageFile::setGenericTag - the index of the next sub IFD(34665) to create should be 1 instead of 2");
  EXPECT_TIFF_ERROR(m.file.setGenericTag(DirPath{{0, 2}}), 1,
                    "TiffImageFile::setGenericTag - the next main directory to create should be 1 instead of 2");
  EXPECT_TIFF_ERROR(m.file.setGenericTag(DirPath{}), 1, "empty DirPath");
}

TEST(TiffDirectoryModel, FindingDirectories) {
  MemoryFile m;
  m.file.createMainDirectory();
  m.file.createMainDirectory();
  // Lookups treat two cases differently: an empty path is a caller's error and raises, while a
  // well-formed path to something absent gives null.
  EXPECT_TIFF_ERROR(m.file.findDirectory(DirPath{}), 1, "empty DirPath");
  EXPECT_TIFF_ERROR(m.file.getTag(256, DirPath{}), 1, "empty DirPath");
  EXPECT_EQ(m.file.findDirectory(DirPath{{0, 5}}), nullptr);
  EXPECT_EQ(m.file.findDirectory(DirPath{{0, 1}}), m.file.getDirectory(1));
  // Main directory 1 exists but has no sub-directory. Finding must not create the missing step,
  // unlike setGenericTag and setTag.
  EXPECT_EQ(m.file.findDirectory(DirPath{{0, 1}, {34665, 0}}), nullptr);
  EXPECT_EQ(m.file.getDirectory(2), nullptr);
  EXPECT_EQ(m.file.getTag(256, kMain0), nullptr);
}

TEST(TiffDirectoryModel, SetTagStoresACopyAndMakesThePath) {
  MemoryFile m;
  TiffTagEntryT<std::string> make(271, 2, 6, "Korvel");
  // Neither the main directory nor the Exif directory exists yet; setTag creates both on the way.
  // The change to make afterwards must not reach the stored entry.
  m.file.setTag(make, kExif0);
  make.value() = "changed";
  const auto *stored = dynamic_cast<const TiffTagEntryT<std::string> *>(m.file.getTag(271, kExif0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value(), "Korvel");
  EXPECT_NE(stored, &make);
}

TEST(TiffDirectoryModel, SubDirectoriesAddedForWritingKeepTheOldOnes) {
  MemoryFile m;
  TiffDirectory *main = m.file.createMainDirectory();
  EXPECT_TIFF_ERROR(main->createSubDirectory(256), 1, "tag 256 is not a sub IFD tag");
  TiffDirectory *first = main->createSubDirectory(330);
  TiffDirectory *second = main->createSubDirectory(330);
  EXPECT_EQ(main->getSubDirectory(330, 0), first);
  EXPECT_EQ(main->getSubDirectory(330, 1), second);
  EXPECT_EQ(second->index(), 1u);
  // A second sub-directory turns the pointer entry from a scalar into a vector with one offset for
  // each, so a cast to the scalar class would now give null. Both offsets are 0 until written.
  const auto *pointer = dynamic_cast<const TiffTagEntryT<std::vector<unsigned int>> *>(main->getTag(330));
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->value(), (std::vector<unsigned int>{0, 0}));
  EXPECT_EQ(pointer->count(), 2u);
  // Removing the pointer tag also detaches its sub-directories, so first and second should not be
  // used from here on. Removing it again returns false rather than raising.
  EXPECT_TRUE(main->removeTag(330));
  EXPECT_EQ(main->getSubDirectory(330, 0), nullptr);
  EXPECT_FALSE(main->removeTag(330));
}

TEST(TiffDirectoryModel, GettersCheckTheEntryClassAndUseDefaults) {
  MemoryFile m;
  TiffDirectory *d = m.file.createMainDirectory();
  // Defaults answer for the getters that have them.
  EXPECT_EQ(d->planarConfig(), 1);
  EXPECT_EQ(d->samplesPerPixel(), 1);
  EXPECT_EQ(d->compression(), 1);
  EXPECT_EQ(d->fillOrder(), 1);
  EXPECT_EQ(d->imageDepth(), 1u);
  EXPECT_EQ(d->tileDepth(), 1u);
  // getTag sees stored entries alone, so an absent tag is null even where a default exists.
  // getTagOrDefault falls back on the table, and is null for a tag such as 271 that has no
  // default.
  EXPECT_EQ(d->getTag(296), nullptr);
  const auto *unit = dynamic_cast<const TiffTagEntryT<unsigned short> *>(d->getTagOrDefault(296));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->value(), 2);
  const auto *rows = dynamic_cast<const TiffTagEntryT<unsigned int> *>(d->getTagOrDefault(278));
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->value(), 2147483647u);
  EXPECT_EQ(d->getTagOrDefault(271), nullptr);
  // The others do not.
  EXPECT_TIFF_ERROR(d->imageWidth(), 3003, "Tag 256 not found.");
  EXPECT_TIFF_ERROR(d->photometric(), 3003, "Tag 262 not found.");
  EXPECT_TIFF_ERROR(d->bitsPerSample(), 3003, "Tag 258 not found.");
  // An entry of another class is not found either.
  d->setTag(TiffTagEntryT<unsigned short>(256, 3, 1, 640));
  // The getter goes by the C++ class of the entry, not by its tag or value: 640 held as unsigned
  // short counts as missing for a getter that expects unsigned int. Setting the tag again replaces
  // the entry.
  EXPECT_TIFF_ERROR(d->imageWidth(), 3003, "Tag 256 not found.");
  d->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 640));
  EXPECT_EQ(d->imageWidth(), 640u);
  // bitsPerSample accepts both forms: a scalar 16 comes back as a vector of one element, and a
  // vector entry comes back with its own elements.
  d->setTag(TiffTagEntryT<unsigned short>(258, 3, 1, 16));
  EXPECT_EQ(d->bitsPerSample(), (std::vector<std::uint16_t>{16}));
  d->setTag(TiffTagEntryT<std::vector<unsigned short>>(258, 3, 3, {8, 8, 8}));
  EXPECT_EQ(d->bitsPerSample(), (std::vector<std::uint16_t>{8, 8, 8}));
  // Vector getters hand out the entry's own vector.
  d->setTag(TiffTagEntryT<std::vector<unsigned int>>(273, 4, 2, {10, 20}));
  // The getter returns a reference, so this assignment edits the stored entry; the next call reads
  // 99 back.
  d->stripOffsets()[1] = 99;
  EXPECT_EQ(d->stripOffsets(), (std::vector<std::uint32_t>{10, 99}));
}

TEST(TiffDirectoryModel, RowsPerStripIsDerivedFromTheStripOffsets) {
  MemoryFile m;
  TiffDirectory *d = m.file.createMainDirectory();
  d->setTag(TiffTagEntryT<unsigned int>(257, 4, 1, 100));
  d->setTag(TiffTagEntryT<std::vector<unsigned int>>(273, 4, 3, {8, 9, 10}));
  EXPECT_EQ(d->rowsPerStrip(), 33u);
  // The getter has a side effect: it stores the derived value as entry 278, so reading
  // rowsPerStrip can add a tag to the directory.
  const auto *stored = dynamic_cast<const TiffTagEntryT<unsigned int> *>(d->getTag(278));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value(), 33u);
  // A stored 0 raises an error with code 1; it does not make the getter derive the value again
  // from the offsets.
  d->setTag(TiffTagEntryT<unsigned int>(278, 4, 1, 0));
  EXPECT_EQ(tiff_test_support::raisedBy([&] { d->rowsPerStrip(); }).getCode(), 1);
}

TEST(TiffDirectoryModel, TileTagsMakeTheWholeFileTiled) {
  MemoryFile m;
  m.file.createMainDirectory();
  TiffDirectory *second = m.file.createMainDirectory();
  EXPECT_FALSE(m.file.io()->has(TiffIO::kTiled));
  // The flag lives on the TiffIO shared by the file's directories, so a tile tag set on the second
  // one marks the whole file. Removing the tag does not clear it.
  second->setTag(TiffTagEntryT<unsigned int>(322, 4, 1, 16));
  EXPECT_TRUE(m.file.io()->has(TiffIO::kTiled));
  second->removeTag(322);
  EXPECT_TRUE(m.file.io()->has(TiffIO::kTiled));
}

TEST(TiffDirectoryModel, EntriesPrintTheirValues) {
  struct Case {
    std::unique_ptr<TiffTagEntry> entry;
    const char *text;
  };
  Case cases[] = {
      {std::unique_ptr<TiffTagEntry>(new TiffTagEntryT<unsigned int>(256, 4, 1, 640)), "{256,4,1,(640)}"},
      {std::unique_ptr<TiffTagEntry>(new TiffTagEntryT<std::vector<unsigned short>>(258, 3, 3, {8, 8, 16})),
       "{258,3,3,([8,8,16])}"},
      {std::unique_ptr<TiffTagEntry>(new TiffTagEntryT<std::string>(270, 2, 3, "ab")), "{270,2,3,(ab)}"},
      {std::unique_ptr<TiffTagEntry>(new TiffTagEntryT<float>(282, 5, 1, 72.5f)), "{282,5,1,(72.5)}"},
      // 8-bit values print as numbers.
      {std::unique_ptr<TiffTagEntry>(new TiffTagEntryT<std::vector<unsigned char>>(700, 1, 2, {1, 2})),
       "{700,1,2,([1,2])}"},
      {std::unique_ptr<TiffTagEntry>(new TiffTagEntryT<char>(37500, 7, 1, -1)), "{37500,7,1,(-1)}"},
  };
  for (const Case &c : cases) {
    std::ostringstream out;
    // Printing the clone instead of the entry also proves that clone, called through the base
    // class, keeps the tag, type, count, value class and value.
    std::unique_ptr<TiffTagEntry> copy(c.entry->clone());
    copy->print(out);
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(TiffDirectoryModel, SoundDirectoriesHoldAudioData) {
  MemoryFile m;
  TiffDirectory *main = m.file.createMainDirectory();
  EXPECT_TIFF_ERROR(main->getAudioSize(), 1, "Current IFD is not a sound IFD");
  unsigned char buffer[1000];
  EXPECT_TIFF_ERROR(main->readAudio(buffer, 1000), 1, "Current IFD is not a sound IFD");
  EXPECT_TIFF_ERROR(main->writeAudio(buffer, 1000), 1, "Current IFD is not a sound IFD");

  TiffDirectory *sound = main->createSubDirectory(33426);
  // A sound directory without size and offset entries counts as empty: reading gives 0 bytes and
  // raises no error, and so does writing 0 bytes.
  EXPECT_EQ(sound->getAudioSize(), 0u);
  EXPECT_EQ(sound->readAudio(buffer, 1000), 0u);
  EXPECT_EQ(sound->writeAudio(buffer, 0), 0u);
  std::vector<unsigned char> audio(1000);
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<unsigned char>(i * 7);
  // writeAudio stores the bytes at the current position, so move to the end first. Just the 8-byte
  // header is there, which puts the audio at offset 8, as the chunk offsets further down rely on.
  m.file.io()->seek(0, 2);
  EXPECT_EQ(sound->writeAudio(audio.data(), 1000), 1000u);
  EXPECT_EQ(sound->getAudioSize(), 1000u);
  EXPECT_TIFF_ERROR(sound->readAudio(buffer, 999), 1, "Buffer size 999 is not enough for audio size 1000");
  // Parks the position at 3, away from the audio. readAudio has to seek to the data and then
  // restore this position; seek(0, 1) below reports it without moving.
  const std::int64_t position = m.file.io()->seek(3, 0);
  EXPECT_EQ(sound->readAudio(buffer, 1000), 1000u);
  EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 1000), audio);
  EXPECT_EQ(m.file.io()->seek(0, 1), position);

  // Chunks are summed and read one after the other.
  sound->setTag(TiffTagEntryT<std::vector<unsigned int>>(259, 4, 2, {600, 400}));
  sound->setTag(TiffTagEntryT<std::vector<unsigned int>>(260, 4, 2, {8 + 400, 8}));
  EXPECT_EQ(sound->getAudioSize(), 1000u);
  EXPECT_EQ(sound->readAudio(buffer, 1000), 1000u);
  EXPECT_TRUE(std::equal(buffer, buffer + 600, audio.begin() + 400));
  EXPECT_TRUE(std::equal(buffer + 600, buffer + 1000, audio.begin()));
}

TEST(TiffDirectoryModel, SoundDataSurvivesAWriteAndARead) {
  std::vector<unsigned char> buffer(4096);
  const std::vector<unsigned char> audio{1, 2, 3, 4, 5, 6, 7};
  std::uint32_t used = 0;
  {
    TiffImageFile file;
    file.openMemory(buffer.data(), static_cast<std::uint32_t>(buffer.size()), "w");
    file.setGenericTag(DirPath{{0, 0}, {33426, 0}});
    file.getDirectory(0)->setTag(TiffTagEntryT<unsigned int>(256, 4, 1, 1));
    TiffDirectory *sound = file.findDirectory(DirPath{{0, 0}, {33426, 0}});
    file.io()->seek(0, 2);
    ASSERT_EQ(sound->writeAudio(audio.data(), 7), 7u);
    // close reports how many bytes of the buffer belong to the file. The reopening below passes
    // that number as the size, so the unused rest of the buffer is not part of the file.
    file.close(&used);
  }
  TiffImageFile file;
  file.openMemory(buffer.data(), used, "r");
  TiffDirectory *sound = file.findDirectory(DirPath{{0, 0}, {33426, 0}});
  ASSERT_NE(sound, nullptr);
  unsigned char out[7] = {};
  EXPECT_EQ(sound->readAudio(out, 7), 7u);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 7), audio);
}

TEST(TiffDirectoryModel, ErrorsCarryCodeSourceAndMessage) {
  const TiffError error = tiff_test_support::raisedBy([] { TiffIO::parseMode("z"); });
  EXPECT_EQ(error.getCode(), 4001);
  EXPECT_STREQ(error.what(), error.getMessage());
  EXPECT_NE(error.getFile().find("TiffIO.cpp"), std::string::npos);
  EXPECT_GT(error.getLine(), 0);
  // Read through std::exception to show that what() is overridden and works in a plain handler.
  // The message is compared letter by letter, spelling included.
  const std::exception &base = error;
  EXPECT_STREQ(base.what(), "Invalide file mode specification: z");
}

TEST(TiffDirectoryModel, TheTagTablesAreMadeOnceForTheProcess) {
  const TiffTagTables *seen[4] = {};
  std::vector<std::thread> threads;
  // i is captured by value because the loop goes on changing it while the threads run. Each thread
  // writes its own slot, and the slots are read after the joins, so there is no data race.
  for (int i = 0; i < 4; ++i) threads.emplace_back([&seen, i] { seen[i] = &tiffTagTables(); });
  for (std::thread &thread : threads) thread.join();
  for (const TiffTagTables *tables : seen) EXPECT_EQ(tables, &tiffTagTables());
  // Exact comparison: whoever adds a sub-directory tag or a default to the tables has to update
  // these two lines too.
  EXPECT_EQ(tiffTagTables().subDirectoryTags, (std::set<std::uint32_t>{330, 33424, 33426, 34665, 34853, 40965}));
  EXPECT_EQ(tiffTagTables().defaults.size(), 13u);
}

}  // namespace tiff_directory_model_test
