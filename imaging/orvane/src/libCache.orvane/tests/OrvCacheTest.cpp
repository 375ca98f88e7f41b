// The parameter-file cache: its budget, its folder checks, spilling in key
// order, reading back, and what failures leave behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "DroskPlatform.h"
#include "OrvCache.h"
#include "failing_allocations.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_cache_test {

using korvel::testing::failingAllocationSize;

namespace fs = std::filesystem;

// A parameter file whose byte image is its text; it can be told to refuse
// writing or taking an image.
struct TextDPI : OrvDPI {
  // The text given here also fixes the length: byteSize and both copy methods work from
  // image.size(), so an object that is to receive an image must be built with a text of the same
  // length.
  explicit TextDPI(std::string text = std::string()) : image(std::move(text)) {}
  std::string image;
  bool refuseCopy = false;
  bool refuseImage = false;

  std::ostream &print(std::ostream &stream) override { return stream << image; }
  OrvDPI *clone() override { return new TextDPI(*this); }
  // Copies image.size() bytes without a bound of its own, so the buffer must hold at least
  // byteSize() bytes. The refusal comes before the copy and leaves the buffer untouched.
  OrvErrorPtr copyToBytes(void *bytes) override {
    if (refuseCopy) return OrvError::create(9, "TextDPI::copyToBytes", "refused", "src/test/TextDPI", 1);
    std::memcpy(bytes, image.data(), image.size());
    return orvNoError;
  }
  // Takes as many bytes as its text is long.
  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    if (refuseImage) return OrvError::create(9, "TextDPI::initializeFromBytes", "refused", "src/test/TextDPI", 1);
    // A null pointer is an error only when bytes are expected. An image of length zero is held
    // with bytes == nullptr, so null has to pass for an empty text.
    if (bytes == nullptr && !image.empty())
      return OrvError::create(105, "TextDPI::initializeFromBytes", "pBytes parameter is NULL", "src/test/TextDPI", 1);
    if (!image.empty()) image.assign(static_cast<const char *>(bytes), image.size());
    return orvNoError;
  }
  std::uint32_t byteSize() override { return static_cast<std::uint32_t>(image.size()); }
};

// "Function: <function>: <message>", the line that names the failure.
std::string failure(const OrvErrorPtr &error) {
  // The first line of what() is cut off and the rest compared. If there were no line break, find
  // would give npos, and npos + 1 wraps to 0, so the whole text would be returned.
  if (error == orvNoError) return "no error";
  const std::string text = error->what();
  return text.substr(text.find('\n') + 1);
}

// Spill files are expected under "<key>-<pid>". The tests run in the same process as the cache, so
// this yields the suffix the cache uses.
std::string pid() { return std::to_string(getpid()); }

// A file that can't be opened reads as an empty string, the same as an empty file. Where that
// difference matters, the tests look at entries, exists or file_size instead.
std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lists the direct children by bare name, sorted by the set, so a whole folder can be compared in
// one expectation. Any stray file makes the comparison fail. directory_iterator throws if the
// folder doesn't exist.
std::set<std::string> entries(const fs::path &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The object holding the image dies on return, so what a later fetch yields must come from bytes
// the cache holds itself. The token is dropped; tests that need it call putByKey directly or use
// tokenOf.
OrvErrorPtr store(OrvCache &cache, const std::string &key, const std::string &image) {
  TextDPI dpi(image);
  OrvCacheToken token = OrvInvalidToken;
  return cache.putByKey(token, key, dpi);
}

// The key's token, OrvInvalidToken for a key the cache does not hold.
OrvCacheToken tokenOf(OrvCache &cache, const std::string &key) {
  OrvCacheToken token = OrvInvalidToken;
  EXPECT_TRUE(cache.lookup(token, key) == orvNoError);
  return token;
}

// The key's image, rebuilt into an object expecting `length` bytes.
std::string fetch(OrvCache &cache, const std::string &key, std::size_t length) {
  // The '?' filler sets the expected length and stands out if nothing was written over it. The
  // length must be that of the stored image, since TextDPI copies its own length whatever the
  // cache holds.
  TextDPI dpi(std::string(length, '?'));
  // A failure comes back as its message in place of the image, so a comparison with the expected
  // image fails and shows the reason.
  const OrvErrorPtr error = cache.getByKey(key, dpi);
  return error == orvNoError ? dpi.image : failure(error);
}

// The budget must exceed the fixed 52 bytes each item costs: 52 is refused and 53 accepted. A
// refused cache still exists as an object, with its error in getError() and an empty cacheDir.
TEST(OrvCache, ConstructionChecksBudgetAndFolder) {
  korvel::testing::TempDir dir;
  dir.write("plainFile");
  const std::string folder = dir.path().string();
  struct Case {
    std::uint32_t budget;
    std::string folder;
    std::uint32_t code;
    std::string failure;
  };
  const Case cases[] = {
      {52, folder, 105, "Function: OrvCache::OrvCache: maxSize must be > 0"},
      {0, folder, 105, "Function: OrvCache::OrvCache: maxSize must be > 0"},
      {53, folder, 0, "no error"},
      {1000, "", 105, "Function: OrvCache::OrvCache: Cache directory is not valid"},
      {1000, folder + "/absent", 301,
       "Function: OrvCache:OrvCache: Can't write to cache directory '" + folder + "/absent'"},
      {1000, folder + "/plainFile", 301,
       "Function: OrvCache:OrvCache: Can't write to cache directory '" + folder + "/plainFile'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.failure);
    OrvCache cache(c.budget, c.folder);
    EXPECT_EQ(failure(cache.getError()), c.failure);
    if (c.code == 0) {
      EXPECT_EQ(cache.cacheDir, c.folder);
      EXPECT_EQ(cache.maxSize, c.budget);
    } else {
      EXPECT_EQ(cache.getError()->getCode(), c.code);
      EXPECT_EQ(cache.cacheDir, "");
      EXPECT_EQ(std::string(cache.getError()->getFileName()), "src/libCache.orvane/OrvCache");
    }
    // Holds after every case, accepted or refused: the writability probe cleans up after itself,
    // and a missing folder is reported rather than created.
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"plainFile"});  // no probe left, no folder made
  }
}

// Here "testWrite" stands for a file that another process sharing the folder has put there. The
// probe must succeed without overwriting or deleting it, so both the name and the contents are
// checked.
TEST(OrvCache, ProbeLeavesAnotherProcesssTestWriteAlone) {
  korvel::testing::TempDir dir;
  dir.write("testWrite", "theirs");
  OrvCache cache(1000, dir.path().string());
  EXPECT_EQ(failure(cache.getError()), "no error");
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{"testWrite"});
  EXPECT_EQ(readFile(dir / "testWrite"), "theirs");
}

// The key "k" with an empty image costs 1 + 52 + 0 = 53. Usage must stay below the budget, not
// equal to it, so 53 is too small and 54 is just enough.
TEST(OrvCache, EveryItemIsChargedItsKeyAndFiftyTwoBytesWithinAStrictBudget) {
  korvel::testing::TempDir dir;
  OrvCache tight(53, dir.path().string());
  EXPECT_EQ(failure(store(tight, "k", "")),
            "Function: OrvCache::insertItem: Inserted item will not fit into the cache");
  // The refused item must leave neither an entry nor a charge behind.
  EXPECT_EQ(tokenOf(tight, "k"), OrvInvalidToken);
  EXPECT_EQ(tight.usedSize, 0u);

  OrvCache roomy(54, dir.path().string());
  TextDPI dpi;
  OrvCacheToken stored = OrvInvalidToken;
  ASSERT_TRUE(roomy.putByKey(stored, "k", dpi) == orvNoError);
  EXPECT_EQ(roomy.usedSize, 53u);
  const OrvCacheToken token = tokenOf(roomy, "k");
  EXPECT_EQ(token, stored);
  EXPECT_EQ(token->state, OrvCacheItemState::InRam);
  // No buffer is kept for a zero-length image, so code that reads an InRam item has to accept a
  // null bytes pointer when byteCount is 0.
  EXPECT_EQ(token->bytes, nullptr);
}

TEST(OrvCache, ANewKeyMakesRoomForItsWholeCharge) {
  korvel::testing::TempDir dir;
  OrvCache cache(300, dir.path().string());
  ASSERT_TRUE(store(cache, "a", std::string(50, 'a')) == orvNoError);
  ASSERT_TRUE(store(cache, "b", std::string(140, 'b')) == orvNoError);
  // a is charged 1 + 52 + 50 = 103 and b 1 + 52 + 140 = 193, which leaves 4 of the 300 free.
  ASSERT_EQ(cache.usedSize, 296u);
  // Spilling a (50) leaves 54 free, enough for the fixed 52 but not for the
  // 62 that this key is charged: b goes too.
  ASSERT_TRUE(store(cache, "longkey123", "") == orvNoError);
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"a-" + pid(), "b-" + pid()}));
  // Both images are gone from memory but their fixed charges stay: 53 + 53 for a and b, plus 62
  // for the new key.
  EXPECT_EQ(cache.usedSize, 168u);
}

TEST(OrvCache, UnknownAndEmptyKeys) {
  korvel::testing::TempDir dir;
  OrvCache cache(1000, dir.path().string());
  // Starts from a value that is not OrvInvalidToken, so the check below proves that lookup
  // overwrites the token for an unknown key. The pointer is only compared, not followed.
  OrvCacheToken token = reinterpret_cast<OrvCacheToken>(&cache);
  // An unknown key is not an error for lookup, which reports it through the token. Reading the
  // same key with getByKey does fail.
  EXPECT_TRUE(cache.lookup(token, "never") == orvNoError);
  EXPECT_EQ(token, OrvInvalidToken);
  EXPECT_EQ(fetch(cache, "never", 0), "Function: OrvCache::get: Invalid token for get");

  // An empty key is refused when the item is made, so no entry and no charge may remain.
  const OrvErrorPtr error = store(cache, "", "abc");
  EXPECT_EQ(failure(error), "Function: OrvCacheItem::OrvCacheItem: Key is not valid");
  EXPECT_EQ(std::string(error->getFileName()), "src/libCache.orvane/OrvCacheP");
  EXPECT_EQ(tokenOf(cache, ""), OrvInvalidToken);
  EXPECT_EQ(cache.usedSize, 0u);
}

// An image that could not fit even in an empty cache is refused before anything is spilled. Key a
// is already held and b is new, so both the replacing and the inserting path are covered.
TEST(OrvCache, AnImageLargerThanTheBudgetChangesNothing) {
  korvel::testing::TempDir dir;
  OrvCache cache(200, dir.path().string());
  ASSERT_TRUE(store(cache, "a", "0123456789") == orvNoError);
  EXPECT_EQ(cache.usedSize, 63u);
  const std::string tooLarge(148, 'x');  // 148 + 1 + 52 > 200
  EXPECT_EQ(failure(store(cache, "a", tooLarge)), "Function: OrvCache::put: DPI is too large for the cache.");
  EXPECT_EQ(failure(store(cache, "b", tooLarge)), "Function: OrvCache::put: DPI is too large for the cache.");
  EXPECT_EQ(fetch(cache, "a", 10), "0123456789");
  EXPECT_EQ(tokenOf(cache, "b"), OrvInvalidToken);
  EXPECT_EQ(cache.usedSize, 63u);
  EXPECT_TRUE(entries(dir.path()).empty());
}

// c needs 1 + 52 + 90 = 143, below the budget of 200, so it passes the size check and fails only
// while room is being made. With 106 used, 94 are free, and spilling two empty images adds
// nothing.
TEST(OrvCache, MakingNoRoomLeavesTheSpilledItemsOnDiskAndNoNewItem) {
  korvel::testing::TempDir dir;
  OrvCache cache(200, dir.path().string());
  ASSERT_TRUE(store(cache, "a", "") == orvNoError);
  ASSERT_TRUE(store(cache, "b", "") == orvNoError);
  // Only the images can be spilled; the fixed charges of a and b stay.
  EXPECT_EQ(failure(store(cache, "c", std::string(90, 'c'))),
            "Function: OrvCache::swapItemsToDisk: Can't make enough room in cache RAM for the new item");
  // The charge is unchanged by the failed store: 53 each for a and b, whose empty images are now
  // on disk.
  EXPECT_EQ(cache.usedSize, 106u);
  EXPECT_EQ(tokenOf(cache, "c"), OrvInvalidToken);
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"a-" + pid(), "b-" + pid()}));
  EXPECT_EQ(fs::file_size(dir / ("a-" + pid())), 0u);
}

// K1 < K2 < K3 of 100 bytes each in a budget of 600, then K4 of 200 bytes.
class OrvCacheSpill : public ::testing::Test {
 protected:
  // Each of the first three keys is charged 2 + 52 + 100 = 154, 462 together. K4 then needs 254
  // with 138 free, so every test of this fixture starts with images already spilled.
  void SetUp() override {
    cache = std::make_unique<OrvCache>(600, dir.path().string());
    for (const char *key : {"K1", "K2", "K3"}) ASSERT_TRUE(store(*cache, key, std::string(100, key[1])) == orvNoError);
    ASSERT_EQ(cache->usedSize, 462u);
    ASSERT_TRUE(store(*cache, "K4", std::string(200, '4')) == orvNoError);
  }
  OrvCacheToken token(const std::string &key) { return tokenOf(*cache, key); }
  fs::path spillFile(const std::string &key) { return dir / (key + "-" + pid()); }

  // Declared before the cache so that it is destroyed after it: the cache deletes its spill files
  // in its destructor and needs the folder to be there still.
  korvel::testing::TempDir dir;
  std::unique_ptr<OrvCache> cache;
};

TEST_F(OrvCacheSpill, SpillsInKeyOrderOnlyUntilTheRoomSuffices) {
  // 84 bytes free: K1 leaves 184, not more than 200; K2 leaves 284.
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"K1-" + pid(), "K2-" + pid()}));
  EXPECT_EQ(readFile(spillFile("K1")), std::string(100, '1'));
  EXPECT_EQ(readFile(spillFile("K2")), std::string(100, '2'));
  EXPECT_EQ(token("K1")->state, OrvCacheItemState::OnDisk);
  EXPECT_EQ(token("K1")->bytes, nullptr);
  EXPECT_EQ(token("K1")->byteCount, 100u);
  EXPECT_EQ(token("K3")->state, OrvCacheItemState::InRam);
  // 462 less the two spilled images of 100, plus 254 for K4, gives 516. Several tests below start
  // from this figure.
  EXPECT_EQ(cache->usedSize, 516u);

  // Items already on disk are passed over, not written again.
  std::ofstream(spillFile("K1"), std::ios::binary) << std::string(100, 'x');
  // K5 costs 54 + 150 with 84 free. Spilling K3 still leaves too little, so K4 goes as well: 516 -
  // 300 + 204 = 420. The x bytes put in K1's file show that it was not written a second time.
  ASSERT_TRUE(store(*cache, "K5", std::string(150, '5')) == orvNoError);
  EXPECT_EQ(readFile(spillFile("K1")), std::string(100, 'x'));
  EXPECT_EQ(readFile(spillFile("K3")), std::string(100, '3'));
  EXPECT_EQ(readFile(spillFile("K4")), std::string(200, '4'));
  EXPECT_EQ(token("K5")->state, OrvCacheItemState::InRam);
  EXPECT_EQ(cache->usedSize, 420u);
}

// With 516 of 600 used, 84 bytes are free and K1 needs 100, so reading one image back spills
// another. One image of 100 goes and one comes in, which leaves the charge at 516.
TEST_F(OrvCacheSpill, ReadingBackDeletesTheSpillFileAndChargesTheImageAgain) {
  EXPECT_EQ(fetch(*cache, "K1", 100), std::string(100, '1'));
  EXPECT_FALSE(fs::exists(spillFile("K1")));
  EXPECT_EQ(token("K1")->state, OrvCacheItemState::InRam);
  // Making room for K1 spilled K3, the first key still in memory.
  EXPECT_EQ(readFile(spillFile("K3")), std::string(100, '3'));
  EXPECT_EQ(cache->usedSize, 516u);
  EXPECT_EQ(fetch(*cache, "K1", 100), std::string(100, '1'));  // now from memory
  EXPECT_EQ(cache->usedSize, 516u);
}

// K1's key and fixed 52 bytes stay charged while its image is on disk, so the replacement adds
// just its 50 bytes: 516 + 50 = 566. The item is reused, so tokens handed out earlier still name
// it.
TEST_F(OrvCacheSpill, ReplacingASpilledImageKeepsTheTokenAndChargesItOnce) {
  const OrvCacheToken before = token("K1");
  TextDPI dpi(std::string(50, 'n'));
  OrvCacheToken after = OrvInvalidToken;
  ASSERT_TRUE(cache->putByKey(after, "K1", dpi) == orvNoError);
  EXPECT_EQ(after, before);
  EXPECT_EQ(after->state, OrvCacheItemState::InRam);
  EXPECT_EQ(cache->usedSize, 566u);
  // The 50 new bytes come back and not the 100 spilled earlier, so the old file no longer counts
  // as the key's image.
  EXPECT_EQ(fetch(*cache, "K1", 50), std::string(50, 'n'));
  EXPECT_EQ(cache->usedSize, 566u);
}

// The new image has to be copied successfully before the old one is given up, whether that one is
// on disk or in memory. Ten bytes fit in the 84 free, so the refused copy is the only cause of
// failure.
TEST_F(OrvCacheSpill, AFailedReStoreKeepsTheOldImage) {
  for (const char *key : {"K1", "K3"}) {  // on disk, in memory
    SCOPED_TRACE(key);
    TextDPI refusing(std::string(10, 'r'));
    refusing.refuseCopy = true;
    OrvCacheToken stored = OrvInvalidToken;
    EXPECT_EQ(failure(cache->putByKey(stored, key, refusing)), "Function: TextDPI::copyToBytes: refused");
    EXPECT_EQ(cache->usedSize, 516u);
  }
  // K3 is fetched first, while it is still in memory. Fetching K1 first would spill K3, and its
  // check would then go through the disk.
  EXPECT_EQ(fetch(*cache, "K3", 100), std::string(100, '3'));
  EXPECT_EQ(fetch(*cache, "K1", 100), std::string(100, '1'));
}

// The image is loaded and charged before the object is asked to take it, so a refusal comes too
// late to undo the load. K3 was spilled for it, hence 516 again, and the next fetch is served from
// memory.
TEST_F(OrvCacheSpill, ARefusedReadBackLeavesTheItemInMemoryAndCharged) {
  TextDPI refusing(std::string(100, '?'));
  refusing.refuseImage = true;
  EXPECT_EQ(failure(cache->getByKey("K1", refusing)), "Function: TextDPI::initializeFromBytes: refused");
  EXPECT_EQ(token("K1")->state, OrvCacheItemState::InRam);
  EXPECT_EQ(cache->usedSize, 516u);
  EXPECT_EQ(fetch(*cache, "K1", 100), std::string(100, '1'));
}

// The destructor must go by the keys it holds and its own process id. One decoy has a held key
// with another process id, the other has this process id with a key the cache doesn't hold.
TEST_F(OrvCacheSpill, DestructionDeletesThisProcesssSpillFilesOnly) {
  const std::string otherProcess = "K1-" + std::to_string(getpid() + 1);
  dir.write(otherProcess, "theirs");
  dir.write("K9-" + pid(), "not a key of this cache");
  cache.reset();
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{otherProcess, "K9-" + pid()}));
}

// b's new image needs 1 + 52 + 450 = 503, within the budget of 600, but only 294 bytes are free,
// so a has to be spilled first. When that write fails, b must still have its old image and charge.
TEST(OrvCache, AFailedSpillDuringAReStoreKeepsTheOldImage) {
  korvel::testing::TempDir dir;
  const fs::path folder = dir / "cache";
  fs::create_directory(folder);
  OrvCache cache(600, folder.string());
  ASSERT_TRUE(store(cache, "a", std::string(100, 'a')) == orvNoError);
  ASSERT_TRUE(store(cache, "b", std::string(100, 'b')) == orvNoError);
  // fs::remove deletes a folder only if it is empty, which holds here because 306 of 600 bytes are
  // used and nothing has been spilled yet. The constructor's folder check has already passed.
  fs::remove(folder);  // spill files can no longer be written
  EXPECT_EQ(failure(store(cache, "b", std::string(450, 'B'))),
            "Function: OrvCache::writeToDisk: Can't open '" + folder.string() + "\\a-" + pid() + "'");
  EXPECT_EQ(cache.usedSize, 306u);
  EXPECT_EQ(fetch(cache, "b", 100), std::string(100, 'b'));
}

// 777 bytes fit easily in the budget of 2000, so the failed allocation is the only reason to
// refuse. Key a replaces an image and b would be new.
TEST(OrvCache, NoMemoryForAnImageChangesNothing) {
  korvel::testing::TempDir dir;
  OrvCache cache(2000, dir.path().string());
  ASSERT_TRUE(store(cache, "a", "0123456789") == orvNoError);
  for (const char *key : {"a", "b"}) {
    // Set again in each round, since a setting lasts for one failure: in the next test a second
    // fetch of the same size succeeds without a reset.
    failingAllocationSize = 777;
    EXPECT_EQ(failure(store(cache, key, std::string(777, 'n'))),
              "Function: OrvCache::put: Failed in 'new bytes array'.");
  }
  EXPECT_EQ(fetch(cache, "a", 10), "0123456789");
  EXPECT_EQ(tokenOf(cache, "b"), OrvInvalidToken);
  EXPECT_EQ(cache.usedSize, 63u);
}

TEST(OrvCache, NoMemoryToReadBackLeavesTheImageOnDisk) {
  korvel::testing::TempDir dir;
  OrvCache cache(2000, dir.path().string());
  ASSERT_TRUE(store(cache, "a", std::string(777, 'a')) == orvNoError);
  // a costs 830 and b 1253, together 2083 against a budget of 2000, so a's image goes to disk.
  ASSERT_TRUE(store(cache, "b", std::string(1200, 'b')) == orvNoError);  // spills a
  ASSERT_TRUE(fs::exists(dir / ("a-" + pid())));
  // The buffer is refused before the spill file is given up: the item stays OnDisk, its file
  // remains, and the repeated fetch below gets the full image.
  failingAllocationSize = 777;
  EXPECT_EQ(fetch(cache, "a", 777), "Function: OrvCache::readItemFromCache: Failed in 'new bytes array'.");
  EXPECT_EQ(tokenOf(cache, "a")->state, OrvCacheItemState::OnDisk);
  EXPECT_TRUE(fs::exists(dir / ("a-" + pid())));
  EXPECT_EQ(fetch(cache, "a", 777), std::string(777, 'a'));
}

// "0" sorts before "a", so it is spilled first but frees nothing. With 94 bytes free and 153
// needed for b, a has to follow.
TEST(OrvCache, AZeroLengthImageIsSpilledAsAnEmptyFile) {
  korvel::testing::TempDir dir;
  OrvCache cache(300, dir.path().string());
  ASSERT_TRUE(store(cache, "0", "") == orvNoError);
  ASSERT_TRUE(store(cache, "a", std::string(100, 'a')) == orvNoError);
  ASSERT_TRUE(store(cache, "b", std::string(100, 'b')) == orvNoError);
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"0-" + pid(), "a-" + pid()}));
  EXPECT_EQ(fs::file_size(dir / ("0-" + pid())), 0u);
  EXPECT_EQ(fetch(cache, "0", 0), "");
  const OrvCacheToken token = tokenOf(cache, "0");
  EXPECT_EQ(token->state, OrvCacheItemState::InRam);
  EXPECT_EQ(token->bytes, nullptr);
}

// Each thread stores and reads back keys of its own; together they need
// several times the budget, so their calls spill each other's images.
TEST(OrvCache, ThreadsSharingTheCacheKeepEveryImageAndTheCharges) {
  korvel::testing::TempDir dir;
  // The images and fixed charges come to 12840 bytes against 8000, so spilling can't be avoided,
  // while the fixed part alone fits and room can be made.
  OrvCache cache(8000, dir.path().string());  // 80 keys: 4480 fixed, 8360 of images
  struct Work {
    OrvCache *cache;
    int thread;
    int failures = 0;
  };
  std::vector<Work> work;
  // The vector is filled completely before any thread starts, because the threads keep pointers to
  // its elements and a later push_back could move them.
  for (int t = 0; t < 8; ++t) work.push_back(Work{&cache, t});
  std::vector<std::unique_ptr<drosk_platform::Thread>> threads;
  for (Work &w : work) {
    threads.push_back(std::make_unique<drosk_platform::Thread>());
    ASSERT_TRUE(threads.back()->start(
        [](void *argument) -> std::uint32_t {
          Work &w = *static_cast<Work *>(argument);
          for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 10; ++k) {
              const std::string key = "t" + std::to_string(w.thread) + "-" + std::to_string(k);
              const std::string image(100 + k, static_cast<char>('a' + w.thread));
              // Another thread may spill this image between the store and the fetch, which then
              // has to read it back from disk. Each key belongs to one thread, so the expected
              // image is known.
              if (store(*w.cache, key, image) != orvNoError || fetch(*w.cache, key, image.size()) != image)
                ++w.failures;
            }
          return 0;
        },
        &w));
  }
  // Joining first makes it valid to read the failure counts and the tokens below without a lock.
  for (auto &thread : threads) thread->join();
  std::uint32_t charges = 0;
  for (const Work &w : work) {
    EXPECT_EQ(w.failures, 0);
    for (int k = 0; k < 10; ++k) {
      const OrvCacheToken token = tokenOf(cache, "t" + std::to_string(w.thread) + "-" + std::to_string(k));
      ASSERT_NE(token, OrvInvalidToken);
      const bool inRam = token->state == OrvCacheItemState::InRam;
      // Recomputes the charge from the items themselves: key and 52 bytes always, the image only
      // while it is in memory. A charge lost or counted twice by overlapping calls would show as a
      // difference.
      charges += static_cast<std::uint32_t>(token->key.size()) + 52 + (inRam ? token->byteCount : 0);
    }
  }
  EXPECT_EQ(cache.usedSize, charges);
  EXPECT_LT(cache.usedSize, 8000u);
  EXPECT_FALSE(entries(dir.path()).empty());  // the images did not all fit
}

// One unsuitable character switches the whole key to hex after a leading '%': in "a/b" the bytes
// 61, 2f and 62 give "%612f62". A plain key such as "plain.key" is used as it stands.
TEST(OrvCache, KeysThatCouldLeaveTheFolderAreSpilledUnderHexNames) {
  const struct {
    const char *key;
    const char *name;
  } cases[] = {
      {"plain.key", "plain.key"},
      {"a/b", "%612f62"},
      {"..\\up", "%2e2e5c7570"},
      {"..", "%2e2e"},
      {"../../escape", "%2e2e2f2e2e2f657363617065"},
      {"c:d", "%633a64"},
      {"tab\tkey", "%746162096b6579"},
      {"%41", "%253431"},  // the mark itself, so no plain key looks encoded
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    korvel::testing::TempDir dir;
    const fs::path folder = dir / "cache";
    fs::create_directory(folder);
    {
      OrvCache cache(600, folder.string());
      ASSERT_TRUE(store(cache, c.key, std::string(200, 'k')) == orvNoError);
      // '~' sorts after the first character of every key in the table, so the key under test is
      // the first to be spilled.
      ASSERT_TRUE(store(cache, "~big", std::string(300, 'b')) == orvNoError);  // spills the key's image
      const std::string name = std::string(c.name) + "-" + pid();
      EXPECT_EQ(entries(folder), std::set<std::string>{name});
      // The parent folder is checked too, since a key such as "../../escape" used as a path would
      // put its file outside the cache folder.
      EXPECT_EQ(entries(dir.path()), std::set<std::string>{"cache"});
      EXPECT_EQ(fs::file_size(folder / name), 200u);
      EXPECT_EQ(fetch(cache, c.key, 200), std::string(200, 'k'));
      // The fetch has brought the key's image back to memory. This larger image forces it out
      // again, so the destructor has a spill file under the encoded name to delete.
      ASSERT_TRUE(store(cache, "~big", std::string(450, 'b')) == orvNoError);  // and again
    }
    EXPECT_TRUE(entries(folder).empty());
  }
}

}  // namespace orv_cache_test
