// The names of an export's pictures, which the export and the look after a
// stopped export both take from here.
#include "export_names.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ExportNames, AFramesPictureIsNamedAfterItsRaw) {
  struct Case {
    const char *raw;
    std::size_t position;
    const char *stem;
  } cases[] = {{"IMG_0001.DNG", 0, "IMG_0001"}, {"scan.v2.nef", 4, "scan.v2"}, {".hidden", 0, ".hidden"},
               {"", 11, "frame_12"},           {"..", 99, "frame_100"},      {".", 0, "frame_01"}};
  for (const Case &c : cases) EXPECT_EQ(export_stem_of(c.raw, c.position), c.stem) << c.raw;
  EXPECT_EQ(export_folder_name("tiff"), "TIFF");
  EXPECT_EQ(export_extension("tiff"), "tif");
  EXPECT_EQ(export_folder_name("jpeg"), "JPEG");
  EXPECT_EQ(export_extension("jpeg"), "jpg");
  EXPECT_EQ(distinct_export_stems({"a", "a", "a-2", "b"}), (std::vector<std::string>{"a", "a-3", "a-2", "b"}));
}

}  // namespace
}  // namespace korvel
