// Rendered items: state bits, dependents and the plain item vector.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaErrorText.h"
#include "ImaRenderedItem.h"
#include "ImaSmartRenderedItemVector.h"

namespace ima_rendered_item_test {

// Exercises the life of rendered items: their state bits, the dependents they hold, the container
// they report to and the vector that stores them. A small concrete item supplies compute() and a
// printable name, and a recording container notes the addresses of items that end. Much of the
// checking is done through reference counts, which show when a dependent or a vector entry has
// been released. Scopes in the tests matter, because leaving one is what destroys an item and
// triggers the call to its container.
class NamedItem : public ImaRenderedItem {
 public:
  explicit NamedItem(const char *name, ImaEmbeddedRenderedItemContainer *owner = nullptr)
      : ImaRenderedItem(owner), name(name) {}
  NamedItem(const NamedItem &other) = default;
  void compute() override { setComputed(true); }
  void printSelf(std::ostream &stream) const override {
    // Wrapping the literal in std::string makes this a comparison of characters, not of pointers.
    // The exception stands for an item that fails while it is being printed.
    if (name == std::string("broken")) throw ImaError(3, "cannot print", "test", 1);
    stream << '[' << name << ']';
  }
  const char *name;
};

// Records which items told it that they go.
class RecordingContainer : public ImaEmbeddedRenderedItemContainer {
 public:
  // Only the address is stored, without a counted reference. The item is ending at this point, so
  // the recorded pointers may be compared but not dereferenced afterwards.
  void discardReference(ImaRenderedItem *item) override { discarded.push_back(item); }
  std::vector<ImaRenderedItem *> discarded;
};

TEST(ImaRenderedItem, StateBitsAreIndependent) {
  NamedItem item("a");
  for (std::uint8_t bit : {ImaRenderedItem::requested, ImaRenderedItem::queued, ImaRenderedItem::computed})
    EXPECT_FALSE(item.testFlags(bit));
  // The second argument chooses between setting and clearing the bits in the mask; bits outside it
  // stay as they are, which is why computed survives when queued is cleared below.
  item.setFlags(ImaRenderedItem::queued | ImaRenderedItem::computed, true);
  EXPECT_TRUE(item.testFlags(ImaRenderedItem::queued));
  item.setFlags(ImaRenderedItem::queued, false);
  EXPECT_FALSE(item.testFlags(ImaRenderedItem::queued));
  EXPECT_TRUE(item.testFlags(ImaRenderedItem::computed));
}

TEST(ImaRenderedItem, CopyKeepsOnlyTheComputedBit) {
  RecordingContainer container;
  NamedItem item("a", &container);
  item.setFlags(ImaRenderedItem::requested | ImaRenderedItem::queued | ImaRenderedItem::computed, true);
  item.getDependents().addItem(DroskSmartPtr<ImaRenderedItem>(new NamedItem("b")));
  {
    const NamedItem copy(item);
    EXPECT_TRUE(copy.testFlags(ImaRenderedItem::computed));
    EXPECT_FALSE(copy.testFlags(ImaRenderedItem::requested | ImaRenderedItem::queued));
    // A copy belongs to no container and takes over no dependents, although the source has both.
    EXPECT_EQ(copy.container, nullptr);
    EXPECT_EQ(copy.getDependents().size(), 0u);
  }
  // The copy has ended by now while the source still lives, so an entry here would mean that the
  // copy had reported to the container of its source.
  EXPECT_TRUE(container.discarded.empty());
}

TEST(ImaRenderedItem, ComputingReleasesTheDependents) {
  const DroskSmartPtr<ImaRenderedItem> input(new NamedItem("in"));
  NamedItem item("out");
  // The same input is added three times and each entry counts: 3 entries and the local pointer
  // give the count of 4 below.
  for (int i = 0; i < 3; ++i) item.getDependents().addItem(input);
  item.setFlags(ImaRenderedItem::requested, true);
  EXPECT_EQ(input->refCount(), 4);
  // Becoming valid empties the dependents and clears the requested bit, which brings the input
  // back to its single local reference.
  item.setValid(true);
  EXPECT_EQ(item.getDependents().size(), 0u);
  EXPECT_FALSE(item.testFlags(ImaRenderedItem::requested));
  EXPECT_EQ(input->refCount(), 1);
  item.setComputed(false);
  EXPECT_FALSE(item.testFlags(ImaRenderedItem::computed));
}

TEST(ImaRenderedItem, ContainerHearsOfTheItemsEnd) {
  RecordingContainer container;
  // A plain pointer is kept because a counted one would hold the item alive beyond the scope and
  // the container would not be told.
  ImaRenderedItem *address = nullptr;
  {
    const DroskSmartPtr<ImaRenderedItem> item(new NamedItem("t", &container));
    address = item.get();
  }
  ASSERT_EQ(container.discarded.size(), 1u);
  EXPECT_EQ(container.discarded.front(), address);
}

TEST(ImaRenderedItem, PrintsItselfAndItsDependents) {
  NamedItem item("out");
  for (const char *name : {"a", "broken", "c"})
    item.getDependents().addItem(DroskSmartPtr<ImaRenderedItem>(new NamedItem(name)));
  std::ostringstream text;
  item.printWithDependencies(text);
  // An item that throws while printing is replaced by BAD, and the list goes on with the next one.
  EXPECT_EQ(text.str(), "[out] --> [a] BAD [c]");
}

TEST(ImaSmartRenderedItemVector, KeepsOrderAndRemovesFirstCopies) {
  const DroskSmartPtr<ImaRenderedItem> a(new NamedItem("a")), b(new NamedItem("b"));
  ImaSmartRenderedItemVector vector;
  for (const auto &item : {a, b, a}) vector.addItem(item);
  // Only the first match goes: a, b, a becomes b, a. Removing an item that is not in the vector
  // changes nothing.
  vector.removeItem(a);
  ASSERT_EQ(vector.size(), 2u);
  EXPECT_EQ(vector.at(0), b);
  EXPECT_EQ(vector.at(1), a);
  vector.removeItem(DroskSmartPtr<ImaRenderedItem>(new NamedItem("absent")));
  EXPECT_EQ(vector.size(), 2u);
  const ImaSmartRenderedItemVector copy(vector);
  // One reference is the local pointer, one is the entry left in the vector and one is the entry
  // in its copy, so copying shares the items.
  EXPECT_EQ(a->refCount(), 3);
  a->setComputed(true);
  b->setComputed(true);
  vector.invalidateAll();
  EXPECT_FALSE(a->testFlags(ImaRenderedItem::computed));
  EXPECT_FALSE(b->testFlags(ImaRenderedItem::computed));

  struct Case {
    std::function<void()> call;
    const char *text;
  };
  // The vector has the container's interface but refuses these calls with an error of code 3.
  const Case refused[] = {
      {[&] { vector.discardReference(a.get()); },
       "You (or someone) should not be calling discardReference on a ImaSmartRenderedItemVector"},
      {[&] { vector.setCaching(true); }, "Illegal use of ImaSmartRenderedItemVector"},
  };
  for (const Case &c : refused) {
    try {
      c.call();
      // Reached only if the call returned normally; the failure is recorded and the loop goes on
      // to the next case.
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 3u);
      EXPECT_EQ(imaErrorText(error), c.text);
    }
  }
}

}  // namespace ima_rendered_item_test
