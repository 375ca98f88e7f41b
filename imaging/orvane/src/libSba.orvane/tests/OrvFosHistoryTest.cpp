// The film-order history: entries per film, the blend of a new order into
// a stored one, the byte image the cache keeps and the update under load.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "OrvCache.h"
#include "OrvFosHistory.h"
#include "OrvFosHistoryDPI.h"
#include "orvEngineState.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_fos_history_test {

// Results whose every value is `value`, with the given GM offset and
// method.
SbaFOSResults resultsOf(std::int16_t value, std::int16_t gmOffset, std::int16_t method) {
  // All 18 values are filled through the cast, the two named fields among them, so `gmOffset` and
  // `ofpoMethod` must be set after the loop or the fill would overwrite them.
  SbaFOSResults results;
  auto *values = reinterpret_cast<std::int16_t *>(&results);
  for (int i = 0; i < 18; ++i) values[i] = value;
  results.gmOffset = gmOffset;
  results.ofpoMethod = method;
  return results;
}

// Puts a cache of its own behind the engine's global pointer for each test, so entries stored by
// one test are not found by the next.
class OrvFosHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = new OrvCache(1 << 22, dir.path().string());
    orvEngineCache = cache;
  }
  void TearDown() override {
    // The global is cleared before the cache is deleted, so it does not dangle between tests; the
    // test without a cache also relies on finding it null.
    orvEngineCache = nullptr;
    delete cache;
  }

  korvel::testing::TempDir dir;
  OrvCache *cache = nullptr;
};

TEST(OrvFosHistory, TheBlendTakesFortyPercentOfTheStoredOrders) {
  struct Case {
    std::int16_t stored, fresh, blended;
  };
  // The sum 0.4 × stored + 0.6 × fresh is cut toward zero, not rounded: 100 and 50 give 40 + 30 =
  // 70, −5 and −6 give −5.6 and so −5, 0 and 1 give 0.6 and so 0. The pairs at the 16-bit limits
  // must come back unchanged, without wrapping.
  const Case cases[] = {{100, 50, 70}, {-5, -6, -5}, {0, 1, 0}, {0, 2, 1}, {32767, 32767, 32767}, {-32768, -32768, -32768}};
  for (const Case &c : cases) {
    OrvFosHistory stored(5, 2, 0, resultsOf(c.stored, c.stored, 1), 3);
    OrvFosHistory::blend(stored, resultsOf(c.fresh, c.fresh, 2));
    EXPECT_EQ(stored.m_fosResults.gmOffset, c.blended) << c.stored << " " << c.fresh;
    EXPECT_EQ(stored.m_fosResults.illRSquare, c.blended);
    // The method is no quantity to average: the stored 1 stays although the fresh results carry 2.
    // The count goes up by one for each blend, here from 3 to 4.
    EXPECT_EQ(stored.m_fosResults.ofpoMethod, 1);
    EXPECT_EQ(stored.m_count, 4);
  }
}

TEST_F(OrvFosHistoryTest, OrdersOfOneFilmBlendAndOthersGetTheirOwnEntries) {
  // Nothing stored yet: an empty entry of the film, no error.
  const OrvFosHistory none(1, 5, 2, 0);
  // The four-argument constructor looks an entry up: the source type comes first, then the three
  // source values. The five-argument one builds a new entry and has no source type; `update` takes
  // it instead.
  EXPECT_TRUE(none.getError() == orvNoError);
  EXPECT_EQ(none.m_count, 0);
  EXPECT_EQ(none.m_srcInfo1, 5);

  ASSERT_TRUE(OrvFosHistory(5, 2, 0, resultsOf(10, 100, 1), 1).update(1) == orvNoError);
  const OrvFosHistory first(1, 5, 2, 0);
  EXPECT_EQ(first.m_count, 1);
  EXPECT_EQ(first.m_fosResults.gmOffset, 100);

  // Same source type and same three values as the stored entry, so this one blends: 0.4 × 100 +
  // 0.6 × 50 = 70 for the offset and 0.4 × 10 + 0.6 × 20 = 16 for the other values.
  ASSERT_TRUE(OrvFosHistory(5, 2, 0, resultsOf(20, 50, 2), 1).update(1) == orvNoError);
  // A different third value makes a separate entry, and in the next line a different source type
  // does, so neither may change the 70 or the count of 2 checked below.
  ASSERT_TRUE(OrvFosHistory(5, 2, 1, resultsOf(30, -5, 2), 1).update(1) == orvNoError);
  ASSERT_TRUE(OrvFosHistory(5, 2, 0, resultsOf(40, 40, 2), 1).update(3) == orvNoError);
  const OrvFosHistory second(1, 5, 2, 0);
  EXPECT_EQ(second.m_count, 2);
  EXPECT_EQ(second.m_fosResults.gmOffset, 70);
  EXPECT_EQ(second.m_fosResults.orderFpo[0], 16);
  EXPECT_EQ(second.m_fosResults.ofpoMethod, 1);
  const OrvFosHistory afterTables(1, 5, 2, 1);
  EXPECT_EQ(afterTables.m_count, 1);
  EXPECT_EQ(afterTables.m_fosResults.gmOffset, -5);
  EXPECT_EQ(OrvFosHistory(3, 5, 2, 0).m_fosResults.gmOffset, 40);

  OrvFosHistoryDPI history(1);
  ASSERT_TRUE(history.getError() == orvNoError);
  // Source type 1 holds the entries (5, 2, 0) and (5, 2, 1); the order stored under source type 3
  // is not among them.
  ASSERT_EQ(history.entries.size(), 2u);
  std::ostringstream printed;
  history.entries[0].print(printed);
  // The printout covers 17 of the 18 result values; `ofpoMethod` is left out.
  EXPECT_EQ(printed.str(),
            "OrvFosHistory:\n  m_srcInfo1=5\n  m_srcInfo2=2\n  m_srcInfo3=0\n  m_count=2\n"
            "  m_fosResults.orderFpo=[16, 16, 16]\n  m_fosResults.fosOrderAvg=[16, 16, 16]\n"
            "  m_fosResults.fosDmin=[16, 16, 16]\n  m_fosResults.gmSlope=16\n  m_fosResults.gmOffset=70\n"
            "  m_fosResults.illSlope=16\n  m_fosResults.illOffset=16\n  m_fosResults.theta=16\n"
            "  m_fosResults.numPixels=16\n  m_fosResults.gmRSquare=16\n  m_fosResults.illRSquare=16\n");
}

TEST_F(OrvFosHistoryTest, ByteImage) {
  OrvFosHistoryDPI history(7);
  history.entries.push_back(OrvFosHistory(5, 2, 1, resultsOf(9, -3, 1), 4));
  history.entries.push_back(OrvFosHistory(-1, -1, 0, resultsOf(1, 2, 0), 1));
  // An 8-byte header and two entries of 60 bytes: 12 zero bytes, three 16-bit source values, 2
  // bytes up to the next 4-byte boundary, a 32-bit count and 36 bytes of results.
  ASSERT_EQ(history.byteSize(), 128u);
  std::vector<std::uint8_t> bytes(128, 0xEE);
  ASSERT_TRUE(history.copyToBytes(bytes.data()) == orvNoError);
  std::int32_t header[2];
  std::memcpy(header, bytes.data(), 8);
  EXPECT_EQ(header[0], 7);
  EXPECT_EQ(header[1], 2);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 20), std::vector<std::uint8_t>(12, 0));
  std::int16_t info[3];
  std::memcpy(info, bytes.data() + 8 + 12, 6);
  EXPECT_EQ(std::vector<std::int16_t>(info, info + 3), (std::vector<std::int16_t>{5, 2, 1}));
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data() + 8 + 20, 4);
  EXPECT_EQ(count, 4);
  std::int16_t gmOffset = 0;
  // `gmOffset` is the value at index 10 of the results, which begin 24 bytes into the entry, so it
  // lies at 8 + 24 + 20 = 52.
  std::memcpy(&gmOffset, bytes.data() + 8 + 24 + 2 * 10, 2);
  EXPECT_EQ(gmOffset, -3);

  OrvFosHistoryDPI back(8);
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  EXPECT_EQ(back.sourceType, 7);
  // This buffer starts as zeros and the first one as 0xEE, so the two images are equal only if the
  // copy writes every byte, the gaps between fields included.
  std::vector<std::uint8_t> again(128);
  ASSERT_TRUE(back.copyToBytes(again.data()) == orvNoError);
  EXPECT_EQ(again, bytes);
  EXPECT_EQ(OrvFosHistoryDPI::keyOf(7), "fos-history-srcType-7.dpi");
  std::ostringstream printed;
  back.print(printed);
  EXPECT_EQ(printed.str().find("[OrvFosHistoryDPI] "), 0u);
  EXPECT_NE(printed.str().find(" for sourceType 7 with 2 entries.\nOrvFosHistory:\n"), std::string::npos);
  EXPECT_EQ(history.copyToBytes(nullptr)->getCode(), 105u);
  // Only a header stands behind this pointer, so the negative count has to be refused before an
  // entry is read.
  const std::int32_t negative[2] = {1, -1};
  EXPECT_FALSE(back.initializeFromBytes(negative) == orvNoError);
}

TEST_F(OrvFosHistoryTest, UpdatesFromManyThreadsAllCount) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      // All four threads update one key. If reading, blending and storing were not one step, two
      // threads could start from the same count and the total would fall short of 4 × 25 = 100.
      for (int i = 0; i < 25; ++i) EXPECT_TRUE(OrvFosHistory(5, 2, 0, resultsOf(10, 10, 0), 1).update(1) == orvNoError);
    });
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(OrvFosHistory(1, 5, 2, 0).m_count, 100);
}

TEST(OrvFosHistoryWithoutCache, IsAnError) {
  ASSERT_EQ(orvEngineCache, nullptr);
  // A constructor cannot return an error, so the entry keeps it for `getError`; `update` returns
  // its error directly.
  const OrvFosHistory entry(1, 5, 2, 0);
  ASSERT_FALSE(entry.getError() == orvNoError);
  EXPECT_EQ(entry.getError()->getCode(), 8u);
  EXPECT_FALSE(OrvFosHistory(5, 2, 0, resultsOf(1, 1, 0), 1).update(1) == orvNoError);
}

}  // namespace orv_fos_history_test
