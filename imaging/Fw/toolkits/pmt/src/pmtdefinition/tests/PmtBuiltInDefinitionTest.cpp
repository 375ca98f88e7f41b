// The built-in definition: the table's shape, what loading it registers,
// and initialisation. Each test that loads the definition does so in a
// child process of its own, so it starts from empty dictionaries however
// the suite is run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PmtCompositeMetadata.h"
#include "PmtFreshProcess.h"
#include "PmtDefinitionLoader.h"
#include "PmtMetadataT.h"
#include "PmtPrototypeDictionary.h"
#include "pmtBuiltInDefinition.h"
#include "pmtCreateMetadataTree.h"
#include "pmtCreateMetadataValue.h"
#include "pmtInitialize.h"

namespace pmt_built_in_definition_test {

// Groups and composites share the codes 1 and -1, so only the name tells them apart.
bool isGroup(const PmtBuiltInRecord &r) { return std::strcmp(r.name, "xsd:sequence") == 0 || std::strcmp(r.name, "xsd:choice") == 0; }

}  // namespace pmt_built_in_definition_test

using namespace pmt_built_in_definition_test;

// Sorts each record into one of five counts that together must make up the table: 23 + 23 + 212 +
// 23 + 23 = 304.
TEST(PmtBuiltInDefinition, TableCounts) {
  const PmtBuiltInRecord *records = pmtBuiltInDefinition();
  ASSERT_EQ(pmtBuiltInDefinitionSize(), 304u);
  std::size_t composites = 0, groupStarts = 0, leaves = 0, groupEnds = 0, compositeEnds = 0, choices = 0;
  std::map<std::int32_t, std::size_t> codes;
  for (std::size_t i = 0; i < pmtBuiltInDefinitionSize(); ++i) {
    const PmtBuiltInRecord &r = records[i];
    // A zero code would otherwise be counted as a leaf below.
    ASSERT_NE(r.code, 0) << i;
    if (std::strcmp(r.name, "xsd:choice") == 0) ++choices;
    if (r.code == 1) (isGroup(r) ? groupStarts : composites)++;
    else if (r.code == -1) (isGroup(r) ? groupEnds : compositeEnds)++;
    else {
      ++leaves;
      ++codes[r.code];
    }
  }
  EXPECT_EQ(composites, 23u);
  // The same number as the composites, which fits one group in each.
  EXPECT_EQ(groupStarts, 23u);
  EXPECT_EQ(leaves, 212u);
  EXPECT_EQ(groupEnds, 23u);
  EXPECT_EQ(compositeEnds, 23u);
  EXPECT_EQ(choices, 0u);
  // The number of nodes the load test expects to be registered, since groups get no entry of their
  // own.
  EXPECT_EQ(composites + leaves, 235u);
  EXPECT_STREQ(records[0].name, "PmtRootElement");
  EXPECT_STREQ(records[0].type, "PmtRootElementT");
  EXPECT_STREQ(records[303].name, "PmtRootElement");
  EXPECT_EQ(records[303].code, -1);
  // Only the twelve leaf types of the definition occur.
  const std::set<std::int32_t> leafCodes{2, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 20};
  // Checks one direction only: no other code occurs. The message names the code that does not
  // belong.
  for (const auto &code : codes) EXPECT_EQ(leafCodes.count(code.first), 1u) << code.first;
}

// Covers all twenty valid codes. Each node is made with the type name "T", so the value can only
// follow from the code.
TEST(PmtBuiltInDefinition, CreateMetadataValueCodes) {
  const struct {
    std::int32_t code;
    const char *typeName;
    const char *value;
  } cases[] = {{2, "bool", "false"}, {3, "vector<bool>", "false"}, {4, "char", "0"}, {5, "vector<char>", "0"},
               {6, "unsigned char", "0"}, {7, "vector<unsigned char>", "0"}, {8, "short", "0"},
               {9, "vector<short>", "0"}, {10, "unsigned short", "0"}, {11, "vector<unsigned short>", "0"},
               {12, "long", "0"}, {13, "vector<long>", "0"}, {14, "unsigned long", "0"},
               {15, "vector<unsigned long>", "0"}, {16, "float", "0"}, {17, "vector<float>", "0"},
               {18, "double", "0"}, {19, "vector<double>", "0"}, {20, "string", ""}, {21, "vector<string>", ""}};
  for (const auto &c : cases) {
    ZnSmartPtr<PmtMetadata> node = pmtCreateMetadataValue("N", "T", c.code, "true");
    ASSERT_FALSE(node.isNull()) << c.code;
    EXPECT_EQ(node->mTypeCode, c.code);
    EXPECT_STREQ(node->mTypeName.c_str(), "T");
    EXPECT_STREQ(node->mNillable.c_str(), "true");
    // A vector of one element reads like its scalar: codes 12 and 13 both give "0".
    EXPECT_EQ(node->getValueText(), pmtWiden(c.value)) << c.code;
  }
  // Takes the neighbours on both sides of the range 2 to 21, and the codes 1 and -1 that the table
  // uses for structure.
  for (const std::int32_t code : {0, 1, 22, 23, -1, 24}) EXPECT_TRUE(pmtCreateMetadataValue("N", "T", code, "").isNull()) << code;
}

TEST(PmtBuiltInDefinition, LoadRegistersThePrototypes) {
  // A failed ASSERT leaves only this lambda, not the test function around it.
  pmtInFreshProcess([] {
    ASSERT_TRUE(PmtDefinitionLoader().load(ptstring<char>()));
    PmtElementPrototypes *elements = pmtGetElementPrototypes("");
    // 23 composites and 212 leaves, the root included.
    EXPECT_EQ(elements->size(), 235u);
    // The root is registered under the empty key; the other keys are dotted paths that leave out
    // the root's name.
    ZnSmartPtr<PmtMetadata> root = elements->find("");
    ASSERT_FALSE(root.isNull());
    EXPECT_STREQ(root->mName.c_str(), "PmtRootElement");
    EXPECT_STREQ(root->mTypeName.c_str(), "PmtRootElementT");
    const struct {
      const char *key;
      std::int32_t code;
      const char *typeName;
      const char *value;
    } leaves[] = {{"CaptureConditions.Flash.Fired", 2, "boolean", "false"},
                  {"ImageContainer.Thumbnail.Width", 14, "unsignedInt", "0"},
                  {"CaptureDevice.CFAPattern", 7, "vuint8", "0"},
                  {"SceneContent.ImageCaptureDateTime.TimeZoneOffset", 9, "vint16", "0"},
                  {"CaptureConditions.Flash.Flash", 6, "unsignedByte", "0"},
                  {"SceneContent.GPS.Latitude", 17, "vfloat", "0"}};
    // One sample for each of six leaf codes, scalars and vectors, at different depths.
    for (const auto &l : leaves) {
      ZnSmartPtr<PmtMetadata> node = elements->find(l.key);
      ASSERT_FALSE(node.isNull()) << l.key;
      EXPECT_EQ(node->mTypeCode, l.code) << l.key;
      EXPECT_STREQ(node->mTypeName.c_str(), l.typeName);
      EXPECT_EQ(node->getValueText(), pmtWiden(l.value)) << l.key;
    }
    // The two blanks before "value" belong to the expected text, as the comparison is exact.
    EXPECT_STREQ(elements->find("CaptureConditions.Aperture")->mBrief, "The unit of lens aperture is the APEX  value.");
    ZnSmartPtr<PmtMetadata> flash = elements->find("CaptureConditions.Flash");
    // The static_cast below is valid only for a composite, so the test must stop here otherwise.
    ASSERT_TRUE(flash->isComposite());
    EXPECT_STREQ(flash->mTypeName.c_str(), "FlashT");
    // Every member is optional and single: a sequence of four elements.
    auto *group = static_cast<PmtCompositeMetadata *>(flash.get())->mModelGroup.get();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->getKind(), "sequence");
    ASSERT_EQ(group->mElements.size(), 4u);
    for (const PmtElementEntry &entry : group->mElements) {
      EXPECT_EQ(entry.element->mMinOccurs, 0);
      EXPECT_EQ(entry.element->mMaxOccurs, 1);
      EXPECT_TRUE(entry.element->mNillable.empty());
    }
    // Loading again uses the registered root and stops at the first
    // composite, registered already.
    EXPECT_FALSE(PmtDefinitionLoader().load(ptstring<char>()));
    // The refused second load has added nothing.
    EXPECT_EQ(elements->size(), 235u);
  });
}

TEST(PmtBuiltInDefinition, UnknownSourceKindAnswersFalse) {
  PmtDefinitionLoader loader;
  // One loader serves all three kinds, so each refusal must leave it usable for the next call.
  for (const std::int16_t kind : {3, -1, 100}) {
    loader.sourceKind = kind;
    EXPECT_FALSE(loader.load("X")) << kind;
  }
  // A stream source without a stream reads nothing.
  loader.sourceKind = 1;
  EXPECT_FALSE(loader.load("X"));
}

TEST(PmtBuiltInDefinition, InitialiseBuildsOnceAndTreesUseTheDefinition) {
  pmtInFreshProcess([] {
    // Has to come before the first pmtInitialize, as it shows that no tree can be made without the
    // definition.
    EXPECT_TRUE(pmtCreateMetadataTree("").isNull());
    EXPECT_EQ(pmtInitialize(), 0);
    const std::size_t size = pmtGetElementPrototypes("")->size();
    // A second build would stop at the first registered composite and fail, so the answer 0 and
    // the unchanged size show that none was tried.
    EXPECT_EQ(pmtInitialize(), 0);
    EXPECT_EQ(pmtGetElementPrototypes("")->size(), size);
    ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree("");
    ASSERT_FALSE(tree.isNull());
    EXPECT_STREQ(tree->mName.c_str(), "PmtRootElement");
    const char *keys[] = {"CaptureConditions.Flash.Fired", "ImageContainer.Width", "CaptureDevice.Make",
                          "SceneContent.GPS.VersionID", "OutputOrder.SimpleRenderInst.FrameNumber"};
    for (const char *key : keys) {
      // The lookup without creation must come first, because the next call adds the node to the
      // tree.
      EXPECT_TRUE(tree->getMetadata(key, false).isNull()) << key;
      ZnSmartPtr<PmtMetadata> made = tree->getMetadata(key, true);
      ASSERT_FALSE(made.isNull()) << key;
      // The path leads back to the key used, again without the root's name.
      EXPECT_STREQ(made->getPath(false).c_str(), key);
    }
    // Asking for creation does not invent nodes: a name outside the definition stays null.
    EXPECT_TRUE(tree->getMetadata("CaptureConditions.NoSuchThing", true).isNull());
    tree->getMetadata("ImageContainer.Width", true)->setValueText(u"3000");
    // Reading through a new lookup shows that the value was stored in the tree and not in a
    // temporary node.
    EXPECT_EQ(tree->getMetadata("ImageContainer.Width", false)->getValueText(), u"3000");
    // A second tree starts without the node, so neither creating it nor setting its value reached
    // the prototypes.
    EXPECT_TRUE(pmtCreateMetadataTree("")->getMetadata("ImageContainer.Width", false).isNull());
  });
}

// A root registered before the built-in load makes it fail at the first
// composite it already holds; initialisation answers -1 and tries again.
TEST(PmtBuiltInDefinition, InitialiseFailureIsRetried) {
  pmtInFreshProcess([] {
    PmtElementPrototypes *elements = pmtGetElementPrototypes("");
    // Takes the key of a composite that the built-in table also declares, which makes the load
    // stop there.
    elements->insert("CaptureConditions", ZnSmartPtr<PmtMetadata>(new PmtCompositeMetadata("CaptureConditions", "T", 1)));
    EXPECT_EQ(pmtInitialize(), -1);
    // The second answer is -1 as well: a failed attempt is not remembered as done.
    EXPECT_EQ(pmtInitialize(), -1);
    // The root was registered before the load met the conflict, and it stays registered after the
    // failure.
    EXPECT_FALSE(elements->find("").isNull());
    // The load stopped at the composite itself, so its members were never reached.
    EXPECT_TRUE(elements->find("CaptureConditions.Aperture").isNull());
  });
}
