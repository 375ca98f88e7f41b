// A failed export told for what failed: a full disk and a folder that cannot
// be written each with what to do, by the system's reason that ends the
// library's message; anything else as it came.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "roll/export_failure.h"

using korvel::ExportFailure;

namespace {

TEST(ExportFailure, AFullDiskAndAFolderThatCannotBeWrittenSayWhatToDo) {
  const QString full = "Export failed: the disk is full", closed = "Export failed: the folder cannot be written";
  struct Case {
    int error;
    QString title;
    bool change;  // points to "Change"
  } cases[] = {{ENOSPC, full, true},  {EDQUOT, full, true},  {EROFS, closed, true}, {EACCES, closed, true},
               {EPERM, closed, true}, {EIO, "Export failed", false}, {ENOENT, "Export failed", false}};
  for (const Case &c : cases) {
    const QString message = "/rolls/7/positives/TIFF/a.tif: " + QString::fromLocal8Bit(std::strerror(c.error));
    const ExportFailure failure = ExportFailure::of(message);
    EXPECT_EQ(failure.message, message) << c.error;
    EXPECT_EQ(failure.title, c.title) << c.error;
    EXPECT_EQ(failure.advice.contains("\u201CChange\u201D"), c.change) << c.error;
    EXPECT_EQ(failure.advice.contains("Free some space"), c.title == full) << c.error;
    EXPECT_EQ(failure.told(), c.change ? message + ". " + failure.advice : message) << c.error;
  }
  // The reason is the message's end, not a word in a file's name.
  EXPECT_EQ(ExportFailure::of("No space left on device: a raw that does not read").title, "Export failed");
}

}  // namespace
