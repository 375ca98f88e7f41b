// Facets and the facet factory: keys, checks with NaN and vector bounds,
// narrowing and its refusals, shared facets, prints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PmtFacetBound.h"
#include "PmtFacetEnumeration.h"
#include "PmtFacetFactory.h"
#include "PmtMetadataT.h"
#include "PmtTestPrinting.h"
#include "pmtTypeName.h"

namespace pmt_facet_test {

// Builds a facet from its full key and gives it its value texts. A key without a prototype comes
// back as a null pointer with no values set.
ZnSmartPtr<PmtFacet> facet(const std::string &key, const PmtValueTexts &values, bool fixed = false) {
  ZnSmartPtr<PmtFacet> made = PmtFacetFactory::instance().create(key.c_str());
  if (!made.isNull()) made->setValues(values, fixed);
  return made;
}

// The cast is to a reference, so a T that differs from the facet's value type throws std::bad_cast
// instead of returning false. T must therefore match the end of the key, for example std::int32_t
// for "long" and std::int16_t for "short".
template <class T>
bool accepts(const ZnSmartPtr<PmtFacet> &f, const T &value) {
  return dynamic_cast<const PmtTypedFacet<T> &>(*f).isValid(value);
}

// The facet prints to standard output, so the text is captured around the call and returned for an
// exact comparison.
std::string shown(const ZnSmartPtr<PmtFacet> &f, std::int32_t depth) {
  testing::internal::CaptureStdout();
  f->show(depth);
  return testing::internal::GetCapturedStdout();
}

// Runs the action and returns the PmtError text after its first newline, which leaves out the
// leading line. If there is no newline, find gives npos, npos + 1 wraps to 0 and the whole text is
// returned. Exceptions of other types pass through to the test.
std::string messageOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const PmtError &error) {
    const std::string text = error.what();
    return text.substr(text.find('\n') + 1);
  }
  return "no error";
}

TEST(PmtFacetFactory, KeysAndPrototypes) {
  PmtFacetFactory &factory = PmtFacetFactory::instance();
  // Three kinds times 23 type codes give 69 keys, of which 42 have a prototype. Adding or dropping
  // a prototype for one of these kinds changes the count expected here.
  std::size_t made = 0;
  for (const char *kind : {"xsd:enumeration", "xsd:minInclusive", "xsd:maxInclusive"})
    for (std::int32_t code = 1; code <= 23; ++code)
      made += factory.create(ptstring<char>(kind) + "-" + pmtTypeName(code)).isNull() ? 0 : 1;
  EXPECT_EQ(made, 42u);
  // The key has to match exactly: a second space in "unsigned char" or a missing "xsd:" is enough
  // to get a null facet.
  for (const char *key : {"xsd:enumeration-float", "xsd:minInclusive-string", "xsd:maxInclusive-bool",
                          "xsd:enumeration-vector<short>", "xsd:enumeration-unsigned  char", "enumeration-char",
                          "xsd:minExclusive-long", "xsd:length-string", "xsd:enumeration-wstring", ""})
    EXPECT_TRUE(factory.create(key).isNull()) << key;
  // Two calls with one key must give two objects, each with a single reference, so that setting
  // values on one cannot change the other or the registered prototype.
  ZnSmartPtr<PmtFacet> one = factory.create("xsd:minInclusive-vector<double>"),
                       two = factory.create("xsd:minInclusive-vector<double>");
  ASSERT_FALSE(one.isNull());
  EXPECT_NE(one, two);
  EXPECT_EQ(one->refCount(), 1);
  EXPECT_NE(dynamic_cast<PmtFacetMinInclusive<std::vector<double>> *>(one.get()), nullptr);
  // A key that is already taken refuses the new prototype by returning false. The next check
  // creates from the key again and still gets the minInclusive type, so the first registration
  // stays in force.
  EXPECT_FALSE(factory.registerPrototype("xsd:minInclusive-vector<double>",
                                         ZnSmartPtr<PmtFacet>(new PmtFacetMaxInclusive<std::vector<double>>())));
  EXPECT_NE(dynamic_cast<PmtFacetMinInclusive<std::vector<double>> *>(
                factory.create("xsd:minInclusive-vector<double>").get()),
            nullptr);
  EXPECT_STREQ(pmtXsdPrefix().c_str(), "xsd:");
}

TEST(PmtFacet, BoundChecks) {
  // These cases rely on char being signed: with a lower bound of -1, the values 0 and 127 pass and
  // -2 fails.
  EXPECT_TRUE(accepts<char>(facet("xsd:minInclusive-char", {"-1"}), 0));
  EXPECT_TRUE(accepts<char>(facet("xsd:minInclusive-char", {"-1"}), 127));
  EXPECT_FALSE(accepts<char>(facet("xsd:minInclusive-char", {"-1"}), -2));
  EXPECT_TRUE(accepts<unsigned char>(facet("xsd:minInclusive-unsigned char", {"200"}), 255));
  EXPECT_FALSE(accepts<unsigned char>(facet("xsd:maxInclusive-unsigned char", {"200"}), 201));
  // A scalar NaN fails both kinds of bound, whatever the bound is. Vectors treat NaN differently,
  // as the end of this test shows.
  for (const char *kind : {"xsd:minInclusive-float", "xsd:maxInclusive-float"})
    EXPECT_FALSE(accepts<float>(facet(kind, {"0"}), std::nanf(""))) << kind;
  EXPECT_TRUE(accepts<double>(facet("xsd:maxInclusive-double", {"2.5"}), 2.5));

  using L = std::vector<std::int32_t>;
  // Vectors are compared pair by pair from the front, and the first unequal pair decides. If one
  // vector runs out first, the shorter one is the lesser. The type name "long" goes with 32-bit
  // elements.
  const ZnSmartPtr<PmtFacet> low = facet("xsd:minInclusive-vector<long>", {"1 2"});
  const ZnSmartPtr<PmtFacet> high = facet("xsd:maxInclusive-vector<long>", {"1 2"});
  // {1, 2, 0} passes because it extends the bound, and {2} passes because 2 > 1 settles it at the
  // first pair, although it is shorter.
  for (const L &v : {L{1, 2}, L{1, 2, 0}, L{1, 3}, L{2}}) EXPECT_TRUE(accepts(low, v));
  // {1} is a mere beginning of the bound and so lies below it. {1, 1, 9} fails at the second pair,
  // where 1 < 2, and the 9 is not reached.
  for (const L &v : {L{1}, L{1, 1, 9}, L{}}) EXPECT_FALSE(accepts(low, v));
  for (const L &v : {L{}, L{1}, L{1, 2}, L{0, 9, 9}}) EXPECT_TRUE(accepts(high, v));
  for (const L &v : {L{1, 2, 0}, L{1, 3}, L{2}}) EXPECT_FALSE(accepts(high, v));
  // A NaN pair counts as equal and the next pair decides.
  const ZnSmartPtr<PmtFacet> reals = facet("xsd:minInclusive-vector<float>", {"1 2"});
  // With the bound {1, 2}, the first pair is NaN against 1 and is passed over. Then 2 against 2
  // passes, while 1 against 2 in the next line fails.
  EXPECT_TRUE(accepts(reals, std::vector<float>{std::nanf(""), 2}));
  EXPECT_FALSE(accepts(reals, std::vector<float>{std::nanf(""), 1}));
}

TEST(PmtFacet, ValueTextsAndUnreadableBounds) {
  // A char bound is read as a number and wraps into the signed range: 200 - 256 = -56.
  EXPECT_EQ(static_cast<PmtFacetMinInclusive<char> &>(*facet("xsd:minInclusive-char", {"200"})).mBound, -56);
  // A negative text for an unsigned short does not wrap; it gives 0.
  EXPECT_EQ(static_cast<PmtFacetMaxInclusive<std::uint16_t> &>(*facet("xsd:maxInclusive-unsigned short", {"-3"})).mBound,
            0);
  // A bound whose text does not read is zero, never undetermined.
  EXPECT_EQ(static_cast<PmtFacetMinInclusive<double> &>(*facet("xsd:minInclusive-double", {"abc"})).mBound, 0.0);
  // 99999999999 is beyond the 32-bit range and counts as unreadable, so the bound is 0 and not the
  // largest value.
  EXPECT_EQ(static_cast<PmtFacetMaxInclusive<std::int32_t> &>(*facet("xsd:maxInclusive-long", {"99999999999"})).mBound, 0);
  // An unreadable enumeration text keeps its place as a 0, so the list stays as long as the list
  // of texts.
  EXPECT_EQ(static_cast<PmtFacetEnumeration<std::int16_t> &>(*facet("xsd:enumeration-short", {"x", "4"})).mValues,
            (std::vector<std::int16_t>{0, 4}));
  // Reading a vector stops at the first bad element: "1 2 x 3" keeps 1 and 2 and drops the 3 that
  // follows.
  EXPECT_EQ(static_cast<PmtFacetMinInclusive<std::vector<std::int16_t>> &>(
                *facet("xsd:minInclusive-vector<short>", {"1 2 x 3"}))
                .mBound,
            (std::vector<std::int16_t>{1, 2}));
  EXPECT_TRUE(static_cast<PmtFacetMinInclusive<std::vector<double>> &>(
                  *PmtFacetFactory::instance().create("xsd:minInclusive-vector<double>"))
                  .mBound.empty());
}

TEST(PmtFacet, Enumerations) {
  // An enumeration without values accepts nothing, not even the zero value.
  EXPECT_FALSE(accepts<std::int16_t>(PmtFacetFactory::instance().create("xsd:enumeration-short"), 0));
  const ZnSmartPtr<PmtFacet> values = facet("xsd:enumeration-unsigned short", {"5", "1", "5"});
  // Values keep the order and the duplicates they were given with; they are neither sorted nor
  // merged.
  EXPECT_EQ(shown(values, 1), "  Facet(xsd:enumeration, false, [5 1 5])\n");
  EXPECT_TRUE(accepts<std::uint16_t>(values, 1));
  EXPECT_FALSE(accepts<std::uint16_t>(values, 2));
  // Deriving replaces the list with the new one, provided each new value is in the current list.
  // Order and repeats are free, so {1, 5, 1} is a valid restriction of {5, 1, 5}.
  values->derive({"1", "5", "1"}, false);
  EXPECT_EQ(static_cast<PmtFacetEnumeration<std::uint16_t> &>(*values).mValues, (std::vector<std::uint16_t>{1, 5, 1}));
  // 7 is not in the current list, so the call throws. The check after it shows that the old list
  // survives whole, without the valid 1 being taken over first.
  EXPECT_EQ(messageOf([&] { values->derive({"1", "7"}, false); }),
            "Restriction on PmtFacetEnumeration failed - check Metadata definition.");
  EXPECT_EQ(static_cast<PmtFacetEnumeration<std::uint16_t> &>(*values).mValues, (std::vector<std::uint16_t>{1, 5, 1}));
  // A fixed enumeration can still be narrowed, unlike a fixed bound, which refuses any derivation.
  // Passing false does not clear the flag once it is set.
  const ZnSmartPtr<PmtFacet> fixedOne = facet("xsd:enumeration-long", {"1", "2"}, true);
  fixedOne->derive({"2"}, false);
  EXPECT_TRUE(fixedOne->mFixed);
  // A newly created enumeration has no values, so there is nothing that 2 could be a restriction
  // of.
  EXPECT_EQ(messageOf([&] { PmtFacetFactory::instance().create("xsd:enumeration-long")->derive({"2"}, false); }),
            "Restriction on PmtFacetEnumeration failed - check Metadata definition.");

  // For vector<string> each text becomes a vector with one string and is not split at spaces.
  // {"one", "two"} is therefore refused, though the printed form below cannot tell the two apart.
  const ZnSmartPtr<PmtFacet> words = facet("xsd:enumeration-vector<string>", {"one two", "three"});
  EXPECT_TRUE(accepts(words, std::vector<std::string>{"one two"}));
  EXPECT_FALSE(accepts(words, std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(shown(words, 0), "Facet(xsd:enumeration, false, [one two three])\n");
}

TEST(PmtFacet, NarrowingBounds) {
  const ZnSmartPtr<PmtFacet> low = facet("xsd:minInclusive-long", {"10"});
  // An equal bound is an allowed restriction. Only a bound that would admit more, such as 9 after
  // 10, is refused.
  low->derive({"10"}, false);
  EXPECT_EQ(messageOf([&] { low->derive({"9"}, false); }),
            "Restriction on PmtFacetMinInclusive failed - check Metadata definition.");
  const ZnSmartPtr<PmtFacet> high = facet("xsd:maxInclusive-long", {"10"});
  EXPECT_EQ(messageOf([&] { high->derive({"11"}, false); }),
            "Restriction on PmtFacetMaxInclusive failed - check Metadata definition.");
  // This derivation narrows the bound to 8 and fixes it in the same call. After that even 7, which
  // would be narrower, is refused with the message about the fixed attribute.
  high->derive({"8"}, true);
  EXPECT_EQ(static_cast<PmtFacetMaxInclusive<std::int32_t> &>(*high).mBound, 8);
  EXPECT_EQ(messageOf([&] { high->derive({"7"}, false); }), "Can't derive from a facet with a fixed attribute being true");
  // The print is indented by two spaces per depth level, so depth 2 gives four.
  EXPECT_EQ(shown(high, 2), "    Facet(xsd:maxInclusive, true, [8])\n");
  // A NaN bound is neither less nor greater.
  const ZnSmartPtr<PmtFacet> real = facet("xsd:minInclusive-double", {"1"});
  EXPECT_EQ(messageOf([&] { real->derive({"0.5"}, false); }),
            "Restriction on PmtFacetMinInclusive failed - check Metadata definition.");
  EXPECT_EQ(shown(facet("xsd:minInclusive-vector<short>", {"1 2 3"}), 0), "Facet(xsd:minInclusive, false, [1 2 3])\n");
  const ZnSmartPtr<PmtFacet> error = facet("xsd:maxInclusive-short", {"3"}, true);
  // The error is caught here by hand because messageOf returns only the text, and this case checks
  // the code and the component.
  try {
    error->derive({"2"}, false);
    FAIL() << "no error";
  } catch (const PmtError &e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_STREQ(e.component.c_str(), "PMT");
  }
}

TEST(PmtFacet, TypedValuesTakeAndShareFacets) {
  ZnSmartPtr<PmtMetadata> prototype(new PmtMetadataT<std::uint16_t>("Iso", "unsignedShort", 10, 100, "false"));
  auto *typed = static_cast<PmtMetadataT<std::uint16_t> *>(prototype.get());
  EXPECT_TRUE(prototype->isValid());
  // The node is given the facet kind without a type and completes the key from its own value type.
  // "xsd:pattern" has no prototype and is skipped without an error, which leaves two facets.
  prototype->addFacet("xsd:enumeration", {"100", "200"}, false);
  prototype->addFacet("xsd:maxInclusive", {"150"}, false);
  prototype->addFacet("xsd:pattern", {"x"}, false);
  EXPECT_EQ(typed->mFacets.size(), 2u);
  EXPECT_TRUE(prototype->isValid());
  // 200 is in the enumeration but above the upper bound of 150. A value has to pass every facet of
  // the node.
  typed->mValue = 200;
  EXPECT_FALSE(prototype->isValid());

  ZnSmartPtr<PmtMetadata> clone(prototype->clone());
  auto *cloned = static_cast<PmtMetadataT<std::uint16_t> *>(clone.get());
  // A clone points to the same facet objects as its source; it does not copy them.
  EXPECT_EQ(cloned->mFacets[0], typed->mFacets[0]);
  // A kind the node already has is narrowed in place and not added a second time. Because the
  // facet is shared, narrowing it through the clone also cuts the prototype's list from two values
  // to one.
  clone->addFacet("xsd:enumeration", {"100"}, false);
  EXPECT_EQ(static_cast<PmtFacetEnumeration<std::uint16_t> &>(*typed->mFacets[0]).mValues.size(), 1u);
  // 151 would widen the bound of 150, so the derivation throws, and the clone still has its two
  // facets.
  EXPECT_THROW(clone->addFacet("xsd:maxInclusive", {"151"}, false), PmtError);
  EXPECT_EQ(cloned->mFacets.size(), 2u);

  ZnSmartPtr<PmtMetadata> real(new PmtMetadataT<float>("F", "float", 16, 1, "false"));
  // No enumeration exists for float, so this call adds nothing and the lower bound added next is
  // what rejects the NaN.
  real->addFacet("xsd:enumeration", {"1"}, false);
  real->addFacet("xsd:minInclusive", {"0"}, false);
  static_cast<PmtMetadataT<float> *>(real.get())->mValue = std::nanf("");
  EXPECT_FALSE(real->isValid());

  // A facet of another value type never passes a value.
  typed->mFacets.push_back(PmtFacetFactory::instance().create("xsd:minInclusive-long"));
  // 100 is in the enumeration and below 150, so only the added facet for another type can make the
  // node invalid.
  typed->mValue = 100;
  EXPECT_FALSE(prototype->isValid());

  testing::internal::CaptureStdout();
  // The clone still prints 200: its value was copied when it was made, and setting 100 on the
  // prototype did not reach it. The facet pushed onto the prototype is missing too, since each
  // node has its own list of shared facets. Printing does not check the value against them.
  clone->show(false, 0, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "-PmtMetadataT  Iso {unsigned short,Iso,200}\n"
            "  Facet(xsd:enumeration, false, [100])\n"
            "  Facet(xsd:maxInclusive, false, [150])\n");
}

}  // namespace pmt_facet_test
