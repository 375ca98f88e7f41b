// Names from stored data resolved inside their folder: what is refused,
// what a plain name becomes, and links out of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "droskPathInside.h"
#include "temp_dir.h"

namespace drosk_path_inside_test {

// The names follow Windows rules even on another host: both slashes separate, a colon marks a
// drive or a stream, and a device name is refused in either case, with an extension, with trailing
// dots or spaces, or as a middle component. The empty name, "." and "./" are refused because they
// name the folder itself.
TEST(droskPathInside, HostileNamesAreRefused) {
  const char *hostile[] = {"",
                           "..",
                           "..\\x",
                           "a/../../x",
                           "a\\..\\b",
                           "/etc/passwd",
                           "\\x",
                           "\\\\server\\share\\x",
                           "\\\\?\\C:\\x",
                           "//server/share",
                           "C:\\x",
                           "C:x",
                           "a\\b:stream",
                           "NUL",
                           "nul.txt",
                           "Con. ",
                           "a\\aux\\b",
                           "COM1",
                           "lpt9.log",
                           "CONIN$",
                           "a\tb",
                           ".",
                           "./"};
  for (const char *name : hostile) {
    // An empty folder must not loosen the check, so each name is tried against both.
    EXPECT_FALSE(droskPathInside("base", name)) << "'" << name << "'";
    EXPECT_FALSE(droskPathInside("", name)) << "'" << name << "'";
  }
}

// Either slash in the name splits it, and the parts are joined with backslashes. Empty and "."
// parts drop out, so "./a//b/" becomes a\b. An empty folder adds no leading separator, and a
// folder that ends in one does not get a second.
TEST(droskPathInside, PlainNamesJoinTheFolder) {
  struct Case {
    const char *folder, *name, *path;
  };
  // The last three names only resemble refused ones: "console" and "com10" are not device names,
  // and ".." counts only as a whole component.
  const Case cases[] = {
      {"base", "a.txt", "base\\a.txt"},
      {"base\\", "a/b\\c.txt", "base\\a\\b\\c.txt"},
      {"base", "./a//b/", "base\\a\\b"},
      {"", "debug\\out", "debug\\out"},
      {"base", "console.txt", "base\\console.txt"},
      {"base", "com10", "base\\com10"},
      {"base", "a..b", "base\\a..b"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(droskPathInside(c.folder, c.name), std::optional<std::string>(c.path)) << c.name;
}

TEST(droskPathInside, ALinkOutOfTheFolderIsRefusedAndOneInsideIsFollowed) {
  namespace fs = std::filesystem;
  korvel::testing::TempDir dir;
  dir.write("outside.txt", "x");
  dir.write("base/sub/inside.txt", "x");
  // "out" leads to the parent of base, so a name through it has no ".." and still leaves the
  // folder; only resolving the link on disk shows that.
  fs::create_directory_symlink(dir.path(), dir / "base" / "out");
  fs::create_symlink(dir / "outside.txt", dir / "base" / "file");
  fs::create_directory_symlink(dir / "base" / "sub", dir / "base" / "in");
  const std::string base = (dir / "base").string();
  EXPECT_FALSE(droskPathInside(base, "out/outside.txt"));
  // Nothing exists below the link here, yet the part that does exist already leads outside, so a
  // missing target must not make the name pass.
  EXPECT_FALSE(droskPathInside(base, "out/not/yet/there.txt"));
  EXPECT_FALSE(droskPathInside(base, "file"));
  EXPECT_TRUE(droskPathInside(base, "in/inside.txt"));
  // A path that is still to be created is accepted as long as its existing part stays inside.
  EXPECT_TRUE(droskPathInside(base, "sub/new/file.txt"));
}

// Here the caller passes a whole path instead of a name. The result keeps the folder's own text
// and joins the rest with backslashes, which is why the first expected value mixes both slashes.
TEST(droskPathWithin, AWholePathMustStartWithTheFolder) {
  EXPECT_EQ(droskPathWithin("/data/area", "/data/area/redeye/p.txt"),
            std::optional<std::string>("/data/area\\redeye\\p.txt"));
  EXPECT_EQ(droskPathWithin("C:\\install\\", "C:\\install\\p.txt"), std::optional<std::string>("C:\\install\\p.txt"));
  // "/data/areas" begins with the same characters but is another folder, so the match must end at
  // a separator. The folder itself is refused too, with or without a trailing slash.
  for (const char *path :
       {"/data/areas/p.txt", "/data/area", "/data/area/", "/data/area/../x", "/elsewhere/p.txt", "relative/p.txt"})
    EXPECT_FALSE(droskPathWithin("/data/area", path)) << path;
  // Unlike droskPathInside, an empty folder is refused here: there is nothing for the path to
  // start with.
  EXPECT_FALSE(droskPathWithin("", "/data/area/p.txt"));
}

}  // namespace drosk_path_inside_test
