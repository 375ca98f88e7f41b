/*
 * Feeds the two trap functions callables that succeed or throw, and checks what a caller across
 * the boundary receives. JSON calls carry the failure in the reply itself, while byte calls give a
 * null pointer, a zero length and a separate last error.
 */
#include "trap.h"

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>

#include <stdexcept>
#include <string>

#include "c_strings.h"
#include "failure.h"
#include "last_error.h"

namespace korvel {
namespace {

// Copies the reply before freeing it, so tests compare a string that owns its text.
std::string answer(const std::function<Json()> &work) {
  char *reply = trap_json(work);
  std::string text = reply;
  free_result_string(reply);
  return text;
}

TEST(Trap, TurnsEveryFailureIntoAReply) {
  struct Case {
    std::function<Json()> work;
    // Null marks the failed check, whose reply is compared by its beginning alone.
    const char *reply;
  } cases[] = {
      {[] { return ok_reply({{"n", 1}}); }, R"({"n":1,"ok":true})"},
      {[]() -> Json { throw Failure("no roll open"); }, R"({"error":"no roll open","ok":false})"},
      {[]() -> Json { throw std::out_of_range("index 9 out of range"); },
       R"({"error":"internal error: index 9 out of range","ok":false})"},
      {[]() -> Json { throw std::runtime_error(""); }, R"({"error":"internal error: panic","ok":false})"},
      {[]() -> Json { throw 42; }, R"({"error":"internal error: panic","ok":false})"},
      {[]() -> Json {
         // The condition is false, so the check throws and the return below serves only the
         // lambda's return type.
         KORVEL_CHECK(1 + 1 == 3);
         return nullptr;
       },
       nullptr},
  };
  for (const auto &c : cases) {
    std::string text = answer(c.work);
    if (c.reply) EXPECT_EQ(text, c.reply);
    else EXPECT_TRUE(text.starts_with(R"({"error":"internal error: check failed: 1 + 1 == 3)")) << text;
  }
}

TEST(Trap, CatchesFailuresOnPoolWorkers) {
  std::string text = answer([]() -> Json {
    // TBB rethrows a worker's exception on the thread that called parallel_for, which brings it
    // inside trap_json's try block.
    tbb::parallel_for(0, 1000, [](int i) {
      if (i == 777) throw std::out_of_range("row 777 out of range");
    });
    return ok_reply();
  });
  EXPECT_EQ(text, R"({"error":"internal error: row 777 out of range","ok":false})");
}

TEST(Trap, ByteCallsReportThroughTheLastError) {
  // Starting at 99 shows that a failure really writes the zero.
  std::size_t len = 99;
  std::uint8_t *bytes = trap_bytes(&len, []() -> std::vector<std::uint8_t> { throw Failure("no scan 5"); });
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(len, 0u);
  EXPECT_EQ(last_error(), "no scan 5");

  // Unlike a JSON reply, the last error leaves out the exception's own text, here "broken".
  bytes = trap_bytes(&len, []() -> std::vector<std::uint8_t> { throw std::logic_error("broken"); });
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(last_error(), "internal error while rendering");

  bytes = trap_bytes(&len, [] { return std::vector<std::uint8_t>{1, 2, 3}; });
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(len, 3u);
  EXPECT_EQ(bytes[2], 3);
  // Releasing the block takes the length as well as the pointer, so both must come from the same
  // call.
  free_byte_result(bytes, len);
  EXPECT_EQ(last_error(), "internal error while rendering");  // a success leaves it
}

}  // namespace
}  // namespace korvel
