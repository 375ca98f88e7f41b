/*
 * Checks how FDTFVData and its verifier load a training folder, and what is left when a file is
 * missing or damaged. The load reads the attribute file, then 17 tables, then 17 decoders, and
 * stops at the first failure, so the number of filled tables and decoders tells how far it came.
 * The suite writes one good folder; cases that need damage work on a copy of it, then build the
 * data and look at isReady and at the verifier. The last cases cover the other verifier kinds and
 * the holder that answers for whichever kind was built.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>
#include <fstream>
#include <string>

#include "FDTFVData.h"
#include "FDTrainingFiles.h"
#include "temp_dir.h"

namespace {

// An empty vector marks a table that was not loaded, so the count gives the progress of a load
// that failed.
std::int32_t loadedTables(const FDS2Verifier &v) {
  std::int32_t n = 0;
  for (const auto &t : v.tables) n += t.empty() ? 0 : 1;
  return n;
}

std::int32_t loadedDecoders(const FDS2Verifier &v) {
  std::int32_t n = 0;
  for (const auto &d : v.decoders) n += d.empty() ? 0 : 1;
  return n;
}

}  // namespace

// One written training folder for the suite; each case copies it and
// damages its copy.
class FDS2Loader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new korvel::testing::TempDir;
    FDTrainingDesign design;
    // The value depends on the attribute, the row and the position, so a table read into the wrong
    // slot or with the wrong row length gives other bytes.
    design.code = [](std::int32_t a, std::int32_t v, std::int32_t p) {
      return static_cast<std::uint8_t>((a * 7 + v + p) & 0xff);
    };
    design.decoder = [](std::int32_t a, std::int32_t k) { return static_cast<float>(a) + 0.25f * static_cast<float>(k); };
    // A count, then one index and threshold per line. The 2e3 makes the reader take exponent
    // notation as well.
    design.attributeFile = "3\n0 0.5\n7 -1.25\n16 2e3\n";
    writeTrainingFiles(folder->path() / "good", design);
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  // The copy goes into the fixture's own temporary folder, which is new for each case, so the
  // shared good folder stays intact. Names need to differ only within one case; copying over
  // existing files would throw.
  std::filesystem::path copyOfGood(const std::string &name) {
    const std::filesystem::path copy = local.path() / name;
    std::filesystem::copy(folder->path() / "good", copy, std::filesystem::copy_options::recursive);
    return copy;
  }

  // Valid only for data built with kind 1, since s2() is null for other kinds and is dereferenced
  // here. The reference lives no longer than the data.
  static const FDS2Verifier &verifierOf(const FDTFVData &data) { return *data.getVerifier().s2(); }

  static korvel::testing::TempDir *folder;
  korvel::testing::TempDir local;
};

korvel::testing::TempDir *FDS2Loader::folder = nullptr;


TEST_F(FDS2Loader, CompleteFolderLoadsEveryFileAndSetsTheOwner) {
  FDTFVData data((folder->path() / "good").string(), 3, 1);
  ASSERT_TRUE(data.isReady());
  EXPECT_TRUE(data.loaded);
  const FDS2Verifier &v = verifierOf(data);
  EXPECT_FALSE(v.cascade);
  EXPECT_EQ(v.entryCount, 3);
  EXPECT_EQ(v.attributeEntries[1].index, 7);
  EXPECT_DOUBLE_EQ(v.attributeEntries[1].threshold, -1.25);
  EXPECT_DOUBLE_EQ(v.attributeEntries[2].threshold, 2000.0);
  // Only three entries were announced; an unused slot keeps index -1.
  EXPECT_EQ(v.attributeEntries[3].index, -1);
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    EXPECT_EQ(v.tableSizes[a], 6561 * FDS2Verifier::kPositions[a]);
    // Tables are stored row by row with kPositions[a] bytes to a row, so byte 1000 belongs to row
    // 1000 / positions and position 1000 % positions.
    EXPECT_EQ(v.tables[a][1000], static_cast<std::uint8_t>((a * 7 + 1000 / FDS2Verifier::kPositions[a] +
                                                             1000 % FDS2Verifier::kPositions[a]) & 0xff));
    // The last of the 256 decoder numbers: 0.25 * 255 = 63.75 on top of the attribute number.
    EXPECT_FLOAT_EQ(v.decoders[a][255], static_cast<float>(a) + 63.75f);
  }
  // 649539 is 6561 * 99, so the last attribute has 99 positions.
  EXPECT_EQ(v.tableSizes[16], 649539);
  EXPECT_EQ(v.featureCount, 2731);
  EXPECT_EQ(v.codeStride, 2720);
  EXPECT_EQ(v.patchWidth, 64);
  // Three views were asked for, and a finished load sets this to 1. After a failed load it is
  // still 3.
  EXPECT_EQ(data.views, 1);
  EXPECT_DOUBLE_EQ(data.rejectBase, -2770.0);
  EXPECT_DOUBLE_EQ(data.acceptLevel, 200.0);
  EXPECT_EQ(data.patches.size(), 12u);
  EXPECT_EQ(data.eye1Columns, (std::vector<std::int32_t>{20, 20, 20}));
  EXPECT_EQ(data.eye2Columns, (std::vector<std::int32_t>{35, 35, 35}));
  EXPECT_EQ(data.eyePairs().nextId(), 0);
}

TEST_F(FDS2Loader, AttributeFileOfJustZeroLoadsWithEverySlotEmpty) {
  const auto dir = copyOfGood("zero");
  // Opening the stream truncates the file, so the three good entries are gone and only the count
  // remains.
  std::ofstream(dir / "S2" / "attributeFileL") << "0";
  FDTFVData data(dir.string(), 3, 1);
  ASSERT_TRUE(data.isReady());
  // The size is asserted first, as the loop below would pass on an empty vector without checking
  // anything.
  ASSERT_EQ(verifierOf(data).attributeEntries.size(), 17u);
  for (const FDAttributeEntry &e : verifierOf(data).attributeEntries) EXPECT_EQ(e.index, -1);
}

TEST_F(FDS2Loader, MissingAttributeFileFailsBeforeAnyTable) {
  const auto dir = copyOfGood("noattr");
  std::filesystem::remove(dir / "S2" / "attributeFileL");
  FDTFVData data(dir.string(), 3, 1);
  EXPECT_FALSE(data.isReady());
  EXPECT_FALSE(data.loaded);
  EXPECT_EQ(loadedTables(verifierOf(data)), 0);
  // The views stay as built: nothing of a failed load reaches the owner.
  EXPECT_EQ(data.views, 3);
}

TEST_F(FDS2Loader, MissingNinthTableFailsAfterEightTables) {
  const auto dir = copyOfGood("noh9");
  // File numbers start at 0, so 8 is the ninth table.
  std::filesystem::remove(fdTableFile(dir, 8));
  FDTFVData data(dir.string(), 3, 1);
  EXPECT_FALSE(data.isReady());
  // Tables 0 to 7 stay filled after the failure, so a filled table does not mean usable data;
  // isReady does.
  EXPECT_EQ(loadedTables(verifierOf(data)), 8);
  EXPECT_EQ(loadedDecoders(verifierOf(data)), 0);
}

TEST_F(FDS2Loader, MissingSeventeenthDecoderFailsAfterEverythingElse) {
  const auto dir = copyOfGood("nod17");
  std::filesystem::remove(fdDecoderFile(dir, 16));
  FDTFVData data(dir.string(), 3, 1);
  EXPECT_FALSE(data.isReady());
  EXPECT_EQ(loadedTables(verifierOf(data)), 17);
  // Decoders are read after all the tables, so this failure leaves 17 tables and the 16 decoders
  // before the missing one.
  EXPECT_EQ(loadedDecoders(verifierOf(data)), 16);
}

// A verifier loaded again takes the files as they are now, into the
// storage its tables had; a table cut short on the way leaves that table
// empty and of no size, and the load fails.
TEST_F(FDS2Loader, LoadedAgainReadsTheFilesAnewIntoTheSameTables) {
  const auto dir = copyOfGood("again");
  FDTFVData data(dir.string(), 3, 1);
  ASSERT_TRUE(data.isReady());
  FDS2Verifier &v = *data.getVerifier().s2();
  std::array<const std::uint8_t *, FDS2Verifier::kAttributes> storage{};
  // The addresses are kept to show below that the second load reuses the buffers. Code that holds
  // such a pointer sees the new bytes after a reload.
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) storage[a] = v.tables[a].data();
  FDTrainingDesign other;
  other.code = [](std::int32_t a, std::int32_t v, std::int32_t p) { return static_cast<std::uint8_t>((a + 3 * v + 5 * p) & 0xff); };
  writeTrainingFiles(dir, other);
  ASSERT_TRUE(v.load(data));
  for (std::int32_t a = 0; a < FDS2Verifier::kAttributes; ++a) {
    EXPECT_EQ(v.tables[a].data(), storage[a]) << a;
    EXPECT_EQ(v.tableSizes[a], 6561 * FDS2Verifier::kPositions[a]);
    const std::int32_t positions = FDS2Verifier::kPositions[a];
    // The expected byte comes from the second design, so a load that kept the old contents would
    // fail here.
    EXPECT_EQ(v.tables[a][1000], other.code(a, 1000 / positions, 1000 % positions)) << a;
  }
  std::filesystem::resize_file(fdTableFile(dir, 4), 100);
  EXPECT_FALSE(v.load(data));
  // All 17 tables were full from the load before. A count of 4 means that 0 to 3 were read again
  // and that those after the cut one were emptied too, so no old table stays behind a failed load.
  EXPECT_EQ(loadedTables(v), 4);
  EXPECT_TRUE(v.tables[4].empty());
  EXPECT_EQ(v.tableSizes[4], 0);
}

// Files the reader once took without a check: each must fail the load.
TEST_F(FDS2Loader, DamagedFilesFailTheLoad) {
  struct Case {
    const char *name;
    std::function<void(const std::filesystem::path &)> damage;
  };
  const Case cases[] = {
      {"eighteen entries", [](const std::filesystem::path &d) {
         // One entry more than the 17 slots. The entries themselves are well formed, so the count
         // is what must be refused.
         std::string text = "18\n";
         for (int i = 0; i < 18; ++i) text += "1 1.0\n";
         std::ofstream(d / "S2" / "attributeFileL") << text;
       }},
      {"negative count", [](const std::filesystem::path &d) { std::ofstream(d / "S2" / "attributeFileL") << "-1"; }},
      {"fewer entries than announced",
       [](const std::filesystem::path &d) { std::ofstream(d / "S2" / "attributeFileL") << "2\n0 1.5\n"; }},
      {"no count", [](const std::filesystem::path &d) { std::ofstream(d / "S2" / "attributeFileL") << "none"; }},
      {"short table", [](const std::filesystem::path &d) {
         // Table 2 has 6561 * 63 = 413343 bytes; one byte less is already too short.
         std::filesystem::resize_file(fdTableFile(d, 2), 413343 - 1);
       }},
      {"255 decoder numbers", [](const std::filesystem::path &d) {
         std::string text;
         // A decoder has 256 numbers, so this one is short by a single number.
         for (int i = 0; i < 255; ++i) text += "1.5 ";
         std::ofstream(fdDecoderFile(d, 4)) << text;
       }},
      {"decimal comma in a decoder", [](const std::filesystem::path &d) {
         std::string text;
         // There are 256 items here, so the number of items is right and only the comma can make
         // the load fail.
         for (int i = 0; i < 256; ++i) text += "1,5 ";
         std::ofstream(fdDecoderFile(d, 0)) << text;
       }},
  };
  int i = 0;
  for (const Case &c : cases) {
    // The running number gives each case a folder of its own, so damage from one does not reach
    // the next.
    const auto dir = copyOfGood("damaged" + std::to_string(i++));
    c.damage(dir);
    FDTFVData data(dir.string(), 3, 1);
    EXPECT_FALSE(data.isReady()) << c.name;
  }
}

TEST_F(FDS2Loader, FolderEndingInABackslashStillGetsTheS2Folder) {
  // On a POSIX system a backslash is an ordinary character in a file name, so the path as given
  // names no existing folder. The load succeeds only if the backslash is taken as a trailing
  // separator.
  FDTFVData data((folder->path() / "good").string() + "\\", 3, 1);
  EXPECT_TRUE(data.isReady());
}

TEST_F(FDS2Loader, FolderPathBeyondTheOldBufferLengthLoads) {
  std::filesystem::path dir = local.path();
  // Six names of 40 characters with their separators add 246 characters to the temporary path.
  for (int i = 0; i < 6; ++i) dir /= std::string(40, static_cast<char>('a' + i));
  // Only the parent is created, as the copy makes the last folder itself.
  std::filesystem::create_directories(dir.parent_path());
  std::filesystem::copy(folder->path() / "good", dir, std::filesystem::copy_options::recursive);
  // Makes sure that the path is really long enough, however short the temporary folder's own path
  // is.
  ASSERT_GT(dir.string().size(), 248u);
  FDTFVData data(dir.string(), 3, 1);
  EXPECT_TRUE(data.isReady());
}

TEST_F(FDS2Loader, ReadersTakeAnExplicitFolderAndNames) {
  FDTFVData data((folder->path() / "good").string(), 3, 1);
  FDS2Verifier &v = *data.getVerifier().s2();
  const auto dir = copyOfGood("renamed");
  std::filesystem::rename(dir / "S2" / "attributeFileL", dir / "S2" / "attributes");
  // A null name stands for the default attributeFileL, which the rename took away, so the same
  // folder fails here and loads once the new name is given.
  EXPECT_FALSE(v.readAttributeFile(dir.string().c_str(), nullptr));
  EXPECT_TRUE(v.readAttributeFile(dir.string().c_str(), "attributes"));
  EXPECT_FALSE(v.readTables((local.path() / "nowhere").string().c_str(), nullptr, nullptr));
  // Null names select the default table files, which the rename left alone.
  EXPECT_TRUE(v.readTables(dir.string().c_str(), nullptr, nullptr));
}

TEST(FDVerifier, OnlyKindOneBuildsTheTrainedVerifier) {
  FDTFVData data("/nonexistent-training-folder", 0, 2);
  EXPECT_FALSE(data.isReady());
  EXPECT_FALSE(data.loaded);
  EXPECT_EQ(data.getVerifier().s2(), nullptr);
  EXPECT_EQ(data.getVerifier().kind(), 2);
  // A request for 0 views ends up as 3.
  EXPECT_EQ(data.requestedViews, 3);
  // Without a trained verifier the score is 0 and the canonical pairs stay empty; neither call
  // needs loaded data.
  EXPECT_DOUBLE_EQ(data.score(0), 0.0);
  FDEyePairList pairs;
  data.canonicalEyePairs(pairs);
  EXPECT_EQ(pairs.nextId(), 0);
}

TEST_F(FDS2Loader, TheHolderAnswersFromTheVerifierOfItsKind) {
  // Turns the pairs into plain arrays, which can be compared with == and printed when a check
  // fails.
  const auto pairsOf = [](const PointPairList &list) {
    std::vector<std::array<float, 4>> out;
    for (const PointPair &p : list) out.push_back({p.row1, p.column1, p.row2, p.column2});
    return out;
  };
  const std::string good = (folder->path() / "good").string();

  FDTFVData trained(good, 3, 1);
  const FaceVerifierHolder &s2 = trained.getVerifier().getHolder();
  EXPECT_EQ(s2.kind, 1);
  EXPECT_EQ(s2.owner, &trained);
  EXPECT_EQ(s2.getImplementation(), trained.getVerifier().s2());
  EXPECT_TRUE(s2.isLoaded());
  EXPECT_TRUE(trained.loaded);
  EXPECT_FALSE(verifierOf(trained).cascade);
  const std::array<float, 4> view1{28, 20, 28, 35};
  // Three equal pairs, one for each view asked for, although the finished load has set views to 1.
  EXPECT_EQ(pairsOf(s2.getPointPairs()), (std::vector<std::array<float, 4>>(3, view1)));
  FDEyePairList canonical;
  trained.canonicalEyePairs(canonical);
  EXPECT_EQ(canonical.nextId(), 3);

  // Any other kind holds the pose verifier, which has no data to load, and
  // answers with its owner's point pairs, whatever the folder holds.
  for (const std::int32_t kind : {0, 2, 7}) {
    SCOPED_TRACE(kind);
    FDTFVData pose(good, 3, kind);
    const FaceVerifierHolder &holder = pose.getVerifier().getHolder();
    EXPECT_EQ(holder.kind, kind);
    ASSERT_NE(holder.getImplementation(), nullptr);
    // The cast is valid only because kinds other than 1 hold a PoseFaceVerifier; with kind 1 the
    // object would be of another type.
    EXPECT_EQ(static_cast<PoseFaceVerifier *>(holder.getImplementation())->owner, &pose);
    EXPECT_FALSE(holder.isLoaded());
    EXPECT_FALSE(pose.isReady());
    EXPECT_TRUE(holder.getPointPairs().empty()) << "no views yet";
    // The pose verifier has no load that would set up the views, so the list is empty until this
    // call.
    pose.setViews();
    EXPECT_EQ(pairsOf(holder.getPointPairs()), pairsOf(pose.makePointPairs()));
    EXPECT_EQ(holder.getPointPairs().size(), 3u);
    pose.eye1Columns[2] = 19;
    // The changed column shows at once, so the holder builds the pairs from its owner on every
    // call and keeps no copy.
    EXPECT_EQ(holder.getPointPairs()[2].column1, 19.0f);
    EXPECT_DOUBLE_EQ(pose.score(0), 0.0);
  }

  const FaceVerifierHolder empty(nullptr, 1);
  // Without an owner the requested kind 1 is not taken over: the kind reads -1 and the getters
  // answer null, false or an empty list.
  EXPECT_EQ(empty.kind, -1);
  EXPECT_EQ(empty.owner, nullptr);
  EXPECT_EQ(empty.letter, nullptr);
  EXPECT_EQ(empty.getImplementation(), nullptr);
  EXPECT_FALSE(empty.isLoaded());
  EXPECT_TRUE(empty.getPointPairs().empty());
}
