// Model groups and elements: element kinds, occurrences made on demand up
// to their bounds, removal with renumbering, and choice admission.
#include <gtest/gtest.h>

#include "PmtOptionalOrSingularElement.h"
#include "PmtTestDefinition.h"
#include "PmtVectorElement.h"

namespace pmt_model_group_test {

using namespace pmt_test_definition;

const char *const kKey = "model-group";

// An element is singular only with a maximum of 1 and a minimum of at most 1. A minimum of 2 makes
// it a vector element even with a maximum of 1, and so does a maximum of 0. New elements of both
// kinds start empty.
TEST(PmtModelGroup, ElementKinds) {
  const struct {
    std::int32_t minimum, maximum;
    bool singular;
  } cases[] = {{0, 1, true}, {1, 1, true}, {2, 1, false}, {0, 2, false}, {0, PmtElement::kUnbounded, false},
               {1, 0, false}};
  for (const auto &c : cases) {
    const ZnSmartPtr<PmtElement> element = createElement("P", c.minimum, c.maximum, "false");
    EXPECT_EQ(dynamic_cast<PmtOptionalOrSingularElement *>(element.get()) != nullptr, c.singular)
        << c.minimum << ".." << c.maximum;
    EXPECT_EQ(dynamic_cast<PmtVectorElement *>(element.get()) != nullptr, !c.singular);
    EXPECT_TRUE(element->isEmpty());
  }
}

TEST(PmtModelGroup, VectorOccurrencesFillUpToTheirBound) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  PmtCompositeMetadata *root = composite(tree);
  // Entries are reached by position, so these tests depend on the order of elements in the test
  // definition: V is 2, W is 3 and Make is 4.
  PmtElement *v = root->mEntries[2]->element.get();  // V, 0..5
  // Indexes start at 0, so V[5] would be a sixth occurrence. The request is refused before
  // anything is made, and V stays empty.
  EXPECT_TRUE(tree->getMetadata("V[5]", true).isNull());
  EXPECT_TRUE(v->isEmpty());
  // Asking for V[4] makes occurrences 0 to 4 in one go, so the list has no gaps and an
  // occurrence's number equals its position.
  ZnSmartPtr<PmtMetadata> fourth = tree->getMetadata("V[4]", true);
  ASSERT_FALSE(fourth.isNull());
  auto *vector = static_cast<PmtVectorElement *>(v);
  ASSERT_EQ(vector->mInstances.size(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(vector->mInstances[i]->mOccurrence, i);
    EXPECT_TRUE(vector->mInstances[i]->mMultiple);
    EXPECT_EQ(vector->mInstances[i]->mParent, root);
  }
  EXPECT_EQ(v->getOccurrenceLimit(), 5);

  // A minimum of 2 fills two occurrences for occurrence 0; an unbounded
  // element's limit is its count, at least 1.
  PmtElement *w = root->mEntries[3]->element.get();
  EXPECT_EQ(w->getOccurrenceLimit(), 1);
  ASSERT_FALSE(tree->getMetadata("W", true).isNull());
  EXPECT_EQ(static_cast<PmtVectorElement *>(w)->mInstances.size(), 2u);
  EXPECT_EQ(w->getOccurrenceLimit(), 2);
  // Two occurrences exist already, so W[2] adds just one and the limit rises from 2 to 3.
  ASSERT_FALSE(tree->getMetadata("W[2]", true).isNull());
  EXPECT_EQ(w->getOccurrenceLimit(), 3);
  // An unbounded element is not filled without end by one request.
  EXPECT_TRUE(tree->getMetadata("W[2000000000]", true).isNull());
  EXPECT_EQ(w->getOccurrenceLimit(), 3);

  // Singular elements have occurrence 0 only.
  EXPECT_TRUE(tree->getMetadata("Make[1]", true).isNull());
  // The refused Make[1] must not leave an occurrence 0 behind.
  EXPECT_TRUE(root->mEntries[4]->element->isEmpty());
  ASSERT_FALSE(tree->getMetadata("Make[0]", true).isNull());
  EXPECT_FALSE(tree->getMetadata("Make", false)->mMultiple);
}

TEST(PmtModelGroup, RemovalRenumbers) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  auto *v = static_cast<PmtVectorElement *>(composite(tree)->mEntries[2]->element.get());
  tree->getMetadata("V[2]", true);
  // Holding a reference to the third occurrence lets the test recognise the same object after it
  // has moved.
  const ZnSmartPtr<PmtMetadata> formerTwo = v->mInstances[2];
  // Taking out the middle occurrence moves the later ones down and renumbers them. The former V[2]
  // is now at position 1 with number 1, and its path follows.
  v->removeOccurrence(1);
  ASSERT_EQ(v->mInstances.size(), 2u);
  EXPECT_EQ(v->mInstances[1], formerTwo);
  EXPECT_EQ(formerTwo->mOccurrence, 1u);
  EXPECT_STREQ(formerTwo->getPath(true).c_str(), "V[1]");

  tree->getMetadata("V[2]", true);
  const ZnSmartPtr<PmtMetadata> last = v->mInstances[2];
  // A number past the end removes the last occurrence instead of doing nothing: 7 with three
  // occurrences drops number 2.
  v->removeOccurrence(7);
  EXPECT_EQ(v->mInstances.size(), 2u);
  EXPECT_EQ(std::find(v->mInstances.begin(), v->mInstances.end(), last), v->mInstances.end());
  v->removeAllOccurrences();
  EXPECT_TRUE(v->isEmpty());
  v->removeOccurrence(0);  // nothing to remove
  EXPECT_TRUE(v->isEmpty());
  // A released occurrence lives on while referenced elsewhere.
  EXPECT_EQ(last->refCount(), 1);
}

TEST(PmtModelGroup, ChoiceAdmitsOneAlternative) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  // The raw pointer stays usable because the tree holds the node; the tree has to live as long as
  // pick is used.
  PmtCompositeMetadata *pick = composite(tree->getMetadata("Pick", true));
  EXPECT_TRUE(pick->mModelGroup->accepts("P2"));
  ASSERT_FALSE(pick->getMetadata("P1", true).isNull());
  // Once P1 exists, creation under any other alternative gives null, including S1 inside the
  // nested sequence.
  EXPECT_TRUE(pick->getMetadata("P2", true).isNull());
  EXPECT_TRUE(pick->getMetadata("S1", true).isNull());
  EXPECT_FALSE(pick->getMetadata("P1", true).isNull());  // found, not created again

  // Removing the only occurrence of P1 empties that alternative and opens the choice again.
  pick->removeMetadata("P1", 0);
  ASSERT_FALSE(pick->getMetadata("S1", true).isNull());
  // The nested sequence is one alternative: its other element is admitted.
  EXPECT_FALSE(pick->getMetadata("S2", true).isNull());
  EXPECT_TRUE(pick->getMetadata("P1", true).isNull());
  // The argument is the alternative to leave out of the search. With -1 none is left out and the
  // filled sequence is found; with 2, the sequence's own index, nothing else is filled.
  EXPECT_TRUE(pick->mModelGroup->hasOtherBranch(-1));
  EXPECT_FALSE(pick->mModelGroup->hasOtherBranch(2));
  // A name inside a nested group gives the index of that group in the choice: P1 is 0, P2 is 1,
  // and S1 and S2 are both 2. Index 0 is an element, so getGroupAt(0) is null.
  EXPECT_EQ(pick->mModelGroup->indexOf("S2"), 2);
  EXPECT_EQ(pick->mModelGroup->indexOf("Nope"), -1);
  EXPECT_TRUE(pick->mModelGroup->getGroupAt(0).isNull());
  EXPECT_FALSE(pick->mModelGroup->getGroupAt(2).isNull());
  EXPECT_FALSE(pick->mModelGroup->createChild("Nope", 0));
}

TEST(PmtModelGroup, RemoveOccurrenceSearchesNestedGroups) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  PmtCompositeMetadata *pick = composite(tree->getMetadata("Pick", true));
  pick->getMetadata("S2", true);
  // The call goes to the outer choice, which finds S2 inside its sequence. The result tells
  // whether the name was found.
  EXPECT_TRUE(pick->mModelGroup->removeOccurrence("S2", 0));
  EXPECT_TRUE(pick->findChild("S2", 0).isNull());
  EXPECT_FALSE(pick->mModelGroup->removeOccurrence("Nope", 0));
}

TEST(PmtModelGroup, ClonedGroupsListOuterEntriesFirst) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  PmtCompositeMetadata *pick = composite(tree->getMetadata("Pick", true));
  std::vector<std::string> names;
  // The composite keeps one flat list of pointers to the entries of all its groups, nested ones
  // included.
  for (const PmtElementEntry *entry : pick->mEntries) names.push_back(entry->name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "S1", "S2"}));
  EXPECT_STREQ(pick->mModelGroup->getKind(), "choice");
  EXPECT_STREQ(pick->mModelGroup->mGroups[0]->getKind(), "sequence");
  // The owner of a nested group is the composite itself, not the group around it.
  EXPECT_EQ(pick->mModelGroup->mGroups[0]->mOwner, pick);
}

}  // namespace pmt_model_group_test
