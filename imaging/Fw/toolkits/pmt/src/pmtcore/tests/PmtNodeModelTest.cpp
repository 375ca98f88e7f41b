// Nodes, composites and roots: construction, names and paths, attributes on
// demand, clones, brief prints and debug prints.
#include <gtest/gtest.h>

#include <sstream>

#include "PmtTestDefinition.h"

namespace pmt_node_model_test {

using namespace pmt_test_definition;

const char *const kKey = "node-model";

TEST(PmtNodeModel, ConstructionDefaults) {
  // A smart pointer brings the count of a new node to 1, while the composite on the stack below
  // stays at 0 because no pointer has taken it.
  ZnSmartPtr<PmtMetadata> node(new PmtCompositeMetadata("N", "NT", 1));
  EXPECT_EQ(node->refCount(), 1);
  EXPECT_STREQ(node->mNillable.c_str(), "false");
  EXPECT_EQ(node->mOccurrence, 1u);
  EXPECT_EQ(node->mParent, nullptr);
  EXPECT_FALSE(node->isValueSet());
  EXPECT_FALSE(node->mMultiple);
  EXPECT_STREQ(node->getTypeName().c_str(), "composite");
  PmtCompositeMetadata fresh("N", "NT", 1);
  EXPECT_EQ(fresh.refCount(), 0);
  EXPECT_EQ(fresh.getElementPrototypes(), nullptr);
  EXPECT_TRUE(fresh.getDefinitionKey().empty());
  // A composite without a group creates nothing.
  EXPECT_TRUE(fresh.getMetadata("A", true).isNull());
}

TEST(PmtNodeModel, OccurrenceNamesAndPaths) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  // The root gives its own name as its path but is left out of the paths of its descendants, which
  // start at CaptureConditions or A.
  EXPECT_STREQ(tree->getPath(true).c_str(), "PmtRootElement");
  ZnSmartPtr<PmtMetadata> aperture = tree->getMetadata("CaptureConditions.Aperture", true);
  ASSERT_FALSE(aperture.isNull());
  EXPECT_STREQ(aperture->getPath(true).c_str(), "CaptureConditions.Aperture");
  EXPECT_STREQ(tree->getMetadata("CaptureConditions", false)->getPath(true).c_str(), "CaptureConditions");

  // A single request makes the whole chain: A, then B[0] to B[2], then D under the last B. The
  // argument of getPath turns the indexes on or off.
  ZnSmartPtr<PmtMetadata> d = tree->getMetadata("A.B[2].D", true);
  ASSERT_FALSE(d.isNull());
  EXPECT_STREQ(d->getPath(true).c_str(), "A.B[2].D");
  EXPECT_STREQ(d->getPath(false).c_str(), "A.B.D");
  EXPECT_STREQ(d->mParent->getOccurrenceName(true).c_str(), "B[2]");
  // The index shows only for elements that may occur several times.
  aperture->mOccurrence = 7;
  // The number 7 is set by hand, but Aperture is not a multiple element and so shows no index.
  EXPECT_STREQ(aperture->getOccurrenceName(true).c_str(), "Aperture");
  // B[0] is found with creation off because the request for B[2] filled it in. Unlike a singular
  // element, it shows its index even when that is 0.
  ZnSmartPtr<PmtMetadata> first = tree->getMetadata("A.B[0]", false);
  EXPECT_STREQ(first->getOccurrenceName(true).c_str(), "B[0]");
}

TEST(PmtNodeModel, AttributesOnDemand) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  ZnSmartPtr<PmtMetadata> aperture = tree->getMetadata("CaptureConditions.Aperture", true);
  // Creation works only for names the node has an entry for; an unknown name gives null even with
  // the flag on.
  EXPECT_TRUE(aperture->getAttribute("Other", true).isNull());
  EXPECT_TRUE(aperture->getAttribute("Units", false).isNull());
  // With false the map holds only attributes that exist already, so it is empty until Units is
  // made.
  EXPECT_TRUE(aperture->getAttributes(false).empty());
  ZnSmartPtr<PmtAttribute> units = aperture->getAttribute("Units", true);
  ASSERT_FALSE(units.isNull());
  // A second request returns the object made by the first, not a new one.
  EXPECT_EQ(units, aperture->getAttribute("Units", true));
  EXPECT_EQ(pmtNarrow(units->getValueText()).str(), "2");
  EXPECT_EQ(aperture->getAttributes(false).size(), 1u);

  // addAttribute never replaces an entry, empty or not.
  ZnSmartPtr<PmtAttribute> other(new PmtAttributeT<std::string>("Units", "t", "string", "x", "", ""));
  // The name is taken, so the call leaves the earlier object in place. Under the free name Extra
  // the same attribute is accepted.
  aperture->addAttribute("Units", other);
  EXPECT_EQ(aperture->getAttribute("Units", false), units);
  aperture->addAttribute("Extra", other);
  EXPECT_EQ(aperture->getAttribute("Extra", false), other);

  // Removal erases the entry along with the attribute. Without an entry the attribute cannot be
  // made again, even on request.
  aperture->removeAttribute("Units");
  EXPECT_TRUE(aperture->getAttribute("Units", true).isNull());
  aperture->removeAllAttributes();
  EXPECT_TRUE(aperture->getAttributes(true).empty());

  // Entries whose prototype is missing stay empty when instantiated.
  ZnSmartPtr<PmtMetadata> b = tree->getMetadata("A.B", true);
  // The index operator inserts an empty entry, which stands for an attribute that is known but not
  // yet made.
  b->mAttributes["NoPrototype"];
  const PmtAttributeMap all = b->getAttributes(true);
  // The map has two entries, Tag from the definition and the one inserted above. With creation on,
  // the unmade one is returned as a null pointer; with false it is left out and the size is 1.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all.at("NoPrototype").isNull());
  EXPECT_FALSE(all.at("Tag").isNull());
  EXPECT_EQ(b->getAttributes(false).size(), 1u);
  // A detached node has no dictionary.
  PmtCompositeMetadata detached("D", "T", 1);
  // The entry alone is not enough: without a tree above the node there is no prototype to make the
  // attribute from.
  detached.mAttributes["Tag"];
  EXPECT_TRUE(detached.getAttribute("Tag", true).isNull());
}

TEST(PmtNodeModel, ClonesShareAttributesButNotStructure) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  ZnSmartPtr<PmtMetadata> aperture = tree->getMetadata("CaptureConditions.Aperture", true);
  aperture->setValueText(u"2.8");
  ZnSmartPtr<PmtAttribute> units = aperture->getAttribute("Units", true);

  ZnSmartPtr<PmtMetadata> copy(tree->clone());
  ASSERT_NE(dynamic_cast<PmtRootMetadata *>(copy.get()), nullptr);
  EXPECT_EQ(copy->refCount(), 1);
  // The copy has a model group and elements of its own, so occurrences added to one tree do not
  // appear in the other.
  EXPECT_NE(composite(copy)->mModelGroup, composite(tree)->mModelGroup);
  EXPECT_NE(composite(copy)->mEntries.front()->element, composite(tree)->mEntries.front()->element);
  ZnSmartPtr<PmtMetadata> copied = copy->getMetadata("CaptureConditions.Aperture", false);
  ASSERT_FALSE(copied.isNull());
  EXPECT_NE(copied, aperture);
  EXPECT_EQ(copied->getValueText(), u"2.8");
  // The parent of a copied node is the copied composite, not the one in the source tree.
  EXPECT_EQ(copied->mParent, copy->getMetadata("CaptureConditions", false).get());
  // Attributes are the exception to the deep copy: both nodes point to the same object, so a
  // change made through one is seen through the other.
  EXPECT_EQ(copied->getAttribute("Units", false), units);
  EXPECT_EQ(copied->mOccurrence, aperture->mOccurrence);
  // Changing the copy leaves the source alone.
  copied->setValueText(u"4");
  EXPECT_EQ(aperture->getValueText(), u"2.8");

  // A composite's cloneWithParent makes a plain composite.
  ZnSmartPtr<PmtMetadata> sub = tree->cloneWithParent(nullptr);
  EXPECT_EQ(dynamic_cast<PmtRootMetadata *>(sub.get()), nullptr);
  EXPECT_EQ(sub->refCount(), 1);
  // The copy gets the tree as its parent, but its count of 1 shows that nothing else holds it.
  // Setting the parent does not make the node a child in the tree.
  ZnSmartPtr<PmtMetadata> leafCopy = aperture->cloneWithParent(tree.get());
  EXPECT_EQ(leafCopy->mParent, tree.get());
  EXPECT_EQ(leafCopy->refCount(), 1);
  ZnSmartPtr<PmtMetadata> bare(aperture->clone());
  EXPECT_EQ(bare->mParent, nullptr);
}

TEST(PmtNodeModel, BriefPrints) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  ZnSmartPtr<PmtMetadata> aperture = tree->getMetadata("CaptureConditions.Aperture", true);
  aperture->setValueText(u"2.8");
  // The text is type, name and value in braces. The flag replaces the plain name with the full
  // path.
  EXPECT_EQ(aperture->briefText(false), "{float,Aperture,2.8}");
  EXPECT_EQ(aperture->briefText(true), "{float,CaptureConditions.Aperture,2.8}");
  ZnSmartPtr<PmtMetadata> b = tree->getMetadata("A.B[1]", true);
  b->getMetadata("D", true)->setValueText(u"1");
  b->getMetadata("E", true)->setValueText(u"2");
  // The value of a composite is the values of its children joined without a separator, so 1 and 2
  // give "12".
  EXPECT_EQ(b->briefText(false), "{composite,B,12}");
  std::ostringstream out;
  aperture->printBrief(out, false);
  // The bar is written while the argument is evaluated, so it comes before the value. writeValue
  // adds the bare value without the braces.
  aperture->writeValue(out << "|");
  EXPECT_EQ(out.str(), "{float,Aperture,2.8}|2.8");
}

TEST(PmtNodeModel, DebugPrints) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  tree->getMetadata("CaptureConditions.Aperture", true)->setValueText(u"2.8");
  tree->getMetadata("V[1]", true)->setValueText(u"5");
  ZnSmartPtr<PmtMetadata> make = tree->getMetadata("Make", true);
  make->setValueText(u"Korvel");

  testing::internal::CaptureStdout();
  // The debug prints are compared to the letter, spaces included, so any change to the layout has
  // to be repeated in these texts.
  make->show(false, 1, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  -PmtMetadataT  Make {string,Make,Korvel}\n");

  testing::internal::CaptureStdout();
  // A composite without a model group prints a line saying so instead of a list of children.
  PmtCompositeMetadata("X", "XT", 1).show(false, 0, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "-PmtMetadataComposite  X XT\n NULL mModelGroup\n");

  testing::internal::CaptureStdout();
  // At depth 1 a composite is indented by three spaces, whereas the leaf above had two. Elements
  // without an occurrence are still listed, with a note that their pointer is NULL.
  tree->getMetadata("CaptureConditions", false)->show(false, 1, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "   -PmtMetadataComposite  CaptureConditions anonymous\n"
            "    Aperture  - optional or singular element -    it's value is: 2.8\n"
            "    Flash  - optional or singular element - it's pointer is NULL\n"
            "    Times  - optional or singular element - it's pointer is NULL\n");

  testing::internal::CaptureStdout();
  // Only V[1] was given a value. Occurrence 0 was made to fill the gap before it and shows the
  // default 0.
  composite(tree)->mEntries[2]->element->show(false, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  - multiple occurrence element -\n"
            "    occurrence 0   it's value is: 0\n"
            "    occurrence 1   it's value is: 5\n");

  testing::internal::CaptureStdout();
  // Units is made first because the print lists an attribute's contents only once it exists. The
  // line begins with the full path, while the braces hold the short name.
  tree->getMetadata("CaptureConditions.Aperture", false)->getAttribute("Units", true);
  tree->getMetadata("CaptureConditions.Aperture", false)->show(false, 0, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "-PmtMetadataT  CaptureConditions.Aperture {float,Aperture,2.8}\n"
            "  PmtAttribute(Units, xsd:unsignedShort, [2, optional, 0])\n");

  testing::internal::CaptureStdout();
  ZnSmartPtr<PmtMetadata> pick = tree->getMetadata("Pick", true);
  // Pick has just been made and has no children, so the print shows the bare structure, with the
  // nested sequence one level deeper.
  composite(pick)->mModelGroup->show(false, 0, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "-PmtModelGroup - choice\n"
            "  P1  - optional or singular element - it's pointer is NULL\n"
            "  P2  - optional or singular element - it's pointer is NULL\n"
            "  -PmtModelGroup - sequence\n"
            "    S1  - optional or singular element - it's pointer is NULL\n"
            "    S2  - optional or singular element - it's pointer is NULL\n");

  testing::internal::CaptureStdout();
  // Tag has an entry but was never asked for. Printing reports it as not instantiated and does not
  // make it.
  tree->getMetadata("A.B", true)->show(false, 0, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "-PmtMetadataComposite  A.B[0] anonymous\n"
            "  PmtAttribute(Tag, not instantiated)\n"
            "  D  - optional or singular element - it's pointer is NULL\n"
            "  E  - optional or singular element - it's pointer is NULL\n");

  testing::internal::CaptureStdout();
  // The first flag adds the address of the node, which differs from run to run, so the expected
  // text is built from the pointer.
  make->show(true, 0, false);
  const std::string withAddress = testing::internal::GetCapturedStdout();
  EXPECT_EQ(withAddress, "-PmtMetadataT  Make {string,Make,Korvel}  " + pmtAddressText(make.get()) + "\n");
}

}  // namespace pmt_node_model_test

namespace pmt_node_model_test {

// Records the type names of the nodes it visits.
class RecordingVisitor : public PmtMdVisitorImpl {
 public:
// Each use adds one visit overload for one value type. A vector and its element type are separate
// node types and need an overload each.
#define PMT_RECORD(T) \
  void visit(PmtMetadataT<T> *node) override { seen += node->getTypeName().str() + ";"; }
  PMT_RECORD(std::vector<std::string>)
  PMT_RECORD(std::string)
  PMT_RECORD(std::vector<double>)
  PMT_RECORD(double)
  PMT_RECORD(std::vector<float>)
  PMT_RECORD(float)
  PMT_RECORD(std::vector<std::uint32_t>)
  PMT_RECORD(std::uint32_t)
  PMT_RECORD(std::vector<std::int32_t>)
  PMT_RECORD(std::int32_t)
  PMT_RECORD(std::vector<std::uint16_t>)
  PMT_RECORD(std::uint16_t)
  PMT_RECORD(std::vector<std::int16_t>)
  PMT_RECORD(std::int16_t)
  PMT_RECORD(std::vector<unsigned char>)
  PMT_RECORD(unsigned char)
  PMT_RECORD(std::vector<char>)
  PMT_RECORD(char)
  PMT_RECORD(std::vector<bool>)
  PMT_RECORD(bool)
  PMT_RECORD(std::vector<std::u16string>)
  PMT_RECORD(std::u16string)
#undef PMT_RECORD
  std::string seen;
};

TEST(PmtNodeModel, VisitorsReachEveryInstanceInEntryOrder) {
  ZnSmartPtr<PmtMetadata> tree = newTree(kKey);
  // V[1] also makes V[0], which is why "long" appears twice below. The composites on the way, such
  // as Flash, add nothing to the record.
  for (const char *key : {"CaptureConditions.Aperture", "CaptureConditions.Flash.Fired", "V[1]", "Make"})
    tree->getMetadata(key, true);
  RecordingVisitor visitor;
  // acceptImpl takes the visitor with typed visits directly, while accept takes the general
  // visitor type. Both have to walk the tree in the same order.
  tree->acceptImpl(&visitor);
  EXPECT_EQ(visitor.seen, "float;bool;long;long;string;");
  RecordingVisitor again;
  tree->accept(&again);
  EXPECT_EQ(again.seen, visitor.seen);
  // No visitor, or one without visit operations, is ignored.
  PmtMetadataVisitor plain;
  // The plain visitor lacks the typed visits and the other two are null. All three calls have to
  // return quietly without touching the earlier record.
  tree->accept(&plain);
  tree->accept(nullptr);
  tree->acceptImpl(nullptr);
  EXPECT_EQ(again.seen, visitor.seen);
  // The wide-string nodes have visits of their own.
  PmtMetadataT<std::u16string> wide("W", "wstring", 22, std::u16string(), "false");
  // These nodes stand alone on the stack. A leaf accepts a visitor without a tree, and each of the
  // two entry points is tried on one of them.
  PmtMetadataT<std::vector<std::u16string>> wides("Ws", "vector<wstring>", 23, {}, "false");
  RecordingVisitor wideVisitor;
  wide.acceptImpl(&wideVisitor);
  wides.accept(&wideVisitor);
  EXPECT_EQ(wideVisitor.seen, "wstring;vector<wstring>;");
}

}  // namespace pmt_node_model_test
