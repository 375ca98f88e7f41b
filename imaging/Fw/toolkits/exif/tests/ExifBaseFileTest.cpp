/*
 * Runs the file wrapper against real files in the test folder: opening, short reads, copying,
 * creating, and the life of temporary files. Most of its calls answer 1 for success and 0 for
 * failure, but ExifSeek answers 0 for success and ExifReadSome a byte count. Inner scopes are used
 * where the destructor's effect on the disk is what is being checked, so the expectation after the
 * brace must stay outside it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "DroskPlatform.h"
#include "ExifBaseFile.h"
#include "special_files.h"
#include "temp_dir.h"

namespace {

// Asks only whether the path can be found, so it serves for folders as well as files.
bool exists(const std::string &path) { return ::access(path.c_str(), F_OK) == 0; }

std::string folderOf(const std::string &path) { return path.substr(0, path.find_last_of('/')); }

// Replaces any file of that name left by an earlier run; the calling test removes it at its end.
std::string writeFile(const std::string &name, const std::string &content) {
  const std::string path = ::testing::TempDir() + name;
  std::FILE *f = std::fopen(path.c_str(), "wb");
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
  return path;
}

// The object has never had a name or a stream, so closing, opening and writing must each report
// failure.
TEST(ExifBaseFile, CloseOfAClosedFileFails) {
  ExifBaseFile file;
  EXPECT_EQ(file.ExifClose(1), 0);
  EXPECT_EQ(file.IsOpen(), 0);
  EXPECT_EQ(file.ExifOpen(NIF_OPEN_READ), 0);
  EXPECT_EQ(file.ExifWrite(reinterpret_cast<const unsigned char *>("x"), 1), 0);
}

TEST(ExifBaseFile, TemporaryFileIsDeletedByTheDestructorUnlessClosedToKeep) {
  std::string deleted;
  {
    ExifBaseFile temp;
    ASSERT_EQ(temp.ExifOpenAsTempFile(), 1);
    deleted = temp.getFileName();
    EXPECT_TRUE(exists(deleted));
    // The file is left open on purpose: the destructor has to both close and delete it.
    EXPECT_EQ(temp.ExifWrite(reinterpret_cast<const unsigned char *>("abc"), 3), 1);
  }
  EXPECT_FALSE(exists(deleted));

  std::string kept;
  {
    ExifBaseFile temp;
    ASSERT_EQ(temp.ExifOpenAsTempFile(), 1);
    kept = temp.getFileName();
    // Closing with 0 gives up the deletion, so the destructor that follows must leave the file
    // alone.
    EXPECT_EQ(temp.ExifClose(0), 1);
  }
  EXPECT_TRUE(exists(kept));
  // The kept file and its folder are now the test's to remove, the file first because rmdir takes
  // only an empty folder.
  std::remove(kept.c_str());
  ::rmdir(folderOf(kept).c_str());

  // Reopened by name, it is still deleted when finally closed.
  {
    ExifBaseFile temp;
    ASSERT_EQ(temp.ExifOpenAsTempFile(), 1);
    kept = temp.getFileName();
    EXPECT_EQ(temp.ExifClose(0), 1);
    EXPECT_EQ(temp.ExifOpen(NIF_OPEN_UPDATE), 1);
  }
  EXPECT_FALSE(exists(kept));
}

TEST(ExifBaseFile, TemporaryFileLivesInAPrivateFolderThatGoesWithIt) {
  std::string name;
  {
    ExifBaseFile temp;
    ASSERT_EQ(temp.ExifOpenAsTempFile(), 1);
    name = temp.getFileName();
    struct stat folder {};
    ASSERT_EQ(::stat(folderOf(name).c_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    // The mask drops the file type bits, leaving the permissions: full access for the owner and
    // none for others.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, ::getuid());
  }
  EXPECT_FALSE(exists(name));
  EXPECT_FALSE(exists(folderOf(name)));
}

// Both files are open at the same time, so the second name has to avoid one that is in use.
TEST(ExifBaseFile, TwoTemporaryFilesHaveDifferentNames) {
  ExifBaseFile a;
  ExifBaseFile b;
  ASSERT_EQ(a.ExifOpenAsTempFile(), 1);
  ASSERT_EQ(b.ExifOpenAsTempFile(), 1);
  EXPECT_NE(std::string(a.getFileName()), std::string(b.getFileName()));
}

TEST(ExifBaseFile, ShortReadFailsAndLeavesNoStaleBytes) {
  const std::string path = writeFile("exif_short.bin", "0123456789");
  ExifBaseFile file;
  ASSERT_EQ(file.ExifOpenByFileName(path.c_str(), NIF_OPEN_READ), 1);
  // The 0xEE filling makes untouched bytes visible. Of the 100 requested only 10 exist, so index 9
  // holds the last digit and 10 to 99 must have been set to zero.
  std::vector<unsigned char> buffer(100, 0xEE);
  EXPECT_EQ(file.ExifRead(buffer.data(), 100), 0);
  EXPECT_EQ(buffer[9], '9');
  EXPECT_EQ(buffer[10], 0);
  EXPECT_EQ(buffer[99], 0);
  EXPECT_NE(file.ExifEOF(), 0);
  EXPECT_EQ(file.ExifSeek(2, SEEK_SET), 0);
  EXPECT_EQ(file.ExifFpos(), 2);
  // From position 2 of 10 bytes, 8 are left; unlike ExifRead, this call does not count a short
  // read as failure.
  EXPECT_EQ(file.ExifReadSome(buffer.data(), 100), 8);
  EXPECT_EQ(file.ExifSeek(0, SEEK_SET), 0);
  EXPECT_EQ(file.ExifRead(buffer.data(), 10), 1);
  std::remove(path.c_str());
}

TEST(ExifBaseFile, OpenFailureKeepsTheName) {
  ExifBaseFile file;
  // The folder in this path is not created by the test, so the open has to fail; the name must
  // still be there for the caller to report.
  const std::string missing = ::testing::TempDir() + "exif_missing/none.jpg";
  EXPECT_EQ(file.ExifOpenByFileName(missing.c_str(), NIF_OPEN_READ), 0);
  EXPECT_EQ(file.getFp(), nullptr);
  EXPECT_EQ(file.IsOpen(), 0);
  EXPECT_EQ(std::string(file.getFileName()), missing);
}

// What is not a regular file is refused at its open, for reading and for
// update, the last error telling what it is: nothing is read from a folder,
// and a FIFO that nobody writes does not hold the open.
TEST(ExifBaseFile, NamesThatAreNotFilesAreRefusedAtOnce) {
  korvel::testing::TempDir dir;
  korvel::testing::SpecialFiles special(dir.path());
  const struct {
    std::filesystem::path path;
    std::uint32_t code;
  } cases[] = {
      {special.fifo, drosk_platform::kNotARegularFile},   {special.fifo_link, drosk_platform::kNotARegularFile},
      {special.socket, drosk_platform::kNotARegularFile}, {"/dev/null", drosk_platform::kNotARegularFile},
      {special.folder, EISDIR},
  };
  for (const auto &c : cases)
    for (const NIFOpenMode mode : {NIF_OPEN_READ, NIF_OPEN_UPDATE}) {
      ExifBaseFile file;
      // Cleared before each of the ten opens, so that a code left by the previous case cannot pass
      // for this one's.
      drosk_platform::setLastErrorCode(0);
      EXPECT_EQ(file.ExifOpenByFileName(c.path.c_str(), mode), 0) << c.path << " " << mode;
      EXPECT_EQ(drosk_platform::lastErrorCode(), c.code) << c.path << " " << mode;
      EXPECT_EQ(file.getFp(), nullptr);
      EXPECT_EQ(file.IsOpen(), 0);
      EXPECT_EQ(std::string(file.getFileName()), c.path.string());
    }
  EXPECT_FALSE(special.released());
}

TEST(ExifBaseFile, CopyOwnsItsNameAndNeverTheStream) {
  const std::string path = writeFile("exif_copy.bin", "abc");
  ExifBaseFile *original = new ExifBaseFile;
  ASSERT_EQ(original->ExifOpenByFileName(path.c_str(), NIF_OPEN_READ), 1);
  ExifBaseFile copy(*original);
  EXPECT_EQ(copy.getFp(), nullptr);
  // The pointers are compared, not the text: the copy needs its own buffer, because the original
  // is deleted next and the copy then opens by that name.
  EXPECT_NE(copy.getFileName(), original->getFileName());
  delete original;
  ASSERT_EQ(copy.ExifOpen(NIF_OPEN_READ), 1);
  unsigned char buffer[3];
  EXPECT_EQ(copy.ExifRead(buffer, 3), 1);
  ExifBaseFile assigned;
  assigned = copy;
  EXPECT_EQ(assigned.getFp(), nullptr);
  EXPECT_STREQ(assigned.getFileName(), path.c_str());

  // A copy of a temporary file does not delete it.
  std::string tempName;
  {
    ExifBaseFile temp;
    ASSERT_EQ(temp.ExifOpenAsTempFile(), 1);
    tempName = temp.getFileName();
    { ExifBaseFile tempCopy(temp); }
    EXPECT_TRUE(exists(tempName));
  }
  EXPECT_FALSE(exists(tempName));
  std::remove(path.c_str());
}

TEST(ExifBaseFile, CreateTruncatesAndWrites) {
  const std::string path = writeFile("exif_create.bin", "old content");
  {
    ExifBaseFile file;
    ASSERT_EQ(file.ExifCreateByFileName(path.c_str()), 1);
    // A file made this way leaves no name in the object, unlike one opened by name.
    EXPECT_EQ(file.getFileName(), nullptr);
    EXPECT_EQ(file.ExifWrite(reinterpret_cast<const unsigned char *>("new"), 3), 1);
  }
  std::FILE *f = std::fopen(path.c_str(), "rb");
  char buffer[16] = {};
  // Room for 16 bytes is offered so that any rest of the 11 old ones would show; exactly 3 means
  // the file was truncated. The zeroed buffer ends the text for the comparison below.
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 3u);
  std::fclose(f);
  EXPECT_STREQ(buffer, "new");
  std::remove(path.c_str());
}

}  // namespace
