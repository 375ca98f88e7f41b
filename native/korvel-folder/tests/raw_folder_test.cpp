#include "raw_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(RawFolder, RecognisesRawExtensions) {
  struct Case {
    const char *name;
    bool raw;
    bool unread = false;  // a raw of a kind the decoder has no reader for
  } cases[] = {
      {"IMG_0001.CR2", true}, {"img_0002.cr2", true}, {"a.DnG", true},    {"x.3fr", true},
      {"b.tar.nef", true},    {"notes.txt", false},   {"dng", false},     {".dng", false},
      {"..", false},          {"a.", false},          {"a.dngx", false},  {"a.mos", true},
      {"shot.jpg", false},    {"z.IIQ", true},        {"frame.cr3", true}, {"p.rw2", true},
      // Other makes' and backs' raws the decoder reads.
      {"k.dcr", true},        {"i.FFF", true},        {"m.mrw", true},     {"l.rwl", true},
      {"p.raw", true},        {"c.cap", true},        {"k.dcs", true},     {"k.k25", true},
      {"p.ptx", true},        {"o.ori", true},        {"c.bay", true},
      // Sigma's and ARRI's, which this decoder is built without readers of.
      {"s.x3f", false, true}, {"S.X3F", false, true}, {"a.ari", false, true},
      {"side.xmp", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(has_raw_extension(c.name), c.raw) << c.name;
    EXPECT_EQ(has_unread_raw_extension(c.name), c.unread) << c.name;
  }
}

std::vector<std::string> names(const std::vector<fs::path> &paths) {
  std::vector<std::string> out;
  for (const auto &p : paths) out.push_back(p.filename().string());
  return out;
}

TEST(RawFolder, ListsRegularRawFilesOnly) {
  TempDir dir;
  dir.write("IMG_0001.CR2");
  dir.write("img_0002.cr2");
  dir.write(".hidden.dng");
  dir.write("notes.txt");
  dir.write("dng");
  fs::create_directory(dir / "x.dng");
  fs::create_symlink(dir / "IMG_0001.CR2", dir / "link.nef");
  fs::create_symlink(dir / "missing", dir / "dangling.nef");
  EXPECT_EQ(names(raw_folder_list(dir.path())),
            (std::vector<std::string>{"IMG_0001.CR2", "img_0002.cr2", "link.nef"}));
  // The files left out for their names are told; hidden ones, folders and
  // links to nothing are not.
  std::vector<fs::path> left_out;
  raw_folder_list(dir.path(), &left_out);
  EXPECT_EQ(names(left_out), (std::vector<std::string>{"dng", "notes.txt"}));
}

// A file named ".raw" is listed only when the decoder knows its camera by
// its header (a Logitech Pixtura's, here); other files so named are left
// out and told: a text and a file of other bytes of exactly the size of a
// raw of the decoder's table of headerless raws (640 x 480 photosites of
// 8 bits), which it would take for that raw, a disk image, an empty file.
TEST(RawFolder, ARawOfTheOlderNameIsListedOnlyForACamerasHeader) {
  TempDir dir;
  constexpr std::size_t kHeaderlessSize = 640 * 480;
  std::string pixtura("PXN\0", 4);
  pixtura.resize(kHeaderlessSize, '\x40');
  dir.write("pixtura.RAW", pixtura);
  std::string notes;
  while (notes.size() < kHeaderlessSize) notes += "Roll 12, frames 1 to 36: pushed a stop. ";
  notes.resize(kHeaderlessSize);
  dir.write("notes.raw", notes);
  std::string image("\x89PNG\r\n\x1a\n", 8);
  image.resize(kHeaderlessSize, '\x7f');
  dir.write("image.raw", image);
  std::string disk(2 << 20, '\0');
  for (std::size_t i = 0; i < disk.size(); ++i) disk[i] = static_cast<char>(i * 2654435761u >> 24);
  dir.write("disk.raw", disk);
  dir.write("empty.raw", "");
  dir.write("a.dng");
  std::vector<fs::path> left_out;
  EXPECT_EQ(names(raw_folder_list(dir.path(), &left_out)), (std::vector<std::string>{"a.dng", "pixtura.RAW"}));
  EXPECT_EQ(names(left_out), (std::vector<std::string>{"disk.raw", "empty.raw", "image.raw", "notes.raw"}));
}

TEST(RawFolder, SortsByLowerCaseNameKeepingTies) {
  TempDir dir;
  dir.write("b.NEF");
  dir.write("A.nef");
  dir.write("a.nef");
  dir.write("\xC3\x84rger.dng");  // Ä sorts by its lower case ä, after the ASCII names
  dir.write("Z.dng");
  auto listed = names(raw_folder_list(dir.path()));
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[2], "b.NEF");
  EXPECT_EQ(listed[3], "Z.dng");
  EXPECT_EQ(listed[4], "\xC3\x84rger.dng");
  // A.nef and a.nef have one key: either order the listing gave is kept.
  std::vector<std::string> first_two(listed.begin(), listed.begin() + 2);
  std::sort(first_two.begin(), first_two.end());
  EXPECT_EQ(first_two, (std::vector<std::string>{"A.nef", "a.nef"}));
}

TEST(RawFolder, AMissingFolderListsNothing) {
  EXPECT_TRUE(raw_folder_list("/no/such/folder").empty());
}

TEST(RawFolder, CacheNames) {
  EXPECT_EQ(scan_cache_name(0, "npy"), "scan_000.npy");
  EXPECT_EQ(scan_cache_name(10, "jpg"), "scan_010.jpg");
  EXPECT_EQ(scan_cache_name(42, "jpg"), "scan_042.jpg");
  EXPECT_EQ(scan_cache_name(1000, "npy"), "scan_1000.npy");
}

}  // namespace
}  // namespace korvel
