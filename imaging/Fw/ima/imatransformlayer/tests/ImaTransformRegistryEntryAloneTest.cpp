// The transform registry in a program that registers nothing else: the
// table exists only while an entry does. The library's own transforms
// register at start-up and stay, so this runs apart from it, with the
// registry's source alone.
#include <gtest/gtest.h>

#include "ImaTransform.h"
#include "ImaTransformRegistryEntry.h"

namespace ima_transform_registry_entry_alone_test {

class NamedEntry : public ImaTransformRegistryEntry {
 public:
  NamedEntry(const char *name, const char *shortName) : ImaTransformRegistryEntry(name, shortName), name(name) {}
  DroskSmartPtr<ImaTransform> create() const override { return DroskSmartPtr<ImaTransform>(); }
  const char *className() const override { return name; }
  std::int32_t roleCode() const override { return 2; }
  std::int32_t categoryCode() const override { return 13; }
  const char *name;
};

TEST(ImaTransformRegistryEntryAlone, TheLastEntryTakesTheTableWithIt) {
  ASSERT_EQ(ImaTransformRegistryEntry::table(), nullptr) << "nothing registers before the test";
  {
    NamedEntry first("ImaFirstOperation", "First");
    {
      NamedEntry second("ImaAnOperation", "An");
      ASSERT_NE(ImaTransformRegistryEntry::table(), nullptr);
      EXPECT_EQ(*ImaTransformRegistryEntry::table(), (std::vector<ImaTransformRegistryEntry *>{&second, &first}));
    }
    // One entry gone, one left: the table stays with the one.
    ASSERT_NE(ImaTransformRegistryEntry::table(), nullptr);
    EXPECT_EQ(*ImaTransformRegistryEntry::table(), (std::vector<ImaTransformRegistryEntry *>{&first}));
    EXPECT_EQ(findTransformRegistryEntry("ImaAnOperation"), nullptr);
  }
  EXPECT_EQ(ImaTransformRegistryEntry::table(), nullptr);
  EXPECT_EQ(findTransformRegistryEntry("ImaFirstOperation"), nullptr);
  // A table made again after it went starts empty.
  NamedEntry again("ImaAgainOperation", "Again");
  ASSERT_NE(ImaTransformRegistryEntry::table(), nullptr);
  EXPECT_EQ(*ImaTransformRegistryEntry::table(), (std::vector<ImaTransformRegistryEntry *>{&again}));
  EXPECT_EQ(findTransformRegistryEntry("ImaAgainOperation"), &again);
}

}  // namespace ima_transform_registry_entry_alone_test
