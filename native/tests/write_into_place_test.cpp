// A picture put in place: the temporary names of ours, the sync before the
// rename and the folder's after it, every failure named for the picture or
// folder, and the clean-up of what a stopped export left, which spares every
// file of a user.
#include "write_into_place.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "buffered_file.h"
#include "failure_text.h"
#include "part_names.h"
#include "recorded_file_calls.h"
#include "remove_stale_parts.h"
#include "sync_folder.h"
#include "temp_dir.h"
#include "written_part.h"

namespace korvel::placing {
namespace {

namespace fs = std::filesystem;
using testing::failure_text;
using testing::RecordedFileCalls;
using testing::TempDir;

std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void write_text(int fd, const fs::path &name, const std::string &text) {
  BufferedFile file(fd, name, 4);
  file.write(reinterpret_cast<const std::uint8_t *>(text.data()), text.size());
  file.close();
}

TEST(PartNames, AreHiddenRandomAndOurs) {
  const std::string name = part_name("IMG_0001.tif");
  EXPECT_TRUE(name.starts_with(".IMG_0001.tif.")) << name;
  EXPECT_TRUE(name.ends_with(".korvel-part")) << name;
  EXPECT_TRUE(is_part_name(name)) << name;
  EXPECT_NE(part_name("IMG_0001.tif"), name);
  const std::string longest = part_name(std::string(255, 'x'));
  EXPECT_LE(longest.size(), 255u);
  EXPECT_TRUE(is_part_name(longest));

  struct Case {
    const char *name;
    bool ours;
  } cases[] = {
      {".IMG.tif.abcdefghij09.korvel-part", true},
      {".a.000000000000.korvel-part", true},
      {"IMG.part", false},                               // what exports once left, and a user may name a file
      {"IMG.tif.part", false},
      {".IMG.tif.korvel-part", false},                   // no random part
      {".IMG.tif.abcdefghij0.korvel-part", false},       // eleven characters
      {".IMG.tif.ABCDEFGHIJ09.korvel-part", false},      // capitals
      {".IMG.tif.abcdefghij-9.korvel-part", false},
      {"IMG.tif.abcdefghij09.korvel-part", false},       // not hidden
      {"..abcdefghij09.korvel-part", false},             // no name
      {".IMG.tif-abcdefghij09.korvel-part", false},
      {".IMG.tif.abcdefghij09.korvel-part.bak", false},
      {".IMG.tif.abcdefghij09.korvel-parts", false},
  };
  for (const Case &c : cases) EXPECT_EQ(is_part_name(c.name), c.ours) << c.name;
}

TEST(WriteIntoPlace, SyncsTheFileBeforeItIsRenamed) {
  TempDir dir;
  const fs::path final = dir.write("IMG.tif", "old");
  RecordedFileCalls calls;
  std::string temp;
  write_into_place(final, [&](int fd) {
    // The file being written is a new one of ours, beside the picture.
    ASSERT_EQ(names_in(dir.path()).size(), 2u);
    temp = names_in(dir.path())[0];
    EXPECT_TRUE(is_part_name(temp)) << temp;
    write_text(fd, final, "new picture");
  });
  // Made without a name, and named once it is held.
  EXPECT_EQ(calls.log(), (std::vector<std::string>{"openat .", "link " + temp, "fdatasync " + temp, "close " + temp,
                                                   "renameat " + temp + " IMG.tif"}));
  EXPECT_EQ(read_text(final), "new picture");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"IMG.tif"});
  sync_folder(dir.path());
  EXPECT_EQ(calls.log().back(), "fsync " + dir.path().filename().string());
}

// A part written apart from its putting in place stays under its temporary
// name, the old picture untouched, until it is put in place (here from
// another thread, as the export's do); one let go of unput is removed.
TEST(WrittenPart, StaysApartUntilPutInPlaceAndIsRemovedWhenLetGoOf) {
  TempDir dir;
  const fs::path final = dir.write("IMG.tif", "old");
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  {
    WrittenPart dropped = write_part(folder, final, [&](int fd) { write_text(fd, final, "dropped"); });
    EXPECT_EQ(names_in(dir.path()).size(), 2u);
  }
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"IMG.tif"});
  EXPECT_EQ(read_text(final), "old");

  WrittenPart part = write_part(folder, final, [&](int fd) { write_text(fd, final, "new picture"); });
  WrittenPart moved = std::move(part);
  EXPECT_EQ(read_text(final), "old");
  std::thread([&] { moved.put_in_place(); }).join();
  EXPECT_EQ(read_text(final), "new picture");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"IMG.tif"});
  ::close(folder);
}

// Whatever fails, the text names the picture and the system's reason, and
// only the temporary file of ours is removed.
TEST(WriteIntoPlace, EveryFailureNamesThePictureAndKeepsTheOldOne) {
  struct Case {
    const char *call;
    int error;
  } cases[] = {{"openat", EACCES}, {"fdatasync", EIO}, {"fdatasync", ENOSPC}, {"close", EDQUOT}, {"renameat", EXDEV}};
  for (const Case &c : cases) {
    TempDir dir;
    const fs::path final = dir.write("TIFF/frame_001.tif", "old");
    RecordedFileCalls calls(c.call, c.error);
    const std::string text =
        failure_text([&] { write_into_place(final, [&](int fd) { write_text(fd, final, "new"); }); });
    EXPECT_EQ(text, final.string() + ": " + std::strerror(c.error)) << c.call;
    EXPECT_EQ(read_text(final), "old") << c.call;
    EXPECT_EQ(names_in(dir / "TIFF"), std::vector<std::string>{"frame_001.tif"}) << c.call;
  }
}

TEST(SyncFolder, AFailedSyncNamesTheFolder) {
  TempDir dir;
  {
    RecordedFileCalls calls("fsync", EIO);
    EXPECT_EQ(failure_text([&] { sync_folder(dir / "TIFF"); }), (dir / "TIFF").string() + ": " + std::strerror(ENOENT));
    fs::create_directory(dir / "TIFF");
    EXPECT_EQ(failure_text([&] { sync_folder(dir / "TIFF"); }), (dir / "TIFF").string() + ": " + std::strerror(EIO));
  }
  // A file system that cannot sync folders at all passes.
  RecordedFileCalls calls("fsync", EINVAL);
  EXPECT_EQ(failure_text([&] { sync_folder(dir / "TIFF"); }), "(no failure)");
}

// A real write that the system refuses part-way: the writer's text names the
// picture, never the temporary file.
TEST(WriteIntoPlace, AWriteThatFailsPartWayNamesThePicture) {
  TempDir dir;
  const fs::path final = dir.write("JPEG/frame_001.jpg", "old");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  void (*old_handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string text = failure_text(
      [&] { write_into_place(final, [&](int fd) { write_text(fd, final, std::string(5000, 'x')); }); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(text, final.string() + ": " + std::strerror(EFBIG));
  EXPECT_EQ(read_text(final), "old");
  EXPECT_EQ(names_in(dir / "JPEG"), std::vector<std::string>{"frame_001.jpg"});
}

// A file that happens to hold the name drawn, even one shaped as ours, is
// neither opened, written nor removed: another name is drawn. So it is when
// the part is named after it is made, and when (on a file system without
// unnamed files) it is made under its name.
TEST(WriteIntoPlace, ANameAlreadyTakenIsNeverWrittenOrRemoved) {
  for (const bool unnamed_files : {true, false}) {
    TempDir dir;
    const fs::path final = dir / "IMG.tif";
    std::string taken;
    auto take = [&](const char *name) {
      if (!taken.empty()) return;
      taken = name;
      std::ofstream(dir / taken) << "someone's";
    };
    FileCalls calls = system_file_calls();
    calls.openat = [&](int folder, const char *name, int flags, mode_t mode) {
      if ((flags & O_TMPFILE) == O_TMPFILE && !unnamed_files) {
        errno = EOPNOTSUPP;
        return -1;
      }
      if ((flags & O_CREAT) != 0) take(name);
      return system_file_calls().openat(folder, name, flags, mode);
    };
    calls.link = [&](int fd, int folder, const char *name) {
      take(name);
      return system_file_calls().link(fd, folder, name);
    };
    set_file_calls(calls);
    write_into_place(final, [&](int fd) { write_text(fd, final, "new"); });
    set_file_calls(std::nullopt);
    ASSERT_FALSE(taken.empty()) << unnamed_files;
    EXPECT_EQ(read_text(final), "new") << unnamed_files;
    EXPECT_EQ(read_text(dir / taken), "someone's") << unnamed_files;
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{taken, "IMG.tif"})) << unnamed_files;
  }
}

// Another export's write of the same picture, which first clears that
// picture's stale parts, made at a step of this one's: right after its file
// is made, right after it is named, or while it is written. Neither takes
// the other's part, and both writes end in place.
TEST(WriteIntoPlace, AnotherWriteAtAnyStepNeverTakesThisWritesPart) {
  for (const std::string step : {"openat", "link", "write"}) {
    TempDir dir;
    const fs::path final = dir / "IMG.tif";
    bool other = false;
    std::string others = "(not made)";
    auto write_once = [&](const std::string &now) {
      if (other || now != step) return;
      other = true;
      others = failure_text([&] {
        remove_stale_parts(dir.path(), {"IMG.tif"});
        write_into_place(final, [&](int fd) { write_text(fd, final, "the other export's"); });
      });
    };
    FileCalls calls = system_file_calls();
    calls.openat = [&](int folder, const char *name, int flags, mode_t mode) {
      const int fd = system_file_calls().openat(folder, name, flags, mode);
      write_once("openat");
      return fd;
    };
    calls.link = [&](int fd, int folder, const char *name) {
      const int linked = system_file_calls().link(fd, folder, name);
      write_once("link");
      return linked;
    };
    set_file_calls(calls);
    const std::string mine = failure_text([&] {
      write_into_place(final, [&](int fd) {
        write_once("write");
        write_text(fd, final, "this export's");
      });
    });
    set_file_calls(std::nullopt);
    EXPECT_EQ(others, "(no failure)") << step;
    EXPECT_EQ(mine, "(no failure)") << step;
    EXPECT_EQ(read_text(final), "this export's") << step;
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"IMG.tif"}) << step;
  }
}

// A link or a FIFO under the name the old exports wrote to is the user's:
// it stays as it is, and what the link points to is not written.
TEST(WriteIntoPlace, FilesUnderTheOldTemporaryNameAreLeftAlone) {
  TempDir dir;
  const fs::path victim = dir.write("victim.txt", "keep");
  fs::create_symlink(victim, dir / "IMG.part");
  ASSERT_EQ(::mkfifo((dir / "IMG.tif.part").c_str(), 0600), 0);
  dir.write("IMG.korvel-part", "mine");
  const fs::path final = dir / "IMG.tif";
  write_into_place(final, [&](int fd) { write_text(fd, final, "new"); });
  EXPECT_EQ(read_text(final), "new");
  EXPECT_EQ(read_text(victim), "keep");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "IMG.part")));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "IMG.tif.part")));
  EXPECT_EQ(read_text(dir / "IMG.korvel-part"), "mine");
}

TEST(RemoveStaleParts, RemovesOnlyOurFilesThatNoWriterHolds) {
  TempDir dir;
  const std::string stale = part_name("a.tif"), held = part_name("b.tif");
  dir.write(stale, "left by a stopped export");
  dir.write(held, "being written");
  const int writer = ::open((dir / held).c_str(), O_RDONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

  // A user's files, some of them looking much like ours, and a stale part of
  // a picture this export does not write, which another export may still
  // be about to finish.
  const fs::path target = dir.write("target.txt", "the user's");
  const std::string linked = part_name("c.tif"), folder = part_name("d.tif"), fifo = part_name("e.tif"),
                    another = part_name("z.tif");
  fs::create_symlink(target, dir / linked);
  fs::create_directory(dir / folder);
  ASSERT_EQ(::mkfifo((dir / fifo).c_str(), 0600), 0);
  dir.write(another, "another export's");
  const std::vector<std::string> users = {"a.part", "a.tif", ".a.tif.korvel-part", ".a.tif.ABCDEFGHIJKL.korvel-part",
                                          "a.tif.abcdefghijkl.korvel-part"};
  for (const std::string &name : users) dir.write(name, "the user's");

  remove_stale_parts(dir.path(), {"a.tif", "b.tif", "c.tif", "d.tif", "e.tif"});
  ::close(writer);

  std::vector<std::string> expected = users;
  expected.insert(expected.end(), {held, "target.txt", linked, folder, fifo, another});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
  for (const std::string &name : users) EXPECT_EQ(read_text(dir / name), "the user's") << name;
  EXPECT_EQ(read_text(target), "the user's");
  EXPECT_EQ(read_text(dir / held), "being written");

  remove_stale_parts(dir / "missing", {"a.tif"});  // nothing to do, and nothing fails
}

// An export folder's TIFF that is a link leads somewhere that is not the
// export's own: what lies there is not cleaned, while the folder itself is.
TEST(RemoveStaleParts, AFolderReachedThroughALinkIsNotCleaned) {
  TempDir dir;
  const std::string stale = part_name("a.tif");
  dir.write("elsewhere/" + stale, "someone's");
  dir.write("out/JPEG/" + stale, "left by a stopped export");
  fs::create_directory_symlink(dir / "elsewhere", dir / "out/TIFF");
  remove_stale_parts(dir / "out/TIFF", {"a.tif"});
  remove_stale_parts(dir / "out/JPEG", {"a.tif"});
  EXPECT_EQ(names_in(dir / "elsewhere"), std::vector<std::string>{stale});
  EXPECT_EQ(names_in(dir / "out/JPEG"), std::vector<std::string>{});
}

}  // namespace
}  // namespace korvel::placing
