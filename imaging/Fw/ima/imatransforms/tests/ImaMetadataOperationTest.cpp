// The metadata operation: its edits and their change notices, the key list
// switching between hiding and retaining, the request filter alone and in
// a query along a graph, copies, the registry entry and the text form of
// its attributes, on the toolkit's built-in definition.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaMetadataOperation.h"
#include "ImaUnits.h"
#include "PointOperationTestKit.h"
#include "getAttributeValue.h"
#include "pmtCreateMetadataTree.h"
#include "pmtInitialize.h"
#include "pmtNarrow.h"

namespace ima_metadata_operation_test {

using namespace point_operation_test_kit;
using Keys = ImaTransform::MetadataKeys;
using KeyList = ImaMetadataOperation::KeyList;
using Node = ZnSmartPtr<PmtMetadata>;
using OpPtr = DroskSmartPtr<ImaMetadataOperation>;

// The tests that use this source look at the set-up state and not at pixels, so one sample value
// for the whole image is enough.
const Values flat = [](std::int32_t, std::int32_t, std::int32_t) { return 7; };

// A node of a new tree of the built-in definition, holding the value. The
// tree is kept for the rest of the run: a node knows its parent only by a
// plain pointer, and its path is read through it.
Node item(const char *key, const std::u16string &value) {
  static std::vector<Node> trees;
  // This runs on each call of item, so the initialization has to report 0 when repeated as well as
  // the first time.
  EXPECT_EQ(pmtInitialize(), 0);
  const Node root = pmtCreateAccessor(ptstring<char>());
  EXPECT_FALSE(root.isNull());
  trees.push_back(root);
  // The tree is new, so the true has the lookup supply the node for the path. The lookups further
  // down that check for absence pass false, because a node made on demand would hide a missing
  // key.
  const Node node = root->getMetadata(key, true);
  EXPECT_FALSE(node.isNull()) << key;
  node->setValueText(value);
  return node;
}

std::string valueOf(const Node &node) { return node.isNull() ? "<none>" : pmtNarrow(node->getValueText()).str(); }

// The keys come in the map's own order, not in the order of adding: CaptureDevice.FilmSize is
// listed before CaptureDevice.Make even when Make was added first. Expected lists have to be
// written in that order.
std::vector<std::string> keysOf(const ImaMetadataMap &map) {
  std::vector<std::string> keys;
  for (const auto &entry : map) keys.push_back(entry.first.str());
  return keys;
}

// The keys of a list or a request, in order.
template <class List>
std::vector<std::string> listOf(const List &list) {
  // Unlike the keys of the map, these keep their order and their repeats, so a comparison also
  // catches a reordered or shortened list.
  std::vector<std::string> keys;
  for (const ptstring<char> &key : list) keys.push_back(key.str());
  return keys;
}

// An operation over a small image, set up, so that a change notice shows
// as the set-up being undone.
OpPtr setUpOperation() {
  OpPtr op(new ImaMetadataOperation(source<unsigned char>(4, 3, 1, flat, "NULL")));
  // Asking for the status is what brings the set-up about, so it has to come before the isSetUp
  // check. Tests that need a second notice from the same operation ask for the status again.
  EXPECT_TRUE(op->isStatusGood());
  EXPECT_TRUE(op->isSetUp());
  return op;
}

TEST(ImaMetadataOperation, AddHoldsACopyUnderThePathAndKeepsTheFirst) {
  const Node make = item("CaptureDevice.Make", u"Kodak");
  const OpPtr op = setUpOperation();
  // Time stamps are only compared for being equal or different. A changed stamp means that the
  // attribute reported a change; how far it moved is not relied on.
  const std::int32_t stamp = op->addMap->getTime();
  EXPECT_TRUE(op->addMetadata(make));
  EXPECT_FALSE(op->isSetUp());
  EXPECT_NE(op->addMap->getTime(), stamp);
  ASSERT_EQ(keysOf(op->addMap->getValue()), std::vector<std::string>{"CaptureDevice.Make"});
  // This reference is taken before the caller's node is changed, so the two nodes can be compared
  // first by identity and then by value.
  const Node held = op->addMap->getValue().begin()->second;
  EXPECT_NE(held.get(), make.get()) << "a copy is held";
  // If the map held the caller's own node, this edit would show through it and the held value
  // would read "changed" instead of "Kodak".
  make->setValueText(u"changed");
  EXPECT_EQ(valueOf(held), "Kodak");

  // The first add has already undone the set-up. Without setting up again here, the isSetUp check
  // after the second add would pass whatever that add did.
  EXPECT_TRUE(op->isStatusGood());
  // A false result means that the key was already held and the new value was dropped. To replace
  // an item, a caller has to empty the items first.
  EXPECT_FALSE(op->addMetadata(item("CaptureDevice.Make", u"Other")));
  EXPECT_FALSE(op->isSetUp()) << "a key already held is still a change notice";
  EXPECT_EQ(valueOf(op->addMap->getValue().begin()->second), "Kodak");

  // The answer is equal in value to the held item but is another node, so a receiver may change it
  // without touching the map.
  const Node answer = op->getOwnMetadata("CaptureDevice.Make", 0);
  EXPECT_EQ(valueOf(answer), "Kodak");
  EXPECT_NE(answer.get(), held.get()) << "every answer is a new copy";
  // A key that is not held gives a null reference, not a node with an empty value.
  EXPECT_TRUE(op->getOwnMetadata("CaptureDevice.Model", 0).isNull());
}

// Both this case and a key already held return false, but they differ in effect: here the stamp
// stays and the set-up stands, while a repeated key still undoes the set-up. The return value
// alone does not tell a caller whether a notice went out.
TEST(ImaMetadataOperation, AnEmptyReferenceIsRefused) {
  const OpPtr op = setUpOperation();
  const std::int32_t stamp = op->addMap->getTime();
  EXPECT_FALSE(op->addMetadata(Node()));
  EXPECT_TRUE(op->addMap->getValue().empty());
  EXPECT_EQ(op->addMap->getTime(), stamp);
  EXPECT_TRUE(op->isSetUp());
}

TEST(ImaMetadataOperation, EveryEditUndoesTheSetUp) {
  const struct {
    const char *name;
    // A plain function pointer can hold these lambdas because none of them captures anything.
    void (*edit)(ImaMetadataOperation &);
  } cases[] = {
      {"add", [](ImaMetadataOperation &op) { op.addMetadata(item("CaptureDevice.Model", u"X1")); }},
      {"remove", [](ImaMetadataOperation &op) { op.removeMetadata({"CaptureDevice.Make"}); }},
      {"remove nothing", [](ImaMetadataOperation &op) { op.removeMetadata({}); }},
      {"retain", [](ImaMetadataOperation &op) { op.retainMetadata({"CaptureDevice.Make"}); }},
      {"clear", [](ImaMetadataOperation &op) { op.clearMetadataEdits(); }},
  };
  // The cases include edits that change nothing, such as removing an empty list or clearing an
  // operation without edits. They undo the set-up too, although a clear with nothing to empty
  // leaves the stamps of both attributes alone. The notice therefore cannot be derived from the
  // stamps.
  for (const auto &c : cases) {
    // Each case starts from an operation that is set up. With a shared one, the first edit would
    // leave it undone and the later cases would pass without proving anything.
    const OpPtr op = setUpOperation();
    c.edit(*op);
    EXPECT_FALSE(op->isSetUp()) << c.name;
  }
}

TEST(ImaMetadataOperation, ClearEmptiesTheItemsAndTheListButKeepsTheMode) {
  const OpPtr op = setUpOperation();
  op->addMetadata(item("CaptureDevice.Make", u"Kodak"));
  // Retain mode is used because a new operation starts with the mode false. After a remove, a
  // clear that wrongly reset the mode would go unnoticed.
  op->retainMetadata({"CaptureDevice.Make"});
  // The stamps are read after the two edits, so the differences found below can only come from the
  // clear.
  const std::int32_t mapStamp = op->addMap->getTime(), listStamp = op->removeSet->getTime();
  op->clearMetadataEdits();
  EXPECT_TRUE(op->addMap->getValue().empty());
  EXPECT_TRUE(op->removeSet->getValue().empty());
  EXPECT_TRUE(op->retainOnlyMode->getValue());
  EXPECT_NE(op->addMap->getTime(), mapStamp);
  EXPECT_NE(op->removeSet->getTime(), listStamp);

  // Nothing left to empty: neither attribute reports a change.
  const std::int32_t emptyMapStamp = op->addMap->getTime(), emptyListStamp = op->removeSet->getTime();
  op->clearMetadataEdits();
  EXPECT_EQ(op->addMap->getTime(), emptyMapStamp);
  EXPECT_EQ(op->removeSet->getTime(), emptyListStamp);
}

TEST(ImaMetadataOperation, SwitchingModeStartsAFreshListAndOneModeAccumulates) {
  // No input is connected here: the edits work on the attributes alone and need no graph.
  const OpPtr op(new ImaMetadataOperation());
  op->removeMetadata({"CaptureDevice.Make"});
  // Edits in the same mode append without looking for repeats: {Make} followed by {Make, Model}
  // gives Make, Make, Model.
  op->removeMetadata({"CaptureDevice.Make", "CaptureDevice.Model"});
  EXPECT_FALSE(op->retainOnlyMode->getValue());
  EXPECT_EQ(listOf(op->removeSet->getValue()),
            (std::vector<std::string>{"CaptureDevice.Make", "CaptureDevice.Make", "CaptureDevice.Model"}));

  // Changing from hiding to retaining drops the three keys collected so far. If they stayed, keys
  // meant to be hidden would turn into keys to keep.
  op->retainMetadata({"CaptureDevice.FilmSize", "DigitalProcess.ImageSource"});
  EXPECT_TRUE(op->retainOnlyMode->getValue());
  EXPECT_EQ(listOf(op->removeSet->getValue()),
            (std::vector<std::string>{"CaptureDevice.FilmSize", "DigitalProcess.ImageSource"}));

  // The rule holds in the other direction too: the two retained keys are gone and only the newly
  // hidden one is left.
  op->removeMetadata({"DigitalProcess.ImageSource"});
  EXPECT_FALSE(op->retainOnlyMode->getValue());
  EXPECT_EQ(listOf(op->removeSet->getValue()), std::vector<std::string>{"DigitalProcess.ImageSource"});

  // An empty list in the other mode still switches and empties.
  op->retainMetadata({});
  // Retain mode with an empty list does not block everything. The request filter lets all keys
  // through in that state, so this call in effect lifts the earlier restriction.
  EXPECT_TRUE(op->retainOnlyMode->getValue());
  EXPECT_TRUE(op->removeSet->getValue().empty());
}

// The filter removes keys from the request and adds none. With B and Z retained, the request A, B,
// C, B becomes B, B: both occurrences of B stay in place, and Z does not appear because it was not
// asked for. With B and C hidden, the same request becomes A.
TEST(ImaMetadataOperation, TheRequestFilter) {
  const struct {
    const char *name;
    bool retainOnly;
    KeyList listed;
    Keys request, left;
  } cases[] = {
      {"no keys listed to hide", false, {}, {"A", "B"}, {"A", "B"}},
      {"no keys listed to retain", true, {}, {"A", "B"}, {"A", "B"}},
      {"hidden, every occurrence", false, {"B", "C"}, {"A", "B", "C", "B"}, {"A"}},
      {"retained only", true, {"B", "Z"}, {"A", "B", "C", "B"}, {"B", "B"}},
      {"keys compare by case", false, {"make"}, {"Make"}, {"Make"}},
      {"empty request", false, {"A"}, {}, {}},
  };
  for (const auto &c : cases) {
    const OpPtr op(new ImaMetadataOperation());
    // The attributes are set directly, so that each case can give the mode and the list
    // independently of the switching that the edit methods do.
    op->retainOnlyMode->setValue(c.retainOnly);
    op->removeSet->setValue(c.listed);
    // The filter edits the request in place, so it is given a copy and the table entry stays as it
    // is.
    Keys request = c.request;
    op->filterMetadataKeys(request);
    EXPECT_EQ(listOf(request), listOf(c.left)) << c.name;
  }
}

// An image source that also holds metadata, recording the keys asked of it.
class MetadataSource : public ColoredSource {
 public:
  // A 4 x 3 image of one byte band without a colour space gives the operation a valid input. Its
  // samples are not filled in, since the tests that use this source query metadata and do not
  // render.
  MetadataSource()
      : ColoredSource(
            DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(4, 3, 1, PixelInterleaved, ImaDataType(typeid(unsigned char), 1))),
            ConstDroskSmartPtr<ImaColorSpace>(), 4, 3) {}
  Node getOwnMetadata(const ptstring<char> &key, std::int32_t) override {
    // The key is noted before the lookup, so a question for a key that is not held is recorded as
    // well. The list therefore shows what reached the source, not what it could answer.
    asked.push_back(key.str());
    const auto found = held.find(key.str());
    // The held node itself is handed out here, whereas the operation under test answers from its
    // own items with a copy.
    return found == held.end() ? Node() : found->second;
  }
  std::map<std::string, Node> held;
  std::vector<std::string> asked;
};

TEST(ImaMetadataOperation, AQueryThroughTheOperation) {
  const struct {
    const char *name;
    bool retainOnly;
    KeyList listed;
    bool ownMake;
    std::string make;
    // This tells apart two ways of getting the same result. A hidden key must be dropped before
    // the query travels on, not fetched from the source and thrown away afterwards.
    bool sourceAsked;
  } cases[] = {
      {"untouched", false, {}, false, "Kodak", true},
      {"hidden", false, {"CaptureDevice.Make"}, false, "<none>", false},
      {"another key hidden", false, {"CaptureDevice.Model"}, false, "Kodak", true},
      {"retained", true, {"CaptureDevice.Make"}, false, "Kodak", true},
      {"not retained", true, {"CaptureDevice.Model"}, false, "<none>", false},
      {"retain mode without keys", true, {}, false, "Kodak", true},
      {"own item in place of the source's", false, {}, true, "Own", false},
      {"own item but hidden", false, {"CaptureDevice.Make"}, true, "<none>", false},
  };
  for (const auto &c : cases) {
    DroskSmartPtr<MetadataSource> source(new MetadataSource());
    source->held["CaptureDevice.Make"] = item("CaptureDevice.Make", u"Kodak");
    // A second smart pointer is made from the raw pointer while the first stays in use. This
    // relies on the count being kept in the object, so that both share one ownership.
    const OpPtr op(new ImaMetadataOperation(DroskSmartPtr<ImaTransform>(source.get())));
    op->retainOnlyMode->setValue(c.retainOnly);
    op->removeSet->setValue(c.listed);
    if (c.ownMake) op->addMetadata(item("CaptureDevice.Make", u"Own"));
    // The reference starts out null, and for a hidden key it has to stay null.
    Node out;
    op->queryMetadataKey("CaptureDevice.Make", out);
    EXPECT_EQ(valueOf(out), c.make) << c.name;
    EXPECT_EQ(!source->asked.empty(), c.sourceAsked) << c.name;
  }
}

TEST(ImaMetadataOperation, SeveralKeysMixOwnAndSourceItems) {
  DroskSmartPtr<MetadataSource> source(new MetadataSource());
  source->held["CaptureDevice.Make"] = item("CaptureDevice.Make", u"Kodak");
  source->held["CaptureDevice.Model"] = item("CaptureDevice.Model", u"DC1");
  source->held["CaptureDevice.Software"] = item("CaptureDevice.Software", u"fw2");
  const OpPtr op(new ImaMetadataOperation(DroskSmartPtr<ImaTransform>(source.get())));
  // The source holds a value for this key as well ("DC1"), so the result shows which of the two
  // takes precedence.
  op->addMetadata(item("CaptureDevice.Model", u"Mine"));
  op->removeMetadata({"CaptureDevice.Software"});
  Node out;
  // The three keys meet three different fates: Software is filtered out, Model is answered by the
  // operation itself, and only Make is passed on to the source. The results come back joined in
  // one tree.
  op->queryMetadata({"CaptureDevice.Make", "CaptureDevice.Model", "CaptureDevice.Software"}, out);
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(valueOf(out->getMetadata("CaptureDevice.Make", false)), "Kodak");
  EXPECT_EQ(valueOf(out->getMetadata("CaptureDevice.Model", false)), "Mine");
  EXPECT_EQ(valueOf(out->getMetadata("CaptureDevice.Software", false)), "<none>");
  // Comparing the whole list proves that exactly one question went up the graph, and that it was
  // neither repeated nor accompanied by the other two keys.
  EXPECT_EQ(source->asked, std::vector<std::string>{"CaptureDevice.Make"});
}

TEST(ImaMetadataOperation, ACloneSharesTheItemsButNotTheMaps) {
  const OpPtr op(new ImaMetadataOperation());
  op->addMetadata(item("CaptureDevice.Make", u"Kodak"));
  op->removeMetadata({"CaptureDevice.Model"});
  const DroskSmartPtr<ImaTransform> made = op->clone();
  auto *copy = dynamic_cast<ImaMetadataOperation *>(made.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->addMap, op->addMap);
  // The members of the copy must point at the copy's own attributes, the ones found in it by name.
  // If they still pointed at the original's, an edit of the copy would change the original.
  EXPECT_EQ(copy->addMap, findSimpleAttribute<ImaMetadataMap>(copy, "addMap"));
  EXPECT_EQ(copy->removeSet, findSimpleAttribute<KeyList>(copy, "removeSet"));
  EXPECT_EQ(copy->retainOnlyMode, findSimpleAttribute<bool>(copy, "retainOnlyMode"));
  // The copy of the map is shallow: both maps refer to the same node. Adding or removing an entry
  // stays private to one operation, but changing the value of a held node would show in both.
  EXPECT_EQ(copy->addMap->getValue().begin()->second.get(), op->addMap->getValue().begin()->second.get());

  copy->addMetadata(item("CaptureDevice.Model", u"DC1"));
  // This edit changes both the list and the mode of the copy, so one call tests the separation of
  // two attributes.
  copy->retainMetadata({"CaptureDevice.Make"});
  EXPECT_EQ(keysOf(op->addMap->getValue()), std::vector<std::string>{"CaptureDevice.Make"});
  EXPECT_EQ(listOf(op->removeSet->getValue()), std::vector<std::string>{"CaptureDevice.Model"});
  EXPECT_FALSE(op->retainOnlyMode->getValue());
}

TEST(ImaMetadataOperation, RegisteredAndMadeWithoutTheRegistry) {
  expectRegistered("Metadata", "ImaMetadataOperation", 2, 13);
  const DroskSmartPtr<ImaTransform> made = ImaMetadataOperation::makeDefault();
  auto *op = dynamic_cast<ImaMetadataOperation *>(made.get());
  ASSERT_NE(op, nullptr);
  // An operation made by default has no input connected, so this has to be a null output and not
  // some stand-by source.
  EXPECT_EQ(op->getInputCP(0)->getConnectedOutput(true), nullptr);
  EXPECT_FALSE(op->retainOnlyMode->getValue());
  EXPECT_TRUE(op->removeSet->getValue().empty());
  EXPECT_TRUE(op->addMap->getValue().empty());
  EXPECT_TRUE(getAttributeValue<ImaValue>(op, "width") == ImaValue(0, IMA_UNIT_NORMALIZED));
}

TEST(ImaMetadataOperation, PixelsPassThrough) {
  const OpPtr op(new ImaMetadataOperation(source<short>(5, 4, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 10 * y + x + 50 * b;
  }, "ImaRGBColorSpace[b=3, min=0, max=255]")));
  // An item is added so that the rendering runs with an edit in force and not just on an untouched
  // operation.
  op->addMetadata(item("CaptureDevice.Make", u"Kodak"));
  // The last pixel of the 5 x 4 image: 10 * 3 + 4 = 34 in the first band, then 50 more for each
  // further band, 84 and 134.
  EXPECT_EQ(pixel<short>(*rendered(op), 4, 3), "34,84,134");
}

TEST(ImaMetadataOperation, TheItemsWrittenAndReadBack) {
  const OpPtr op(new ImaMetadataOperation());
  std::ostringstream empty;
  op->addMap->writeValue(empty);
  EXPECT_EQ(empty.str(), "[]");

  // The items are added in the reverse of their key order, so the text below shows that writing
  // follows the order of the map.
  op->addMetadata(item("CaptureDevice.Make", u"Kodak"));
  op->addMetadata(item("CaptureDevice.FilmSize", u"3"));
  // The list of keys is given in another order than the map's. It has to come back as Make,
  // FilmSize, since a list is saved in its own order.
  op->retainMetadata({"CaptureDevice.Make", "CaptureDevice.FilmSize"});
  std::ostringstream two;
  op->addMap->writeValue(two);
  EXPECT_EQ(two.str(), "[ CaptureDevice.FilmSize = 3 , CaptureDevice.Make = Kodak ]");

  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  auto *read = dynamic_cast<ImaMetadataOperation *>(back.get());
  ASSERT_NE(read, nullptr) << saved;
  EXPECT_EQ(keysOf(read->addMap->getValue()),
            (std::vector<std::string>{"CaptureDevice.FilmSize", "CaptureDevice.Make"}))
      << saved;
  EXPECT_EQ(valueOf(read->getOwnMetadata("CaptureDevice.Make", 0)), "Kodak");
  EXPECT_EQ(valueOf(read->getOwnMetadata("CaptureDevice.FilmSize", 0)), "3");
  // The text carries a key and a value but no type, so reading has to find the type through the
  // key. A node made for the same key from the built-in definition gives the type to expect.
  EXPECT_EQ(read->getOwnMetadata("CaptureDevice.Make", 0)->getTypeName().str(),
            item("CaptureDevice.Make", u"")->getTypeName().str());
  EXPECT_TRUE(read->retainOnlyMode->getValue()) << saved;
  EXPECT_EQ(listOf(read->removeSet->getValue()),
            (std::vector<std::string>{"CaptureDevice.Make", "CaptureDevice.FilmSize"}));

  // An operation without edits goes through the same round trip, because "[]" has to be read as no
  // items and not as a broken entry.
  const OpPtr none(new ImaMetadataOperation());
  const DroskSmartPtr<ImaTransform> emptyBack = savedAndRead(*none, saved);
  EXPECT_TRUE(dynamic_cast<ImaMetadataOperation *>(emptyBack.get())->addMap->getValue().empty()) << saved;
}

TEST(ImaMetadataOperation, ValuesThatAreNotOneWordSurviveASave) {
  const struct {
    const char16_t *value;
    const char *written;
  } cases[] = {
      {u"Kodak", "Kodak"},
      {u"Eastman Kodak Company", "\"Eastman Kodak Company\""},
      {u"", "\"\""},
      {u"a , b ]", "\"a , b ]\""},
      {u"say \"cheese\"", "\"say \\\"cheese\\\"\""},
      {u"C:\\Film\\", "\"C:\\\\Film\\\\\""},
      {u"two  blanks\tand a tab", "\"two  blanks\tand a tab\""},
      {u"\"quoted", "\"\\\"quoted\""},
      {u"end]", "\"end]\""},
  };
  for (const auto &c : cases) {
    const std::string expected = pmtNarrow(c.value).str();
    const OpPtr op(new ImaMetadataOperation());
    op->addMetadata(item("CaptureDevice.Make", c.value));
    // The second item follows the difficult one on purpose of the reading: if the first value were
    // ended too early or too late, for instance at the comma or bracket in "a , b ]", this entry
    // would be lost or damaged.
    op->addMetadata(item("CaptureDevice.Model", u"DC 1"));
    std::ostringstream text;
    op->addMap->writeValue(text);
    EXPECT_EQ(text.str(), "[ CaptureDevice.Make = " + std::string(c.written) + " , CaptureDevice.Model = \"DC 1\" ]")
        << expected;
    std::string saved;
    const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
    auto *read = dynamic_cast<ImaMetadataOperation *>(back.get());
    ASSERT_NE(read, nullptr) << saved;
    EXPECT_EQ(keysOf(read->addMap->getValue()), (std::vector<std::string>{"CaptureDevice.Make", "CaptureDevice.Model"}))
        << saved;
    EXPECT_EQ(valueOf(read->getOwnMetadata("CaptureDevice.Make", 0)), expected) << saved;
    EXPECT_EQ(valueOf(read->getOwnMetadata("CaptureDevice.Model", 0)), "DC 1") << saved;
  }
  // A quote that never closes ends the reading without an entry.
  const OpPtr op(new ImaMetadataOperation());
  // The closing bracket falls inside the open quote and counts as part of the value, so the text
  // runs out before the entry is complete.
  std::istringstream open("[ CaptureDevice.Model = \"DC 1 ]");
  op->addMap->readValue(open);
  EXPECT_TRUE(op->addMap->getValue().empty());
}

TEST(ImaMetadataOperation, ReadingAddsToTheItemsHeld) {
  const struct {
    const char *text;
    std::vector<std::string> keys;
    const char *make;
  } cases[] = {
      {"[]", {"CaptureDevice.Make"}, "Kodak"},
      {"[ ]", {"CaptureDevice.Make"}, "Kodak"},
      {"[ CaptureDevice.Model = DC1 ]", {"CaptureDevice.Make", "CaptureDevice.Model"}, "Kodak"},
      {"[ CaptureDevice.Model = DC1]", {"CaptureDevice.Make", "CaptureDevice.Model"}, "Kodak"},
      {"[ CaptureDevice.Make = Other , CaptureDevice.Model = DC1 ]",
       {"CaptureDevice.Make", "CaptureDevice.Model"},
       "Kodak"},
      {"[ No.Such.Key = 1 , CaptureDevice.Model = DC1 ]", {"CaptureDevice.Make", "CaptureDevice.Model"}, "Kodak"},
      {"[ CaptureDevice.Model = DC1 ] CaptureDevice.Software = x ]", {"CaptureDevice.Make", "CaptureDevice.Model"},
       "Kodak"},
      {"[ CaptureDevice.Model", {"CaptureDevice.Make"}, "Kodak"},
      {"", {"CaptureDevice.Make"}, "Kodak"},
  };
  // Reading follows the same rule as adding: a key already held keeps its value, so Make stays
  // "Kodak" against "Other". An unknown key is passed over and the entries after it are still
  // read. The first closing bracket ends the list, even when attached to a value as in "DC1]", so
  // the Software entry behind it is ignored. A key without a value adds nothing.
  for (const auto &c : cases) {
    const OpPtr op(new ImaMetadataOperation());
    op->addMetadata(item("CaptureDevice.Make", u"Kodak"));
    std::istringstream in(c.text);
    op->addMap->readValue(in);
    EXPECT_EQ(keysOf(op->addMap->getValue()), c.keys) << c.text;
    EXPECT_EQ(valueOf(op->getOwnMetadata("CaptureDevice.Make", 0)), c.make) << c.text;
  }
}

TEST(ImaMetadataOperation, LockedAttributesRefuseTheEdits) {
  const auto expectRefused = [](const char *name, const std::function<void(ImaMetadataOperation &)> &edit,
                                const char *locked) {
    const OpPtr op(new ImaMetadataOperation());
    // The item and the hidden key are put in before the lock is set, since the lock would refuse
    // them too. They are the state that must be found unchanged afterwards.
    op->addMetadata(item("CaptureDevice.Make", u"Kodak"));
    op->removeMetadata({"CaptureDevice.Model"});
    op->findAttribute(locked)->setLocked(true);
    try {
      edit(*op);
      // This is reached only if the edit returns without throwing, which is a failure of its own.
      ADD_FAILURE() << name << ": not refused";
    } catch (const DroskError &error) {
      EXPECT_EQ(error.getCode(), 21u) << name;
      // The message is the attribute's name, after the error's heading.
      const std::string message = error.getMessage();
      // If the message has no line break, rfind gives npos, and adding 1 wraps it to 0, so the
      // whole message is compared.
      EXPECT_EQ(message.substr(message.rfind('\n') + 1), locked) << name;
    }
    // All three attributes are checked whichever one is locked, because a refused edit must not
    // leave part of its work behind.
    EXPECT_EQ(keysOf(op->addMap->getValue()), std::vector<std::string>{"CaptureDevice.Make"}) << name;
    EXPECT_EQ(listOf(op->removeSet->getValue()), std::vector<std::string>{"CaptureDevice.Model"}) << name;
    EXPECT_FALSE(op->retainOnlyMode->getValue()) << name;
  };
  expectRefused("add", [](ImaMetadataOperation &op) { op.addMetadata(item("CaptureDevice.Model", u"DC1")); },
                "addMap");
  expectRefused("remove", [](ImaMetadataOperation &op) { op.removeMetadata({"CaptureDevice.Make"}); }, "removeSet");
  // Retaining changes both the mode and the list. With the list locked, the mode must still be
  // false afterwards; with the mode locked, the next case, the old list must still be there. A
  // change to one must not remain when the other is refused.
  expectRefused("retain, list locked", [](ImaMetadataOperation &op) { op.retainMetadata({"CaptureDevice.Make"}); },
                "removeSet");
  expectRefused("retain, mode locked",
                [](ImaMetadataOperation &op) { op.retainMetadata({"CaptureDevice.Make"}); }, "retainOnlyMode");
  // Only the items are locked here, yet the key list has to survive as well: a clear that emptied
  // the list before meeting the lock would fail.
  expectRefused("clear", [](ImaMetadataOperation &op) { op.clearMetadataEdits(); }, "addMap");
  // Reading the text form is an edit like the others, so it must respect the lock and not slip the
  // new item into the map.
  expectRefused("read", [](ImaMetadataOperation &op) {
    std::istringstream in("[ CaptureDevice.Model = DC1 ]");
    op.addMap->readValue(in);
  }, "addMap");
}

}  // namespace ima_metadata_operation_test
