// The pcode and SFS table files that a scene-balance parameter file names.
#include "sba_files.h"

#include <gtest/gtest.h>

#include "failure_text.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::failure_text;
using testing::TempDir;

TEST(SbaPcodeRead, TheNamedFileWholeWithItsNameAsWritten) {
  TempDir sba;
  const std::string bytes("\xfb\x00\x01\x00\r\n\x00\xff", 8);
  sba.write("Pcode/CN-Test.pcd", bytes);
  EXPECT_EQ(oem_sba_pcode_read(sba.path(), oem_dpi_parse("PCODE = CN-Test.pcd extra\n")), bytes);
  EXPECT_EQ(failure_text([&] { oem_sba_pcode_read(sba.path(), oem_dpi_parse("pcode =\n")); }),
            "pcode missing from the .dpi");
  EXPECT_EQ(failure_text([&] { oem_sba_pcode_read(sba.path(), oem_dpi_parse("pcode = cn-test.pcd\n")); }),
            (sba / "Pcode/cn-test.pcd").string() + ": No such file or directory");
}

TEST(SbaSfsRead, FourIntegersALineAtMost) {
  struct Case {
    std::string text;
    std::vector<std::int16_t> numbers;
  } cases[] = {
      {"", {}},
      {"1 2 3 4 5\n6\r\n\n  -7\t8", {1, 2, 3, 4, 6, -7, 8}},
      {"70000 -32769 +12\n", {4464, 32767, 12}},
      // No-break space and em space (UTF-8) separate words too.
      {"1\xc2\xa0" "2\xe2\x80\x83" "3\n", {1, 2, 3}},
      // Words after the fourth are not read, even when they are no numbers.
      {"1 2 3 4 x.5\n", {1, 2, 3, 4}},
  };
  TempDir sba;
  const DpiValues values = oem_dpi_parse("sfstable = Sfs-1.txt\n");
  for (const Case &c : cases) {
    sba.write("Sfs/Sfs-1.txt", c.text);
    EXPECT_EQ(oem_sba_sfs_read(sba.path(), values), c.numbers) << c.text;
  }
}

TEST(SbaSfsRead, BadFilesGiveTheirMessages) {
  TempDir sba;
  const DpiValues values = oem_dpi_parse("sfstable = t.txt\n");
  const std::string path = (sba / "Sfs/t.txt").string();
  EXPECT_EQ(failure_text([&] { oem_sba_sfs_read(sba.path(), oem_dpi_parse("x = 1\n")); }),
            "sfstable missing from the .dpi");
  EXPECT_EQ(failure_text([&] { oem_sba_sfs_read(sba.path(), values); }), path + ": No such file or directory");
  struct Case {
    std::string text, message;
  } cases[] = {
      {"1 2.5\n", "not an integer: 2.5"},
      {"1 2\n3 \xe9\n", path + ": Invalid or incomplete multibyte or wide character"},
      {"1 \xed\xa0\x80\n", path + ": Invalid or incomplete multibyte or wide character"},
  };
  for (const Case &c : cases) {
    sba.write("Sfs/t.txt", c.text);
    EXPECT_EQ(failure_text([&] { oem_sba_sfs_read(sba.path(), values); }), c.message) << c.text;
  }
}

}  // namespace
}  // namespace korvel
