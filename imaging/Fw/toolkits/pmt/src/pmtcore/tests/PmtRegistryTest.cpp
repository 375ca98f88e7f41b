// Type codes, initialisation, new trees, dictionaries, the translation-table
// queue, key lists, the thread table and the toolkit's error.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "DroskPlatform.h"
#include "PmtError.h"
#include "PmtKeyListRegistry.h"
#include "PmtTestDefinition.h"
#include "pmtInitialize.h"
#include "pmtQueueTranslationTable.h"
#include "pmtRegisterGlobal.h"
#include "pmtTypeName.h"

namespace pmt_registry_test {

using namespace pmt_test_definition;

std::size_t countQueued(const char *name) {
  const std::vector<PmtPendingTranslationTable> &queue = pmtPendingTranslationTables();
  return static_cast<std::size_t>(std::count_if(queue.begin(), queue.end(), [name](const PmtPendingTranslationTable &t) {
    return t.name.equals(name);
  }));
}

TEST(PmtRegistry, TypeCodes) {
  for (std::int32_t code = 1; code <= 23; ++code) EXPECT_EQ(pmtTypeCode(pmtTypeName(code)), code) << code;
  for (const std::int32_t code : {0, 24, -1}) EXPECT_TRUE(pmtTypeName(code).empty()) << code;
  EXPECT_STREQ(pmtTypeName(7).c_str(), "vector<unsigned char>");
  const struct {
    const char *name;
    std::int32_t code;
  } names[] = {{"unsignedInt", 14}, {"integer", 0}, {"vector<wstring>", 23}, {"byte", 4}, {"unsignedByte", 6},
               {"unsignedShort", 10}, {"int", 12}, {"boolean", 2}, {"short", 8}, {"", 0}, {"Float", 0}};
  for (const auto &n : names) EXPECT_EQ(pmtTypeCode(n.name), n.code) << n.name;
}

// A definition registered under the empty key before initialisation
// clashes with the built-in one: initialisation answers -1, queues
// "default" on every try, and trees come from what is registered.
TEST(PmtRegistry, InitialiseOnceAndNewTrees) {
  const std::size_t queuedBefore = countQueued("default");
  EXPECT_TRUE(pmtCreateMetadataTree("").isNull());
  registerDefinition("");
  EXPECT_EQ(pmtInitialize(), -1);
  EXPECT_EQ(pmtInitialize(), -1);
  EXPECT_EQ(countQueued("default"), queuedBefore + 2);

  ZnSmartPtr<PmtMetadata> first = pmtCreateMetadataTree(""), second = pmtCreateAccessor("");
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(first, second);
  EXPECT_STREQ(first->mName.c_str(), "PmtRootElement");
  EXPECT_EQ(first->refCount(), 1);
  for (const PmtElementEntry *entry : composite(first)->mEntries) EXPECT_TRUE(entry->element->isEmpty());
  first->getMetadata("Make", true);
  EXPECT_TRUE(second->getMetadata("Make", false).isNull());
  // Keys without a definition answer nothing but keep their new dictionary.
  EXPECT_TRUE(pmtCreateMetadataTree("unknown").isNull());
  EXPECT_EQ(pmtGetElementPrototypes("unknown"), pmtGetElementPrototypes("unknown"));
}

TEST(PmtRegistry, Dictionaries) {
  PmtElementPrototypes *elements = pmtGetElementPrototypes("dictionaries");
  ZnSmartPtr<PmtMetadata> node(new PmtMetadataT<std::int32_t>("N", "int", 12, 3, "false"));
  EXPECT_TRUE(elements->insert("N", node));
  EXPECT_FALSE(elements->insert("N", ZnSmartPtr<PmtMetadata>(new PmtCompositeMetadata("X", "X", 1))));
  EXPECT_EQ(elements->find("N"), node);
  EXPECT_TRUE(elements->find("M").isNull());
  ZnSmartPtr<PmtMetadata> made = elements->instantiate("N");
  ASSERT_FALSE(made.isNull());
  EXPECT_NE(made, node);
  EXPECT_EQ(made->refCount(), 1);
  EXPECT_EQ(made->getValueText(), u"3");
  EXPECT_TRUE(elements->instantiate("M").isNull());
  EXPECT_NE(pmtGetAttributePrototypes("dictionaries"), nullptr);
}

TEST(PmtRegistry, TreesAreMadeWhileDefinitionsAreBuilt) {
  registerDefinition("concurrent");
  std::thread builder([] {
    for (int i = 0; i < 200; ++i) registerDefinition(("concurrent-" + std::to_string(i)).c_str());
  });
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(pmtCreateMetadataTree("concurrent").isNull());
  builder.join();
  EXPECT_FALSE(pmtCreateMetadataTree("concurrent-199").isNull());
}

TEST(PmtRegistry, TranslationTableQueue) {
  std::vector<PmtPendingTranslationTable> &queue = pmtPendingTranslationTables();
  const std::size_t before = queue.size();
  pmtQueueTranslationTable("", "x");
  EXPECT_EQ(queue.size(), before);
  const std::string folder = drosk_platform::currentDirectory();
  ASSERT_FALSE(folder.empty());
  const struct {
    const char *name, *expected;
  } cases[] = {{"default", "default"},
               {"tables/exif.xml", nullptr},
               {"tables\\exif.xml", nullptr},
               {"\\\\server\\share\\t.xml", "//server/share/t.xml"},
               {"/abs/t.xml", "/abs/t.xml"}};
  for (const auto &c : cases) {
    pmtQueueTranslationTable(c.name, "v");
    ASSERT_EQ(queue.size(), before + 1) << c.name;
    const std::string expected = c.expected != nullptr ? c.expected : folder + "/tables/exif.xml";
    EXPECT_EQ(queue.back().name.str(), expected);
    EXPECT_STREQ(queue.back().value.c_str(), "v");
    EXPECT_FALSE(queue.back().fromText);
    queue.pop_back();
  }
}

TEST(PmtRegistry, KeyLists) {
  PmtKeyListRegistry &registry = pmtMetadataRegistry();
  EXPECT_EQ(&registry, &pmtMetadataRegistry());
  registry.setKeyList("exif_persist", {"Make", "CaptureConditions.Aperture", "Make"});
  registry.setKeyList("exif_other", {"A.C", "Make"});
  registry.setKeyList("tiff_persist", {"V"});
  const struct {
    const char *pattern;
    std::vector<std::string> keys;
  } cases[] = {{"exif_persist", {"CaptureConditions.Aperture", "Make"}},
               {"ex*", {"A.C", "CaptureConditions.Aperture", "Make"}},
               {"exif", {}},
               {"nope*", {}},
               {"*", {"A.C", "CaptureConditions.Aperture", "Make", "V"}}};
  for (const auto &c : cases) {
    PmtKeyList keys;
    registry.getKeys(c.pattern, keys);
    std::vector<std::string> texts;
    for (const ptstring<char> &key : keys) texts.push_back(key.str());
    EXPECT_EQ(texts, c.keys) << c.pattern;
  }
  // The given list is sorted and cleaned as a whole.
  PmtKeyList keys{"Z", "V"};
  registry.getKeys("tiff_persist", keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_STREQ(keys[0].c_str(), "V");
  // Setting a list replaces it.
  registry.setKeyList("tiff_persist", {});
  keys.clear();
  registry.getKeys("tiff_persist", keys);
  EXPECT_TRUE(keys.empty());
}

TEST(PmtRegistry, ThreadTable) {
  int a = 0, b = 0;
  pmtRegisterGlobal(77, &a);
  EXPECT_EQ(PmtThreadTable::instance().find(77), &a);
  pmtRegisterGlobal(77, &b);
  EXPECT_EQ(PmtThreadTable::instance().find(77), &b);
  PmtThreadTable::instance().remove(77);
  EXPECT_EQ(PmtThreadTable::instance().find(77), nullptr);
}

TEST(PmtRegistry, ErrorMessages) {
  const PmtError bare(3003, static_cast<const char *>(nullptr), "f.cpp", 12);
  const std::string description = bare.what();
  EXPECT_EQ(description.rfind("ZnError - ", 0), 0u);
  EXPECT_NE(description.find("PMT"), std::string::npos);
  EXPECT_EQ(description.find('\n'), std::string::npos);
  EXPECT_EQ(std::string(PmtError(1, ptstring<char>(), "f.cpp", 12).what()).find('\n'), std::string::npos);
  const PmtError withMessage(1, "Something failed", "f.cpp", 12);
  const std::string text = withMessage.what();
  EXPECT_EQ(text.substr(text.size() - std::string("\nSomething failed").size()), "\nSomething failed");
  EXPECT_EQ(text.rfind("ZnError - ", 0), 0u);
  const PmtError shared(1, ptstring<char>("Shared"), "f.cpp", 12);
  EXPECT_NE(std::string(shared.what()).find("\nShared"), std::string::npos);
  EXPECT_EQ(shared.code, 1);
}

}  // namespace pmt_registry_test
