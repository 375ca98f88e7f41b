// Element types, error categories, the toolkit's error and its message
// composition.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "IemError.h"
#include "IemErrorType.h"
#include "IemType.h"
#include "iemFormat.h"

namespace iem_type_test {

// Only the code decides, both for order and for equality: a type with an empty name and code 4
// equals IemFloat. IemUnspecified sorts below IemByte.
TEST(IemType, OrdersByCodeAndComparesByCodeOnly) {
  EXPECT_TRUE(IemShort > IemByte);
  EXPECT_FALSE(IemByte > IemShort);
  EXPECT_FALSE(IemFloat > IemFloat);
  EXPECT_TRUE(IemFloat > IemShort);
  EXPECT_TRUE(IemByte > IemUnspecified);
  EXPECT_FALSE(IemUnspecified > IemByte);
  const IemType unnamedFloat("", 4);
  EXPECT_TRUE(unnamedFloat == IemFloat);
  EXPECT_FALSE(unnamedFloat != IemFloat);
  EXPECT_FALSE(IemByte == IemShort);
}

// A type with code 0 has no place in the order, whichever side it stands on, and the error names
// the operand at fault. If both sides are unsupported the left one is named, as the third case
// shows. The check goes by code, since odd is refused although it is a different object from
// IemUnsupported.
TEST(IemType, OrderingWithTheUnsupportedTypeThrowsWithThatSidesName) {
  const IemType odd("oddity", 0);
  struct Case {
    const IemType &left, &right;
    const char *text;
  };
  const Case cases[] = {
      {IemUnsupported, IemByte, "unsupported (in IemType::operator > )"},
      {IemFloat, odd, "oddity (in IemType::operator > )"},
      {odd, IemUnsupported, "oddity (in IemType::operator > )"},
  };
  for (const Case &c : cases) {
    try {
      (void)(c.left > c.right);
      // Reached only if the comparison returns; without it a missing throw would pass unnoticed.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const IemError &error) {
      // Categories are compared by address, so the error must refer to the global category object
      // and not to an equal copy.
      EXPECT_EQ(&error.getErrorType(), &IemErrUnsupportedPixelType);
      EXPECT_EQ(error.getCode(), 5u);
      EXPECT_EQ(error.getComponent(), "IEM");
      EXPECT_EQ(std::string(error.getFileName()), "IemType");
      EXPECT_NE(std::string(error.getMessage()).find("  User text: " + std::string(c.text) + "\n"), std::string::npos);
    }
  }
}

TEST(IemErrorType, FixedCategoriesHoldTheFirstFourteenIds) {
  const IemErrorType *fixed[] = {&IemErrDimensionMismatch, &IemErrDepthMismatch, &IemErrTypeMismatch,
                                 &IemErrEmptyObject, &IemErrUnsupportedPixelType, &IemErrBadArgument,
                                 &IemErrIO, &IemErrSystemCall, &IemErrUnspecified,
                                 &IemErrMismatchedPlaneCount, &IemErrBounds, &IemErrIccProfile,
                                 &IemErrInvalidObject, &IemErrMemoryPolicy};
  // Ids start at 1 while the array starts at 0. The order of the array is the order of the ids, so
  // IemErrSystemCall, at index 7, has id 8.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(fixed[i]->getId(), i + 1) << fixed[i]->getName();
  EXPECT_STREQ(IemErrDimensionMismatch.getName(), "Dimension mismatch");
  EXPECT_STREQ(IemErrInvalidObject.getName(), "Invalid object");
  EXPECT_STREQ(IemErrMemoryPolicy.getName(), "Memory Policy Violation");
  EXPECT_STREQ(IemErrBadArgument.getName(), "Bad argument passed to function");
}

TEST(IemErrorType, NewCategoriesTakeTheNextIds) {
  const IemErrorType first("first of mine");
  const IemErrorType second("second of mine");
  // Only a lower bound can be tested, because other categories may have been created earlier in
  // the same process. The next id follows directly as nothing else is created between the two.
  EXPECT_GT(first.getId(), 14);
  EXPECT_EQ(second.getId(), first.getId() + 1);
  EXPECT_STREQ(first.getName(), "first of mine");
}

// Each errno number gets one category object, which later calls return again. The objects differ
// in address and name but share id 8, the id of IemErrSystemCall, so code that looks only at the
// id cannot tell ENOENT from EACCES.
TEST(IemErrorType, SystemCategoriesAreCachedPerNumberWithTheSystemCallId) {
  const IemErrorType &noEntry = iemSystemErrorType(ENOENT);
  const IemErrorType &again = iemSystemErrorType(ENOENT);
  const IemErrorType &access = iemSystemErrorType(EACCES);
  EXPECT_EQ(&noEntry, &again);
  EXPECT_NE(&noEntry, &access);
  EXPECT_EQ(noEntry.getId(), 8);
  EXPECT_EQ(access.getId(), 8);
  EXPECT_STRNE(noEntry.getName(), access.getName());
  // Called without an argument, the function takes the number from errno, so errno is set right
  // before the call, where nothing can overwrite it.
  errno = EACCES;
  EXPECT_EQ(&iemSystemErrorType(), &access);
}

TEST(IemError, MessageIsFiveLabelledLinesBuiltOnce) {
  IemError error(IemErrDepthMismatch, "Attempt to access plane 3 in a 3-plane image", "IemTImageData", 1234);
  const std::string expected =
      "  Thrown in: IemTImageData\n"
      "   Function: \n"
      "    At line: 1234\n"
      " Error type: Depth mismatch\n"
      "  User text: Attempt to access plane 3 in a 3-plane image\n";
  // The function name was not passed, yet its line is still there with nothing after the label.
  EXPECT_EQ(error.getMessage(), expected);
  EXPECT_STREQ(error.what(), expected.c_str());
  // The text is fixed once it has been composed: a later setMessage() does not change what
  // getMessage() returns, and a copy of the error carries the composed text along.
  error.setMessage("changed afterwards");
  EXPECT_EQ(error.getMessage(), expected);
  const IemError copy(error);
  EXPECT_EQ(copy.getMessage(), expected);
  EXPECT_EQ(copy.getCode(), 2u);
  EXPECT_EQ(copy.getLine(), 1234);
}

// The user text may be empty, but its label and line end stay, so the message has five lines in
// this case too.
TEST(IemError, EmptyUserTextStillEndsWithItsLine) {
  const IemError error(IemErrInvalidObject, "", "IemPlane", 7, "checkValid");
  EXPECT_EQ(std::string(error.getMessage()),
            "  Thrown in: IemPlane\n   Function: checkValid\n    At line: 7\n Error type: Invalid object\n"
            "  User text: \n");
}

// Catching by std::exception shows that callers who know nothing of the toolkit's errors still get
// the category through what().
TEST(IemError, IsCaughtAsDroskErrorAndStandardException) {
  try {
    throw IemError(IemErrEmptyObject, "no table", "IemLUT", 1);
  } catch (const std::exception &error) {
    EXPECT_NE(std::string(error.what()).find("Error type: Empty object"), std::string::npos);
  }
}

TEST(iemFormat, FormatsAndCutsLongResultsAt999Characters) {
  EXPECT_EQ(iemFormat("plane %d of %s", 3, "byte"), "plane 3 of byte");
  const std::string path(5000, 'p');
  const std::string text = iemFormat("Problem opening 3dlut %s", path.c_str());
  // Longer results are cut without an error. The fixed words take 22 characters, so 977 of the
  // 5000 path characters remain.
  EXPECT_EQ(text.size(), 999u);
  EXPECT_EQ(text.substr(0, 22), "Problem opening 3dlut ");
}

}  // namespace iem_type_test
