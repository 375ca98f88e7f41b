/*
 * Passes error texts through scrubText with a list of names and a home path and compares the exact
 * result: names become placeholders, the home becomes a tilde, and an overlong text loses its
 * start.
 */
#include <gtest/gtest.h>

#include "telemetry/scrub.h"

using korvel::scrubText;

namespace {

TEST(Scrub, FolderRawAndHome) {
  QStringList names{"/Users/me/Film/r1", "r1_001.dng"};
  // The folder lies under the home, so this holds only if the folder is replaced before
  // "/Users/me" turns into "~".
  EXPECT_EQ(scrubText("cannot read /Users/me/Film/r1/r1_001.dng", names, "/Users/me", 500),
            "cannot read <folder>/<raw>");
  EXPECT_EQ(scrubText("the path /Users/me/other", names, "/Users/me", 500), "the path ~/other");
}

TEST(Scrub, StemsAndExportFolderGoToo) {
  QStringList names{"/r/roll7", "IMG_0001.ARW", "IMG_0001", "/Volumes/Photos/Clients/Smith"};
  EXPECT_EQ(scrubText("/Volumes/Photos/Clients/Smith/IMG_0001.tif: No space left", names, "", 500),
            "<folder>/<raw>.tif: No space left");
}

TEST(Scrub, ShortNamesAndRootHomeAreIgnored) {
  EXPECT_EQ(scrubText("a/b ab x.y", {"ab", "a/"}, "/", 500), "a/b ab x.y");
}

TEST(Scrub, LongestNameFirst) {
  // With "abc" replaced first, "abc.dng" would come out as "<raw>.dng".
  EXPECT_EQ(scrubText("abc.dng abc", {"abc", "abc.dng"}, "", 500), "<raw> <raw>");
}

TEST(Scrub, CutsToTheLimitKeepingTheEnd) {
  QString text;
  for (int i = 0; i < 600; ++i) text += QChar('a' + i % 26);
  QString result = scrubText(text, {}, "", 500);
  // Of 600 characters, the last 499 stay behind a one-character ellipsis.
  EXPECT_EQ(result.size(), 500);
  EXPECT_EQ(result.left(1), QString::fromUtf8("\xE2\x80\xA6"));
  EXPECT_EQ(result.mid(1), text.right(499));
  EXPECT_EQ(scrubText("short", {}, "", 500), "short");
}

}  // namespace
