// Keys and queries: validation, finding with and without creation, listing
// with indexes, ranges, wildcards and key lists, removal, and keys that
// must find nothing.
#include <gtest/gtest.h>

#include "PmtKeyListRegistry.h"
#include "PmtOccurrenceSet.h"
#include "PmtTestDefinition.h"
#include "pmtValidateKey.h"

namespace pmt_query_test {

using namespace pmt_test_definition;
using Paths = std::vector<std::string>;

const char *const kKey = "queries";

// A tree with CaptureConditions.Aperture, A.B[0..2] with D (and E on B[1]),
// A.C, V[0..1], W[0..1] and Make.
ZnSmartPtr<PmtMetadata> filledTree() {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  for (const char *key : {"CaptureConditions.Aperture", "A.B[0].D", "A.B[1].D", "A.B[1].E", "A.B[2].D", "A.C", "V[1]",
                          "W", "Make"})
    EXPECT_FALSE(tree->getMetadata(key, true).isNull()) << key;
  return tree;
}

TEST(PmtQuery, KeyValidation) {
  const struct {
    const char *key;
    bool passes;
    const char *becomes;
  } cases[] = {
      {"", true, ""},        {"A.B", true, "A.B"},       {"?.A", true, "?.A"},     {"*", true, "*"},
      {"*[*]", true, "*[*]"}, {"A*", true, "A*"},        {"A.B*[1]", true, "A.B*[1]"}, {"A[*].B[*]", true, "A[*].B[*]"},
      {"A*.B", false, ""},   {"A**", false, ""},         {"A*[1]x", false, ""},    {"A*[1", false, ""},
      {"*.A", true, ""},     {"1A", true, ""},           {"_A", true, ""},         {".A", true, ""},
      {"[1]", true, ""},     {"A.*.B", false, ""},       {"A[*]*", true, "A[*]*"},
  };
  for (const auto &c : cases) {
    ptstring<char> key(c.key);
    EXPECT_EQ(pmtValidateKey(key), c.passes) << c.key;
    if (c.passes) {
      EXPECT_STREQ(key.c_str(), c.becomes) << c.key;
    }
  }
}

TEST(PmtQuery, OccurrenceSets) {
  const struct {
    const char *step;
    bool valid;
    std::vector<std::int32_t> indexes;
  } cases[] = {
      {"A[3]", true, {3}},          {"A[1, 2 4]", true, {1, 2, 4}}, {"A[0-3]", true, {0, 1, 2, 3}},
      {"A[2-2]", true, {2}},        {"A[3-1]", true, {}},         {"A[1,1]", true, {1, 1}},
      {"A[]", false, {}},           {"A[1", false, {}},           {"[1]", false, {}},
      {"A[x]", false, {}},          {"A[1,,,2]", false, {}},      {"A[,1]", false, {}},
      {"A[1,]", false, {}},         {"A[4294967296]", false, {}}, {"A[2147483648]", false, {}},
      {"A[0-4294967295]", false, {}}, {"A[0-100000]", false, {}}, {"A[1]x", true, {1}},
      {"A[-2]", true, {0, 1, 2}},   {"A[**]", false, {}},
  };
  for (const auto &c : cases) {
    PmtOccurrenceSet set;
    ptstring<char> step(c.step);
    EXPECT_EQ(set.parse(step), c.valid) << c.step;
    if (!c.valid) continue;
    EXPECT_EQ(set.mIndexes, c.indexes) << c.step;
    EXPECT_STREQ(step.c_str(), "A") << c.step;
  }
  PmtOccurrenceSet none;
  EXPECT_EQ(none.first(), 0);
  EXPECT_EQ(none.next(), -1);
  PmtOccurrenceSet all;
  ptstring<char> step("A[*]");
  ASSERT_TRUE(all.parse(step));
  EXPECT_TRUE(all.mAll);
  EXPECT_EQ(all.first(), -1);
  PmtOccurrenceSet two;
  two.add(5);
  EXPECT_TRUE(two.mSingle);
  two.add(6);
  EXPECT_FALSE(two.mSingle);
  EXPECT_EQ(two.first(), 5);
  EXPECT_EQ(two.next(), 6);
  EXPECT_EQ(two.next(), -1);
}

TEST(PmtQuery, FindingNodes) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  EXPECT_TRUE(tree->getMetadata("CaptureConditions.Aperture", false).isNull());
  EXPECT_TRUE(composite(tree)->mEntries[0]->element->isEmpty());
  ZnSmartPtr<PmtMetadata> aperture = tree->getMetadata("CaptureConditions.Aperture", true);
  ASSERT_FALSE(aperture.isNull());
  EXPECT_STREQ(aperture->getTypeName().c_str(), "float");
  EXPECT_EQ(aperture, tree->getMetadata("CaptureConditions.Aperture", false));
  EXPECT_STREQ(aperture->mParent->mName.c_str(), "CaptureConditions");

  ZnSmartPtr<PmtMetadata> v2 = tree->getMetadata("V[2]", true);
  EXPECT_EQ(tree->getMetadata("V[2-2]", false), v2);
  for (const char *key : {"V[1,2]", "V[*]", "V[0-3]", "V[]", "V[1", "1V", "V*.X", "*.V", "V.x", "Nope", "*", "?",
                          "CaptureConditions.Aperture.More", "CaptureConditions..Aperture"})
    EXPECT_TRUE(tree->getMetadata(key, true).isNull()) << key;
  EXPECT_EQ(tree->getMetadata("V[1]x", false), tree->getMetadata("V[1]", false));
  // Leaves end a walk: a leaf has nothing below it.
  EXPECT_TRUE(aperture->getMetadata("X", true).isNull());
  EXPECT_TRUE(aperture->getMetadataList("*", true, 0).empty());
}

TEST(PmtQuery, Listing) {
  ZnSmartPtr<PmtMetadata> tree = filledTree();
  const Paths everything = {"CaptureConditions.Aperture", "A.B[0].D", "A.B[1].D", "A.B[1].E", "A.B[2].D", "A.C",
                            "V[0]", "V[1]", "W[0]", "W[1]", "Make"};
  const struct {
    const char *key;
    Paths paths;
  } cases[] = {
      {"", everything},
      {"*[*]", everything},
      {"*", {"CaptureConditions.Aperture", "A.B[0].D", "A.C", "V[0]", "W[0]", "Make"}},
      {"A.B[*].D", {"A.B[0].D", "A.B[1].D", "A.B[2].D"}},
      {"A.B[2,0].D", {"A.B[2].D", "A.B[0].D"}},
      {"A.B[0-1].?", {"A.B[0].D", "A.B[1].D", "A.B[1].E"}},
      {"A.B[1].*", {"A.B[1].D", "A.B[1].E"}},
      {"A", {}},
      {"A.C.X", {"A.C"}},
      // A leaf ends the walk, so the leaves among the children come too.
      {"?.Aperture", {"CaptureConditions.Aperture", "V[0]", "W[0]", "Make"}},
      {"V[*]", {"V[0]", "V[1]"}},
      {"V[3-1]", {}},
      {"W*", {"W[0]"}},
      {"W*[*]", {"W[0]", "W[1]"}},
      {"M?", {"Make"}},
      {"A*.B", {}},
      {"Nope", {}},
  };
  for (const auto &c : cases) EXPECT_EQ(pathsOf(tree->getMetadataList(c.key, false, 0)), c.paths) << c.key;
  // The list form handles its keys in order, keeping duplicates.
  EXPECT_EQ(pathsOf(tree->getMetadataList(PmtKeyList{"Make", "V[1]", "Make"}, false, 0)),
            (Paths{"Make", "V[1]", "Make"}));
  // Modes other than 0, 1 and 2 do nothing.
  EXPECT_TRUE(tree->getMetadataList("Make", false, 3).empty());
}

TEST(PmtQuery, ListingWithCreation) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  // The empty key never creates.
  EXPECT_TRUE(tree->getMetadataList("", true, 0).empty());
  // A bounded element listed with "[*]" is filled to its bound.
  EXPECT_EQ(pathsOf(tree->getMetadataList("V[*]", true, 0)), (Paths{"V[0]", "V[1]", "V[2]", "V[3]", "V[4]"}));
  EXPECT_EQ(pathsOf(tree->getMetadataList("A.B[1].D", true, 0)), (Paths{"A.B[1].D"}));
  EXPECT_EQ(pathsOf(tree->getMetadataList("A.B[*].D", false, 0)), (Paths{"A.B[1].D"}));
}

TEST(PmtQuery, KeyLists) {
  ZnSmartPtr<PmtMetadata> tree = filledTree();
  pmtMetadataRegistry().setKeyList("q_exif_persist", {"Make", "A.C"});
  pmtMetadataRegistry().setKeyList("q_exif_more", {"A.C", "V[1]"});
  EXPECT_EQ(pathsOf(tree->getMetadataList("q_exif_persist", false, 1)), (Paths{"A.C", "Make"}));
  EXPECT_EQ(pathsOf(tree->getMetadataList("q_exif*", false, 1)), (Paths{"A.C", "Make", "V[1]"}));
  EXPECT_TRUE(tree->getMetadataList("q_exif_persist", false, 0).empty());
  EXPECT_EQ(pathsOf(tree->getMetadataList("Make", false, 2)), (Paths{"Make"}));
  EXPECT_EQ(pathsOf(tree->getMetadataList(PmtKeyList{"q_exif_persist", "Make"}, false, 2)),
            (Paths{"A.C", "Make", "Make"}));
  tree->removeMetadata("q_exif_persist", 1);
  EXPECT_TRUE(tree->getMetadata("Make", false).isNull());
  EXPECT_TRUE(tree->getMetadata("A.C", false).isNull());
  EXPECT_FALSE(tree->getMetadata("V[1]", false).isNull());
}

TEST(PmtQuery, Removal) {
  const struct {
    const char *key;
    Paths left;
  } cases[] = {
      {"A.B[0,1]", {"A.B[0].D", "A.B[0].E", "A.C"}},  // the first, then the one that was third
      {"A.B[*]", {"A.C"}},
      {"A.B[1].E", {"A.B[0].D", "A.B[1].D", "A.B[2].D", "A.C"}},
      {"A*.X", {}},  // the whole first occurrence of A
      {"?.X", {}},
      {"A.?", {"A.B[0].D", "A.B[0].E", "A.B[1].D"}},  // occurrence 0 of B and C; the rest renumbered
      {"A.B[*].D", {"A.B[1].E", "A.C"}},
      {"A.B[5].D", {"A.B[0].D", "A.B[1].D", "A.B[1].E", "A.B[2].D", "A.C"}},
      {"A.B[x]", {"A.B[0].D", "A.B[1].D", "A.B[1].E", "A.B[2].D", "A.C"}},
  };
  for (const auto &c : cases) {
    ZnSmartPtr<PmtMetadata> tree = filledTree();
    tree->removeMetadata(c.key, 0);
    Paths left = pathsOf(tree->getMetadataList("A.*[*]", false, 0));
    EXPECT_EQ(left, c.left) << c.key;
  }
  ZnSmartPtr<PmtMetadata> tree = filledTree();
  tree->removeMetadata("*[*]", 1);
  EXPECT_EQ(pathsOf(tree->getMetadataList("", false, 0)).size(), 11u);
  tree->removeMetadata("*[*]", 0);
  EXPECT_TRUE(tree->getMetadataList("", false, 0).empty());
  for (const PmtElementEntry *entry : composite(tree)->mEntries) EXPECT_TRUE(entry->element->isEmpty());
  tree = filledTree();
  tree->removeMetadata("", 2);
  EXPECT_TRUE(tree->getMetadataList("", false, 0).empty());
  tree = filledTree();
  tree->removeMetadata(PmtKeyList{"Make", "V[0]", "*"}, 0);
  EXPECT_EQ(pathsOf(tree->getMetadataList("", false, 0)), (Paths{"W[0]"}));
}

TEST(PmtQuery, MalformedKeysFindNothingAndChangeNothing) {
  const char *const keys[] = {"A.B[1", "A.B]1[", "A.B[[1]]", "A.B[99999999999].D", "A.B[2-1].D", "A.B[0-1", "**",
                              "A.*.*", "*A", "A.B[ 1]", "A.B[1,]", "\x80\xFF", "...",
                              "A.B[0-2147483647].D", "A..B"};
  for (const char *key : keys) {
    ZnSmartPtr<PmtMetadata> tree = filledTree();
    const Paths before = pathsOf(tree->getMetadataList("", false, 0));
    EXPECT_TRUE(tree->getMetadata(key, true).isNull()) << key;
    const PmtMetadataListIterator listed = tree->getMetadataList(key, true, 2);
    EXPECT_EQ(pathsOf(tree->getMetadataList("", false, 0)), before) << key;
    EXPECT_LE(listed.size(), 4u) << key;
  }
  ZnSmartPtr<PmtMetadata> tree = filledTree();
  EXPECT_TRUE(tree->getMetadata(ptstring<char>("Make\0X", 6), true).isNull());
  EXPECT_TRUE(tree->getMetadata(ptstring<char>("Ma\0ke", 5), true).isNull());
}

TEST(PmtQuery, ListCursor) {
  PmtMetadataListIterator empty;
  EXPECT_TRUE(empty.first().isNull());
  EXPECT_TRUE(empty.next().isNull());
  ZnSmartPtr<PmtMetadata> tree = filledTree();
  PmtMetadataListIterator list = tree->getMetadataList("V[*]", false, 0);
  ZnSmartPtr<PmtMetadata> first = list.first();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(list.current(), first);
  EXPECT_STREQ(first->getPath(true).c_str(), "V[0]");
  EXPECT_STREQ(list.next()->getPath(true).c_str(), "V[1]");
  EXPECT_TRUE(list.next().isNull());
  EXPECT_TRUE(list.next().isNull());
  EXPECT_TRUE(list.current().isNull());
  EXPECT_EQ(list.first(), first);
  PmtMetadataListIterator copy = list;
  EXPECT_EQ(copy.current(), first);
  EXPECT_EQ(copy.next(), list.next());
}

}  // namespace pmt_query_test

namespace pmt_query_test {

// Keys made of the characters keys are built from, in every order: the
// tree survives them and stays consistent, each listed leaf found again by
// its own path.
TEST(PmtQuery, ScrambledKeysKeepTheTreeConsistent) {
  const std::string alphabet = "AB.[]*?-, 0123xVWDCE";
  std::uint32_t state = 12345;
  const auto nextRandom = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  ZnSmartPtr<PmtMetadata> tree = filledTree();
  for (int round = 0; round < 3000; ++round) {
    std::string key;
    const std::uint32_t length = nextRandom() % 12;
    for (std::uint32_t i = 0; i < length; ++i) key += alphabet[nextRandom() % alphabet.size()];
    switch (round % 3) {
      case 0: tree->getMetadata(key.c_str(), true); break;
      case 1: tree->getMetadataList(key.c_str(), true, 2); break;
      default: tree->removeMetadata(key.c_str(), 0); break;
    }
  }
  tree->getMetadataList("*[*]", true, 0);
  tree->getMetadata("A.B[3].E", true);
  PmtMetadataListIterator leaves = tree->getMetadataList("", false, 0);
  EXPECT_GE(leaves.size(), 10u);
  for (ZnSmartPtr<PmtMetadata> leaf = leaves.first(); !leaf.isNull(); leaf = leaves.next())
    EXPECT_EQ(tree->getMetadata(leaf->getPath(true), false).get(), leaf.get()) << leaf->getPath(true).c_str();
}

}  // namespace pmt_query_test
