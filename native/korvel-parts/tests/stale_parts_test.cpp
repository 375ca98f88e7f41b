// The clean-up of stopped writes' parts: only this write's own stale parts
// go.
#include "stale_parts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "part_names.h"
#include "part_test_folder.h"

namespace korvel {
namespace {

using testing::PartTestFolder;

// Holds the lock of a file as a running write holds its part's.
class Holder {
 public:
  explicit Holder(const std::filesystem::path &path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
  }
  ~Holder() { ::close(fd_); }

 private:
  int fd_;
};

TEST(StaleParts, OnlyThisWritesOwnStalePartsGo) {
  PartTestFolder dir;
  const std::string own = part_name("a.tif"), second = part_name("b.tif"), held = part_name("a.tif"),
                    another = part_name("z.tif"), linked = part_name("a.tif"), fifo = part_name("a.tif"),
                    folder = part_name("a.tif"), longest = part_name(std::string(240, 'x'));
  dir.write(own, "left by a stopped write");
  dir.write(second, "left by a stopped write");
  dir.write(longest, "left by a stopped write");
  dir.write(held, "being written");
  const Holder holder(dir / held);
  dir.write(another, "another write's, which may still be at work");
  const std::filesystem::path target = dir.write("target.txt", "the user's");
  std::filesystem::create_symlink(target, dir / linked);
  ASSERT_EQ(::mkfifo((dir / fifo).c_str(), 0600), 0);
  std::filesystem::create_directory(dir / folder);
  // The user's files named much like ours.
  const std::vector<std::string> users = {"a.tif", ".a.tif.korvel-part", ".a.tif.ABCDEFGHIJKL.korvel-part",
                                          "a.tif.abcdefghijkl.korvel-part", ".a.tif.abcdefghijkl.korvel-part.bak",
                                          ".xa.tif.abcdefghijkl.korvel-part"};
  for (const std::string &name : users) dir.write(name, "the user's");

  remove_stale_parts(dir.fd(), {"a.tif", "b.tif", std::string(240, 'x')});

  std::vector<std::string> expected = users;
  expected.insert(expected.end(), {held, another, "target.txt", linked, fifo, folder});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
  for (const std::string &name : users) EXPECT_EQ(dir.read(name), "the user's") << name;
  EXPECT_EQ(dir.read("target.txt"), "the user's");
  EXPECT_EQ(dir.read(held), "being written");
}

// After an export known to have stopped, every stale part in its folders
// goes, whatever picture it was for; what a running write holds, what is not
// a regular file of ours reached without a link, and the user's files stay.
TEST(StaleParts, AStoppedExportsPartsGoWhateverTheirPicture) {
  PartTestFolder dir;
  const std::string own = part_name("a.tif"), other = part_name("z.tif"), held = part_name("b.tif"),
                    linked = part_name("c.tif"), fifo = part_name("d.tif"), folder = part_name("e.tif");
  dir.write(own, "left by the stopped export");
  dir.write(other, "left by an export before it");
  dir.write(held, "being written");
  const Holder holder(dir / held);
  const std::filesystem::path target = dir.write("target.txt", "the user's");
  std::filesystem::create_symlink(target, dir / linked);
  ASSERT_EQ(::mkfifo((dir / fifo).c_str(), 0600), 0);
  std::filesystem::create_directory(dir / folder);
  const std::vector<std::string> users = {"a.tif", ".a.tif.korvel-part", "a.tif.abcdefghijkl.korvel-part"};
  for (const std::string &name : users) dir.write(name, "the user's");

  remove_stopped_parts(dir.fd());

  std::vector<std::string> expected = users;
  expected.insert(expected.end(), {held, "target.txt", linked, fifo, folder});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
  EXPECT_EQ(dir.read(held), "being written");
}

// A write whose hard link put its part in place and that stopped before it
// let the part's name go leaves a second name of the file: that name goes,
// held or not, and the file keeps its own; a held part that is another
// file, and a second name of a file it was not a part of, stay.
TEST(StaleParts, ASecondNameOfTheFileGoesEvenWhenHeld) {
  PartTestFolder dir;
  const std::string second = part_name("roll.json"), held = part_name("roll.json"), other = part_name("a.tif");
  dir.write("roll.json", "the session");
  ASSERT_EQ(::link((dir / "roll.json").c_str(), (dir / second).c_str()), 0);
  const Holder stopped(dir / second);  // as on a file system without locks: no lock decides
  dir.write(held, "being written");
  const Holder holder(dir / held);
  // A part of a.tif that is the held roll.json, not a.tif.
  dir.write("a.tif", "the picture");
  ASSERT_EQ(::link((dir / "roll.json").c_str(), (dir / other).c_str()), 0);

  remove_stale_parts(dir.fd(), {"roll.json", "a.tif"});

  std::vector<std::string> expected = {"a.tif", "roll.json", held, other};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
  EXPECT_EQ(dir.read("roll.json"), "the session");
  EXPECT_EQ(dir.read(held), "being written");
}

TEST(StaleParts, AnotherUsersPartStays) {
  PartTestFolder dir;
  const std::string theirs = part_name("a.tif");
  dir.write(theirs, "another user's");
  if (::chown((dir / theirs).c_str(), 4242, 4242) != 0)
    GTEST_SKIP() << "a file of another user could not be made (no right to chown)";
  remove_stale_parts(dir.fd(), {"a.tif"});
  EXPECT_EQ(dir.names(), std::vector<std::string>{theirs});
}

TEST(StaleParts, NamesAreKnownPerFile) {
  struct Case {
    std::string name;
    std::string final_name;
    bool ours;
  } cases[] = {
      {".a.tif.abcdefghij09.korvel-part", "a.tif", true},
      {".a.tif.abcdefghij09.korvel-part", "b.tif", false},
      {".a.tif.abcdefghij09.korvel-part", "a.ti", false},
      {".a.tif.abcdefghij09.korvel-part", "a.tif.abcdefghij09", false},
      {".roll.json.0123456789ab.korvel-part", "roll.json", true},
      {".other.json.0123456789ab.korvel-part", "roll.json", false},
      {".roll.json.0123456789AB.korvel-part", "roll.json", false},
      {part_name(std::string(240, 'x')), std::string(240, 'x'), true},
      {part_name("IMG_0001.jpg"), "IMG_0001.jpg", true},
  };
  for (const Case &c : cases) EXPECT_EQ(is_part_of(c.name, c.final_name), c.ours) << c.name << " " << c.final_name;
}

}  // namespace
}  // namespace korvel
