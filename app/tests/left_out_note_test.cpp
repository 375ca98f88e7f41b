// The open's note of the files left out of the roll for their names: a
// raw's previews and sidecars go untold, any other file is named.
#include <gtest/gtest.h>

#include "roll/left_out_note.h"

using namespace korvel;

namespace {

TEST(LeftOutNote, NamesTheFilesThatAreNoRawsCompanion) {
  const QStringList raws{"IMG_1.CR2", "IMG_2.CR2", "scan.dng"};
  struct Case {
    QStringList leftOut;
    std::optional<QString> told;
    QStringList unread = {};
  } cases[] = {
      {{}, std::nullopt},
      // Previews and sidecars of a raw, by its stem or its whole name, in
      // letters of either case.
      {{"IMG_1.JPG", "IMG_1.xmp", "IMG_2.CR2.xmp", "img_2.heif", "SCAN.TIF"}, std::nullopt},
      {{"notes.txt"}, "1 file was left out of the roll, not being a raw: notes.txt"},
      // A file of a name the roll does not take, beside the companions.
      {{"IMG_1.JPG", "IMG_3.tif", "notes.txt"},
       "2 files were left out of the roll, not being raws: IMG_3.tif and notes.txt"},
      // Raws the decoder cannot read are told as such, not as other files.
      {{}, "1 raw was left out of the roll, of a kind this program cannot read: IMG_3.X3F", {"IMG_3.X3F"}},
      {{"IMG_1.JPG", "notes.txt"},
       "2 raws were left out of the roll, of a kind this program cannot read: a.x3f and b.X3F; 1 file was left out "
       "of the roll, not being a raw: notes.txt",
       {"a.x3f", "b.X3F"}},
      // A stem that only begins as a raw's is no companion; nor is a name
      // with no "." a raw's stem unless it is one.
      {{"IMG_1-edit.jpg", "IMG", "IMG_1"},
       "2 files were left out of the roll, not being raws: IMG_1-edit.jpg and IMG"},
      {{"a", "b", "c", "d", "e", "f"},
       "6 files were left out of the roll, not being raws: a, b, c, d, e and f"},
      {{"a", "b", "c", "d", "e", "f", "g"},
       "7 files were left out of the roll, not being raws: a, b, c, d, e and 2 more"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(leftOutNote({c.leftOut, c.unread}, raws), c.told) << c.leftOut.join(' ').toStdString();
  // Without raws, every file is told.
  EXPECT_EQ(leftOutNote({{"IMG_1.JPG"}, {}}, {}),
            "1 file was left out of the roll, not being a raw: IMG_1.JPG");
}

}  // namespace
