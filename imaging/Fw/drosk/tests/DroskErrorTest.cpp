// Errors: texts, copies, handles and the system error texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <sstream>

#include "DroskError.h"
#include "DroskErrorRef.h"
#include "DroskPlatform.h"
#include "DroskStreamError.h"
#include "ZnError.h"
#include "systemErrorText.h"

namespace drosk_error_test {

// "DroskError - IMA:3, F line 12  " followed by the 24-character time.
const std::regex kTime(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})");


// valid is 0 here and 1 for an error built from a component, code, file and line, so it tells the
// two apart even when the code is 0.
TEST(DroskError, DefaultErrorIsUninitialized) {
  const DroskError error;
  EXPECT_STREQ(error.getMessage(), "Uninitialized DroskError object.");
  EXPECT_EQ(error.getCode(), 0u);
  EXPECT_EQ(error.valid, 0);
  EXPECT_EQ(error.getComponent(), "DroskError");
}

// Even a const error fills in its message when asked and keeps it. The field is read directly
// first, since getMessage would build the text.
TEST(DroskError, MessageIsBuiltOnFirstDemand) {
  const DroskError error("IMA", 3, "F", 12);
  EXPECT_TRUE(error.message.empty());
  const std::string text = error.getMessage();
  // The header is 31 characters long. ASSERT stops the test here if it does not match, because
  // substr(31) throws on a shorter text.
  ASSERT_EQ(text.substr(0, 31), "DroskError - IMA:3, F line 12  ");
  EXPECT_TRUE(std::regex_match(text.substr(31), kTime)) << text;
  // Equal to the text from before, so what() hands out the stored message and does not build one
  // with a newer time.
  EXPECT_STREQ(error.what(), text.c_str());
  EXPECT_EQ(error.valid, 1);
}

// The code is unsigned, but 0xFFFFFFFF is written as the signed 32-bit value with the same bits,
// -1.
TEST(DroskError, CodeIsWrittenAsASignedNumber) {
  const DroskError error("X", 0xFFFFFFFFu, "f", -2);
  EXPECT_EQ(std::string(error.getMessage()).substr(0, 29), "DroskError - X:-1, f line -2 ");
}

TEST(DroskError, AppendPutsTheTextOnANewLine) {
  DroskError error("IMA", 3, "F", 12);
  const std::string built = error.getMessage();
  error.appendMessage("x");
  EXPECT_EQ(std::string(error.getMessage()), built + "\nx");
  DroskError emptied("IMA", 3, "F", 12);
  // An empty message counts as not yet built, so the next getMessage produces the header again.
  emptied.setMessage("");
  emptied.getMessage();  // rebuilt: the header
  emptied.setMessage("only");
  emptied.appendMessage(std::string("more"));
  EXPECT_STREQ(emptied.getMessage(), "only\nmore");
}

// The old message ends up in braces after the place, the function and the detail. No separator is
// added after the detail, so "detail " brings its own space; the short form has no detail and the
// brace follows the colon and space directly.
TEST(DroskError, SetContextWrapsThePreviousMessage) {
  DroskError error;
  error.setContext("OrvSba::analyze", "detail ", "OrvSba.cpp", 77);
  EXPECT_STREQ(error.getMessage(),
               "OrvSba.cpp Line 77\nFunction: OrvSba::analyze: detail {Uninitialized DroskError object.}");
  DroskError shortForm;
  shortForm.setMessage("m");
  shortForm.setContext("f", "file", 1);
  EXPECT_STREQ(shortForm.getMessage(), "file Line 1\nFunction: f: {m}");
}

// The count belongs to the object's address, not its contents. A copy starts at 0, and an
// assignment keeps the target's own count while taking over the code and the valid mark.
TEST(DroskError, CopiesNeverCopyTheHandleCount) {
  auto *shared = new DroskError("IMA", 9, "F", 1);
  DroskErrorRef a(shared), b(a);
  EXPECT_EQ(shared->refCount, 2);
  const DroskError copy(*shared);
  EXPECT_EQ(copy.refCount, 0);
  EXPECT_EQ(copy.getCode(), 9u);
  DroskError assigned;
  // Differs from the source's 2 and from a fresh 0, so either copying or resetting the count would
  // show.
  assigned.refCount = 5;
  assigned = *shared;
  EXPECT_EQ(assigned.refCount, 5);
  EXPECT_EQ(assigned.valid, 1);
  assigned.refCount = 0;
}

// The count goes from 1 to 2 when the second handle joins and back to 1 on release. A handle takes
// over a raw pointer given to it, so the test deletes nothing itself.
TEST(DroskErrorRef, LastHandleDeletesTheError) {
  DroskErrorRef handle(new DroskError("IMA", 1, "F", 1));
  DroskErrorRef other;
  EXPECT_TRUE(other.isNull());
  other = handle;
  EXPECT_EQ(handle->refCount, 2);
  other = other;  // the same error: nothing changes
  EXPECT_EQ(handle->refCount, 2);
  handle.release();
  EXPECT_TRUE(handle.isNull());
  EXPECT_EQ(other->refCount, 1);
  other = new DroskError("IMA", 2, "F", 2);  // the first error is deleted here
  EXPECT_EQ(other->getCode(), 2u);
}

TEST(DroskStreamError, MessageFollowsTheHeader) {
  const DroskStreamError withText(24, "attempt", "DroskFileStream", 5);
  const std::string text = withText.getMessage();
  EXPECT_EQ(text.substr(0, 49), "DroskError - DroskStream:24, DroskFileStream line");
  // The last 8 characters are the newline and the 7 letters of the text.
  EXPECT_EQ(text.substr(text.size() - 8), "\nattempt");
  // The cast gives the null the type of a real text. No newline in the result means that the
  // header stands alone.
  const DroskStreamError nullText(4, static_cast<const char *>(nullptr), "F", 1);
  EXPECT_EQ(std::string(nullText.getMessage()).find('\n'), std::string::npos);
}

// A null component leaves its place empty, hence "- :-5". The header is again 31 characters long,
// so the time starts at 31.
TEST(ZnError, DescriptionIsBuiltWithItsOwnPrefix) {
  ZnError error(nullptr, -5, "PmtKey", 40);
  const std::string text = error.getDescription();
  ASSERT_EQ(text.substr(0, 31), "ZnError - :-5, PmtKey line 40  ");
  EXPECT_TRUE(std::regex_match(text.substr(31), kTime)) << text;
  error.setDescription("set");
  EXPECT_STREQ(error.what(), "set");
  const ZnError copy(error);
  EXPECT_STREQ(copy.getDescription(), "set");
  EXPECT_EQ(copy.refCount, 0);
  // Null discards the set text, and the next getDescription builds the header afresh.
  error.setDescription(nullptr);
  EXPECT_EQ(std::string(error.getDescription()).substr(0, 10), "ZnError - ");
}

TEST(SystemErrorText, EmptyWhenThereIsNoLastError) {
  drosk_platform::setLastErrorCode(0);
  EXPECT_EQ(systemErrorText(), "");
  EXPECT_EQ(systemErrorDetail(), "(system error code=0, )");
}

TEST(SystemErrorText, NamesTheCodeAndTheSystemsMessage) {
  drosk_platform::setLastErrorCode(ENOENT);
  EXPECT_EQ(systemErrorText(), "System Error 2 occurred: No such file or directory");
  // Set again because building the previous text may have changed the last error.
  drosk_platform::setLastErrorCode(ENOENT);
  EXPECT_EQ(systemErrorDetail(), "(system error code=2, System Error 2 occurred: No such file or directory)");
  // A code the system has no message for: the text ends after "occurred: " and the code is still
  // named.
  drosk_platform::setLastErrorCode(987654);
  EXPECT_EQ(systemErrorText(), "System Error 987654 occurred: ");
  drosk_platform::setLastErrorCode(0);
}

}  // namespace drosk_error_test
