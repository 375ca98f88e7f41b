// The label equivalence list: survivors, representatives and the numbering
// order that the labelling's region numbers depend on.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "DroskError.h"
#include "EquivLibraryInfo.h"
#include "EquivList.h"
#include "auLibError.h"

namespace equiv_list_test {

TEST(EquivList, WithoutMergesClassesAreTheLabels) {
  EquivList list(6);
  EXPECT_EQ(list.classCount, 6);
  EXPECT_EQ(list.newLabel(), 6);
  EXPECT_EQ(list.classCount, 7);
  EXPECT_FALSE(list.renumberDue);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list.getClass(i), i);
}

TEST(EquivList, MergingALabelWithItsClassChangesNothing) {
  EquivList list(4);
  EXPECT_EQ(list.merge(2, 2), 2);
  EXPECT_EQ(list.classCount, 4);
  EXPECT_FALSE(list.renumberDue);
  EXPECT_EQ(list.merge(1, 3), 1);
  list.getClass(0);
  EXPECT_EQ(list.merge(3, 1), 3);  // already one class: the first argument
  EXPECT_FALSE(list.renumberDue);
  EXPECT_EQ(list.classCount, 3);
}

TEST(EquivList, TheFirstOfTwoLoneLabelsRepresentsTheirClass) {
  EquivList list(6);
  EXPECT_EQ(list.merge(3, 1), 3);
  EXPECT_TRUE(list.renumberDue);
  // Classes in label order of their representatives: 0, 2, {3,1}, 4, 5.
  const int expected[] = {0, 2, 1, 2, 3, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.getClass(i), expected[i]) << i;
  EXPECT_FALSE(list.renumberDue);

  EquivList other(6);
  other.merge(5, 2);  // the class takes its number at label 5's place
  EXPECT_EQ(other.getClass(2), 4);
  EXPECT_EQ(other.getClass(5), 4);
  EXPECT_EQ(other.getClass(3), 2);
}

TEST(EquivList, TheSmallerClassIsAbsorbedAndTiesKeepTheFirstArgument) {
  EquivList list(8);
  list.merge(0, 1);                 // {0,1}
  list.merge(2, 3);                 // {2,3}
  EXPECT_EQ(list.merge(4, 0), 0);   // lone 4 into {0,1}: survivor 0
  EXPECT_EQ(list.merge(3, 0), 0);   // {2,3} smaller than {0,1,4}
  list.merge(5, 6);                 // {5,6}
  list.merge(6, 7);                 // {5,6,7}
  EXPECT_EQ(list.merge(7, 2), 2);   // 3 members against 5: into the second
  EXPECT_EQ(list.classCount, 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(list.getClass(i), 0);

  EquivList ties(4);
  ties.merge(0, 1);
  ties.merge(3, 2);
  EXPECT_EQ(ties.merge(2, 0), 2);   // equal sizes: the first argument survives
  // {3,2} survived, so label 3 represents the class.
  EXPECT_EQ(ties.getClass(0), 0);
  EXPECT_EQ(ties.classCount, 1);
}

TEST(EquivList, LabelsOutsideTheTableThrowTheLibrarysError) {
  EquivList list(3);
  for (const std::int32_t label : {-1, 3}) {
    try {
      list.getClass(label);
      ADD_FAILURE() << "no error for " << label;
    } catch (const auLibError &error) {
      EXPECT_EQ(error.getErrorMessage(), "label bounds error");
      EXPECT_EQ(error.getLibrary(), "RavaRuduv");
      EXPECT_EQ(error.getExtraText(), "");
      EXPECT_EQ(error.getCode(), 0u);
      EXPECT_EQ(error.getComponent(), "");
      EXPECT_STREQ(error.getFileName(), "EquivList");
      // As a DroskError the words are nowhere but in its own field.
      const DroskError &base = error;
      EXPECT_EQ(std::string(base.getMessage()).find("label bounds error"), std::string::npos);
    }
  }
  EXPECT_EQ(list.getClass(2), 2);
  EXPECT_EQ(equivLibraryInfo().version, "1.3");
}

#ifndef NDEBUG
TEST(EquivListDeathTest, MergeAssertsItsLabelsInDebugBuilds) {
  EXPECT_DEATH(
      {
        EquivList list(2);
        list.merge(0, 5);
      },
      "second label outside the list");
}
#endif

// A plain union-find as the reference partition and class sizes.
struct Reference {
  explicit Reference(int n) : parent(n), size(n, 1) { std::iota(parent.begin(), parent.end(), 0); }
  int find(int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  void join(int a, int b) {
    a = find(a), b = find(b);
    if (a == b) return;
    parent[b] = a;
    size[a] += size[b];
  }
  std::vector<int> parent, size;
};

TEST(EquivList, RandomMergesGiveTheReferencePartitionNumberedDensely) {
  std::mt19937 random(20261217);
  constexpr int kLabels = 3000;
  EquivList list(0);
  Reference reference(kLabels);
  for (int i = 0; i < kLabels; ++i) list.newLabel();
  std::uniform_int_distribution<int> pick(0, kLabels - 1);
  for (int step = 0; step < 10000; ++step) {
    const int a = pick(random), b = pick(random);
    const int ra = reference.find(a), rb = reference.find(b);
    const int sizeA = reference.size[ra], sizeB = reference.size[rb];
    const int survivor = list.merge(a, b);
    if (ra == rb) {
      EXPECT_EQ(survivor, a);
    } else {
      EXPECT_EQ(survivor, sizeA < sizeB ? b : a) << "merge(" << a << ", " << b << ")";
    }
    reference.join(a, b);
    if (step % 2500 == 0) list.getClass(0);  // numbering between merges
  }
  std::set<int> roots, classes;
  std::vector<int> classOfRoot(kLabels, -1);
  for (int label = 0; label < kLabels; ++label) {
    const int root = reference.find(label), number = list.getClass(label);
    roots.insert(root);
    classes.insert(number);
    if (classOfRoot[root] == -1) classOfRoot[root] = number;
    EXPECT_EQ(classOfRoot[root], number) << "label " << label;
  }
  EXPECT_EQ(list.classCount, static_cast<int>(roots.size()));
  EXPECT_EQ(classes.size(), roots.size());
  EXPECT_EQ(*classes.begin(), 0);
  EXPECT_EQ(*classes.rbegin(), list.classCount - 1);
}

}  // namespace equiv_list_test
