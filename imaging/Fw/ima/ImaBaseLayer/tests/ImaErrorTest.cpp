// The image graph's error.
#include <gtest/gtest.h>

#include "ImaError.h"

namespace ima_error_test {

// Checks the text an ImaError builds from code, message, file name and line number, and what a
// copy takes over. The header always comes first, and a message, if given, follows after a line
// break. A null pointer and an empty std::string count as no message.
TEST(ImaError, MessageFollowsTheHeaderOnItsOwnLine) {
  const ImaError error(4, "NULL ptr passed", "ImaStreamData", 30);
  const std::string text = error.getMessage();
  const std::string header = "DroskError - IMA:4, ImaStreamData line 30  ";
  EXPECT_EQ(text.substr(0, header.size()), header);
  // 16 characters: the line break and the 15 of the message, so nothing may follow the message.
  EXPECT_EQ(text.substr(text.size() - 16), "\nNULL ptr passed");
  EXPECT_EQ(error.getComponent(), "IMA");
}

TEST(ImaError, NoMessageLeavesOnlyTheHeader) {
  // The cast selects the pointer constructor, as a bare nullptr would also convert to std::string.
  const ImaError nullText(3, static_cast<const char *>(nullptr), "F", 1);
  const ImaError emptyString(3, std::string(), "F", 1);
  for (const ImaError *error : {&nullText, &emptyString}) {
    const std::string text = error->getMessage();
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(text.size(), std::string("DroskError - IMA:3, F line 1  ").size() + 24) << text;
  }
  // An empty text given as a pointer still starts a line of its own.
  const ImaError emptyText(3, "", "F", 1);
  EXPECT_EQ(std::string(emptyText.getMessage()).back(), '\n');
}

TEST(ImaError, CopyKeepsEverythingButTheHandleCount) {
  ImaError error(7, "index", "ImaTransform", 9);
  error.refCount = 3;
  const ImaError copy(error);
  EXPECT_STREQ(copy.getMessage(), error.getMessage());
  EXPECT_EQ(copy.getCode(), 7u);
  // The count belongs to the handles on one object; a copy that took over the 3 would never be
  // seen as unused.
  EXPECT_EQ(copy.refCount, 0);
  // The count was set by hand and no handle exists, so it goes back to 0 before the local object
  // is destroyed.
  error.refCount = 0;
}

}  // namespace ima_error_test
