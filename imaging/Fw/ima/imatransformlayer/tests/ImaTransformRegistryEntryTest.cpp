// The transform registry.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ImaTransformRegistryEntry.h"
#include "TransformTestKit.h"

namespace ima_transform_registry_entry_test {

class NamedEntry : public ImaTransformRegistryEntry {
 public:
  // The base class puts the entry into the table while it is being constructed, when a virtual
  // call to className() would not yet reach this class. That is why the name is passed up as an
  // argument. The pointer is stored without a copy, so the text must outlive the entry.
  NamedEntry(const char *name, const char *shortName) : ImaTransformRegistryEntry(name, shortName), name(name) {}
  DroskSmartPtr<ImaTransform> create() const override {
    return DroskSmartPtr<ImaTransform>(new transform_test_kit::Probe());
  }
  const char *className() const override { return name; }
  std::int32_t roleCode() const override { return 2; }
  std::int32_t categoryCode() const override { return 13; }
  const char *name;
};

// The table pointer is null while no entry exists, and the result is then an empty list.
std::vector<std::string> tableNames() {
  std::vector<std::string> names;
  if (const auto *table = ImaTransformRegistryEntry::table())
    for (ImaTransformRegistryEntry *entry : *table) names.push_back(entry->className());
  return names;
}

TEST(ImaTransformRegistryEntry, EntriesAreKeptInClassNameOrderAndFoundByClassName) {
  const std::vector<std::string> before = tableNames();
  {
    NamedEntry pad("ImaTestPadOperation", "TestPad");
    NamedEntry crop("ImaTestCropOperation", "TestCrop");
    NamedEntry nop("ImaTestNopOperation", "TestNop");
    NamedEntry secondNop("ImaTestNopOperation", "TestNop2");
    std::vector<std::string> ours;
    // Other transforms may be registered in the same program, so the order is checked on the names
    // that start with ImaTest.
    for (const std::string &name : tableNames())
      if (name.rfind("ImaTest", 0) == 0)
        ours.push_back(name);
    EXPECT_EQ(ours, (std::vector<std::string>{"ImaTestCropOperation", "ImaTestNopOperation", "ImaTestNopOperation",
                                              "ImaTestPadOperation"}));
    EXPECT_EQ(findTransformRegistryEntry("ImaTestPadOperation"), &pad);
    EXPECT_STREQ(findTransformRegistryEntry("ImaTestPadOperation")->getShortName(), "TestPad");
    EXPECT_EQ(findTransformRegistryEntry("ImaTestNopOperation"), &nop) << "the first of equal names";
    // The lookup goes by class name, so a short name finds nothing, and neither does null.
    EXPECT_EQ(findTransformRegistryEntry("TestPad"), nullptr);
    EXPECT_EQ(findTransformRegistryEntry(nullptr), nullptr);
    DroskSmartPtr<ImaTransform> made = pad.create();
    EXPECT_FALSE(made.isNull());
  }
  // The entries left the table when their scope ended, so the earlier list is back.
  EXPECT_EQ(tableNames(), before);
  EXPECT_EQ(findTransformRegistryEntry("ImaTestPadOperation"), nullptr);
}

}  // namespace ima_transform_registry_entry_test
