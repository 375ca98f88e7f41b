// Typed attributes: values, fixed values and use texts as text, the set
// flag, clones, facets and the debug print.
#include <gtest/gtest.h>

#include "PmtAttributeT.h"
#include "PmtTestPrinting.h"

namespace pmt_attribute_test {

template <class T>
ZnSmartPtr<PmtAttributeT<T>> make(const char *name, const T &value = T(), const T &fixed = T()) {
  return ZnSmartPtr<PmtAttributeT<T>>(
      new PmtAttributeT<T>(name, "xsd:any", PmtValueTraits<T>::typeName(), value, fixed, "optional"));
}

std::string text(const std::u16string &wide) { return pmtNarrow(wide).str(); }

TEST(PmtAttribute, ValuesAndTheSetFlag) {
  ZnSmartPtr<PmtAttributeT<std::int16_t>> shortOne = make<std::int16_t>("S", 7);
  EXPECT_FALSE(shortOne->isSet());
  EXPECT_EQ(text(shortOne->getValueText()), "7");
  shortOne->setFixedText(u"3");
  shortOne->setUseText(u"required");
  EXPECT_FALSE(shortOne->isSet());
  EXPECT_EQ(text(shortOne->getFixedText()), "3");
  EXPECT_EQ(text(shortOne->getUseText()), "required");
  shortOne->setValueText(u"no number");
  EXPECT_TRUE(shortOne->isSet());
  EXPECT_EQ(shortOne->mValue, 7);
  shortOne->setUseText(u"");
  EXPECT_EQ(text(shortOne->getUseText()), "");

  ZnSmartPtr<PmtAttributeT<std::uint32_t>> unsignedOne = make<std::uint32_t>("U", 9);
  unsignedOne->setValueText(u"-5");
  EXPECT_EQ(unsignedOne->mValue, 0u);
  ZnSmartPtr<PmtAttributeT<bool>> flag = make<bool>("B", true);
  flag->setValueText(u"True");
  EXPECT_EQ(text(flag->getValueText()), "false");
  ZnSmartPtr<PmtAttributeT<std::vector<std::string>>> words = make<std::vector<std::string>>("W");
  words->setValueText(u"one two three");
  EXPECT_EQ(words->mValue, std::vector<std::string>{"one two three"});
  ZnSmartPtr<PmtAttributeT<std::string>> blanks = make<std::string>("T");
  blanks->setValueText(u"  lead and trail  ");
  EXPECT_EQ(blanks->mValue, "  lead and trail  ");

  ZnSmartPtr<PmtAttribute> shared(new PmtAttributeT<ptstring<char>>("nil", "type", "<SPmtString>", "", "", ""));
  shared->setValueText(u"true \u00E9");
  EXPECT_EQ(shared->getValueText(), u"true \u00E9");
  EXPECT_TRUE(shared->isValid());
}

TEST(PmtAttribute, ClonesShareFacets) {
  ZnSmartPtr<PmtAttributeT<std::uint16_t>> units = make<std::uint16_t>("Units", 2);
  units->addFacet("xsd:maxInclusive", {"10"}, false);
  units->setValueText(u"4");
  ZnSmartPtr<PmtAttribute> copy = units->clone();
  EXPECT_EQ(copy->refCount(), 1);
  EXPECT_EQ(units->refCount(), 1);
  auto *typed = static_cast<PmtAttributeT<std::uint16_t> *>(copy.get());
  EXPECT_TRUE(copy->isSet());
  EXPECT_EQ(typed->mValue, 4);
  EXPECT_EQ(typed->mUse, units->mUse);
  ASSERT_EQ(typed->mFacets.size(), 1u);
  EXPECT_EQ(typed->mFacets[0], units->mFacets[0]);
  // Narrowing through the clone narrows the facet of the source.
  copy->addFacet("xsd:maxInclusive", {"3"}, false);
  EXPECT_EQ(units->mFacets.size(), 1u);
  EXPECT_FALSE(units->isValid());
  units->setValueText(u"3");
  EXPECT_TRUE(units->isValid());
}

TEST(PmtAttribute, FacetsByTypeName) {
  ZnSmartPtr<PmtAttributeT<bool>> flag = make<bool>("B");
  flag->addFacet("xsd:enumeration", {"true"}, false);
  EXPECT_TRUE(flag->mFacets.empty());
  EXPECT_TRUE(flag->isValid());
  ZnSmartPtr<PmtAttribute> shared(new PmtAttributeT<ptstring<char>>("nil", "type", "<SPmtString>", "", "", ""));
  shared->addFacet("xsd:enumeration", {"x"}, false);
  EXPECT_TRUE(static_cast<PmtAttributeT<ptstring<char>> *>(shared.get())->mFacets.empty());

  ZnSmartPtr<PmtAttributeT<std::string>> mode = make<std::string>("M", "auto");
  mode->addFacet("xsd:enumeration", {"auto", "manual"}, false);
  EXPECT_TRUE(mode->isValid());
  mode->setValueText(u"other");
  EXPECT_FALSE(mode->isValid());
  mode->addFacet("xsd:enumeration", {"manual"}, false);
  EXPECT_EQ(mode->mFacets.size(), 1u);
  EXPECT_THROW(mode->addFacet("xsd:enumeration", {"auto"}, false), PmtError);
}

TEST(PmtAttribute, DebugPrint) {
  ZnSmartPtr<PmtAttributeT<std::uint16_t>> units = make<std::uint16_t>("Units", 2);
  units->mDeclaredType = "xsd:unsignedShort";
  testing::internal::CaptureStdout();
  units->show(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  PmtAttribute(Units, xsd:unsignedShort, [2, optional, 0])\n");
  units->addFacet("xsd:minInclusive", {"1"}, true);
  testing::internal::CaptureStdout();
  units->show(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "PmtAttribute(Units, xsd:unsignedShort, [2, optional, 0])\n  Facet(xsd:minInclusive, true, [1])\n");
}

}  // namespace pmt_attribute_test
