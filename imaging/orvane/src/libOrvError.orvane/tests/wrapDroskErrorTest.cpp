// Wrapping a step's error: a new error of the same code that names the
// caller and holds the step's whole message in braces, the step's error
// left as it was.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "OrvError.h"
#include "wrapDroskError.h"

namespace wrap_drosk_error_test {

// A wrapped message has one heading, and so one time, per level; regex_replace masks each of them.
std::string masked(const std::string &text) {
  static const std::regex time(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})");
  return std::regex_replace(text, time, "<time>");
}

TEST(wrapDroskError, ANewErrorOfTheSameCodeHoldsTheInnerMessageInBraces) {
  const OrvErrorPtr inner = OrvError::create(8, "OrvPfdCapabilityImpl::installDpi", "Orvane cache does not exist.",
                                             "src\\libPfd.orvane\\OrvPfdCapability", 12);
  // Copied into a string of its own, so that the later comparison would notice a change made in
  // place.
  const std::string innerMessage = inner->getMessage();
  OrvErrorPtr wrapped;
  OrvErrorPtr &answered =
      wrapDroskError(wrapped, inner, "OrvPfdCapability::acquire", "src\\libPfd.orvane\\OrvPfdCapability", 40);
  // The answer is the caller's own handle by reference, not a second handle, which is also why the
  // count below is 1.
  EXPECT_EQ(&answered, &wrapped);
  ASSERT_FALSE(wrapped.isNull());
  EXPECT_NE(wrapped.get(), inner.get());
  EXPECT_EQ(wrapped->getCode(), 8u);
  EXPECT_EQ(wrapped->refCount(), 1) << "the caller holds the one reference";
  // File and line are those of the wrapping call (40); the inner ones (12) remain readable inside
  // the braces.
  EXPECT_EQ(wrapped->getLine(), 40);
  EXPECT_STREQ(wrapped->getFileName(), "src\\libPfd.orvane\\OrvPfdCapability");
  EXPECT_EQ(masked(wrapped->getMessage()),
            "DroskError - OrvError:8, src\\libPfd.orvane\\OrvPfdCapability line 40  <time>\n"
            "Function: OrvPfdCapability::acquire: { DroskError - OrvError:8, src\\libPfd.orvane\\OrvPfdCapability "
            "line 12  <time>\nFunction: OrvPfdCapabilityImpl::installDpi: Orvane cache does not exist. }");

  EXPECT_EQ(inner->getMessage(), innerMessage) << "the inner error is only read";
  EXPECT_EQ(inner->getCode(), 8u);
  // Wrapping copies the inner text and keeps no reference to the inner error.
  EXPECT_EQ(inner->refCount(), 1);
}

// The second wrapping treats the first one's message as plain text, so the code 301 passes through
// both levels and the braces nest.
TEST(wrapDroskError, EachWrappingAddsOnePairOfBraces) {
  const OrvErrorPtr inner = OrvError::create(301, "OrvPfdDpi::readAscii", "Can't open 'x'.", "src/a", 1);
  OrvErrorPtr once;
  wrapDroskError(once, inner, "OrvPfdCapability::installDpi", "src/b", 2);
  OrvErrorPtr twice;
  wrapDroskError(twice, once, "OrvPfdCapability::initialize", "src/b", 3);
  EXPECT_EQ(twice->getCode(), 301u);
  const std::string text = twice->getMessage();
  const std::string prefix = "Function: OrvPfdCapability::initialize: { ";
  const std::size_t start = text.find(prefix);
  ASSERT_NE(start, std::string::npos) << text;
  // Everything after the opening brace has to be the earlier message, unaltered, and one closing
  // brace.
  EXPECT_EQ(text.substr(start + prefix.size()), std::string(once->getMessage()) + " }");
  // The last four characters are the two closings " }" and " }", one for each level.
  EXPECT_EQ(text.substr(text.size() - 4), " } }");

  // A reference that held an error before lets it go for the new one.
  const OrvErrorPtr previous = once;
  EXPECT_EQ(previous->refCount(), 2);
  wrapDroskError(once, inner, "Other::f", "src/c", 4);
  EXPECT_EQ(previous->refCount(), 1);
  EXPECT_NE(once.get(), previous.get());
}

}  // namespace wrap_drosk_error_test
