// Raw prints: a raw keeps its print when a metadata tool rewrites it in
// place, by the picture data its directories name or, for a raw that is no
// TIFF, by the pieces before its end; another film's raw of the same name
// has another print; and a print of the kind earlier versions took is
// still matched.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "roll/raw_print.h"
#include "test_env.h"
#include "tiff_raw.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

// A big-endian TIFF whose first directory holds a small preview strip and
// names a sub-directory holding the raw picture in two strips, as a DNG
// lays them out.
QByteArray tiffWithSubDirectory(const QByteArray &preview, const QByteArray &first, const QByteArray &second) {
  QByteArray file("MM\0*", 4);
  auto put16 = [&file](quint16 v) { file.append(char(v >> 8)).append(char(v & 0xff)); };
  auto put32 = [&](quint32 v) {
    put16(quint16(v >> 16));
    put16(quint16(v & 0xffff));
  };
  auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
    put16(tag);
    put16(type);
    put32(count);
    put32(value);
  };
  const quint32 top = 8, topSize = 2 + 3 * 12 + 4;
  const quint32 previewAt = top + topSize, sub = previewAt + quint32(preview.size()), subSize = 2 + 2 * 12 + 4;
  const quint32 lists = sub + subSize, firstAt = lists + 16, secondAt = firstAt + quint32(first.size());
  put32(top);
  put16(3);
  entry(273, 4, 1, previewAt);
  entry(279, 4, 1, quint32(preview.size()));
  entry(330, 4, 1, sub);
  put32(0);
  file += preview;
  put16(2);
  entry(273, 4, 2, lists);
  entry(279, 4, 2, lists + 8);
  put32(0);
  put32(firstAt);
  put32(secondAt);
  put32(quint32(first.size()));
  put32(quint32(second.size()));
  return file + first + second;
}

class RawPrints : public ::testing::Test {
 protected:
  RawPrint printOf(const QByteArray &bytes) {
    QString path = dir.path() + QStringLiteral("/raw%1.dng").arg(++files);
    writeFile(path, bytes);
    return RawPrint::of(path);
  }
  QTemporaryDir dir;
  int files = 0;
};

// Each case: a raw as written, and as changed since; whether it is the
// same raw by its print, and whether its whole file still is.
TEST_F(RawPrints, ARawKeepsItsPrintThroughAMetadataRewriteAndAnotherFilmsDoesNot) {
  const QByteArray film = pictureData('a'), other = pictureData('b');
  QByteArray changedMiddle = film;
  changedMiddle[film.size() / 2] = 'z';
  QByteArray noTiff = "FUJIFILMCCD-RAW 0201" + QByteArray(300, 'h') + film;
  struct Case {
    const char *what;
    QByteArray before, after;
    bool same;
  } cases[] = {
      {"keywords written into a TIFF raw", tiffRaw(film), tiffRaw(film, "holiday, beach"), true},
      {"other keywords written over them", tiffRaw(film, "holiday"), tiffRaw(film, "family and friends"), true},
      {"another film's TIFF raw", tiffRaw(film), tiffRaw(other), false},
      {"a TIFF raw whose picture changed in its middle", tiffRaw(film), tiffRaw(changedMiddle), false},
      {"a longer header of a raw that is no TIFF", noTiff, "FUJIFILMCCD-RAW 0201" + QByteArray(9000, 'k') + film,
       true},
      {"another film's raw that is no TIFF", noTiff, "FUJIFILMCCD-RAW 0201" + QByteArray(300, 'h') + other, false},
      {"a short file that is no TIFF", QByteArray(500, 'p'), QByteArray(500, 'q'), false},
      {"the preview of a DNG rewritten", tiffWithSubDirectory(QByteArray(64, 'v'), film, other),
       tiffWithSubDirectory(QByteArray(64, 'w'), film, other), true},
      {"the raw of a DNG in its sub-directory changed", tiffWithSubDirectory(QByteArray(64, 'v'), film, other),
       tiffWithSubDirectory(QByteArray(64, 'v'), film, changedMiddle), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RawPrint before = printOf(c.before), after = printOf(c.after);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after.matches(before.picture), c.same) << before.picture.toStdString();
    EXPECT_EQ(before.matches(after.picture), c.same);
    // The whole file changed in every case.
    EXPECT_FALSE(after.matches(before.whole));
  }
}

// The picture data of a TIFF raw are those of its largest image, named by
// their length in the print; a raw that is no TIFF is printed by its tail.
TEST_F(RawPrints, APrintNamesWhatItWasTakenFrom) {
  const QByteArray film = pictureData('a', 40000);
  EXPECT_TRUE(printOf(tiffRaw(film)).picture.startsWith("picture-40000-"));
  EXPECT_TRUE(printOf(tiffWithSubDirectory(QByteArray(64, 'v'), film, film.left(1000))).picture.startsWith(
      "picture-41000-"));
  EXPECT_TRUE(printOf("FUJIFILMCCD-RAW" + film).picture.startsWith("tail-"));
  // A TIFF header over a directory that lies past the end: printed as a
  // file that is no TIFF.
  QByteArray cut = tiffRaw(film).left(12);
  EXPECT_TRUE(printOf(cut).picture.startsWith("tail-"));
}

// Earlier versions printed the whole file (its size, and pieces at its
// start, middle and end): their prints still match the raw they took, and
// only that raw.
TEST_F(RawPrints, APrintOfTheKindEarlierVersionsTookIsMatchedByTheWholeFile) {
  const QByteArray raw = tiffRaw(pictureData('a'));
  RawPrint print = printOf(raw);
  EXPECT_TRUE(print.whole.startsWith(QString::number(raw.size()) + '-')) << print.whole.toStdString();
  EXPECT_TRUE(print.matches(print.whole));
  EXPECT_TRUE(printOf(raw).matches(print.whole));
  EXPECT_FALSE(printOf(tiffRaw(pictureData('b'))).matches(print.whole));
  EXPECT_FALSE(print.matches(QString()));
  // A raw that cannot be read has no print, and matches none.
  RawPrint none = RawPrint::of(dir.path() + "/missing.dng");
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.matches(print.picture));
  EXPECT_FALSE(none.matches(QString()));
}

}  // namespace
