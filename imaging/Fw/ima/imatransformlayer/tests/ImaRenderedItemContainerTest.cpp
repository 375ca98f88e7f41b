// Containers of rendered items as their common interface sees them: the
// iterator that wraps a container's own walk, and the name a container
// prints.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ImaDataDesc.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaSimpleRenderedItemContainer.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaStreamData.h"
#include "ImaTile.h"
#include "TransformTestKit.h"

namespace ima_rendered_item_container_test {

using ItemPtr = DroskSmartPtr<ImaRenderedItem>;

// Items are compared by address and not kept alive, so the container or the test must hold them.
// The iterator is taken by reference and is left at its end.
std::vector<ImaRenderedItem *> walked(ImaRenderedItemContainer::Iterator &it) {
  std::vector<ImaRenderedItem *> seen;
  for (; !it.atEnd(); it.advance()) seen.push_back(it.current().get());
  return seen;
}

std::string printed(const ImaRenderedItemContainer &container) {
  std::ostringstream text;
  container.print(text);
  return text.str();
}

TEST(ImaRenderedItemContainer, AVectorIsWalkedInInsertionOrderWhateverTheArguments) {
  ImaSmartRenderedItemVector vector;
  const ItemPtr a(new ImaTile()), b(new ImaTile()), c(new ImaTile());
  // Item a goes in twice on purpose: a vector keeps duplicates, and the walk must show both.
  for (const ItemPtr &item : {a, b, a, c}) vector.addItem(item);
  const std::vector<ImaRenderedItem *> expected = {a.get(), b.get(), a.get(), c.get()};
  for (int kind : {0, 1, 5}) {
    ImaRenderedItemContainer::Iterator wrapper(vector, kind, DroskSmartPtr<ImaDataDesc>());
    EXPECT_EQ(walked(wrapper), expected) << kind;
  }
  ImaSmartRenderedItemVector::Iterator direct(vector);
  // The argument is not a distance: advance(7) moves a single step, from a to b.
  direct.advance(7);
  EXPECT_EQ(direct.current().get(), b.get());
  direct.advance();
  direct.advance();
  EXPECT_EQ(direct.current().get(), c.get());
  // This steps past c, the last item; current must then give null.
  direct.advance();
  EXPECT_TRUE(direct.atEnd());
  EXPECT_TRUE(direct.current().isNull());
}

TEST(ImaRenderedItemContainer, AVectorEmptiedDuringTheWalkEndsIt) {
  ImaSmartRenderedItemVector vector;
  vector.addItem(ItemPtr(new ImaTile()));
  vector.addItem(ItemPtr(new ImaTile()));
  ImaSmartRenderedItemVector::Iterator it(vector);
  it.advance();
  // The iterator stands on the second of two items when the vector becomes empty. It must check
  // its position against the present contents, not against the size it started with.
  vector.clear();
  EXPECT_TRUE(it.atEnd());
  EXPECT_TRUE(it.current().isNull());
}

TEST(ImaRenderedItemContainer, AValueContainerWalksItsOneItem) {
  const DroskSmartPtr<transform_test_kit::Probe> probe = transform_test_kit::makeProbe("V", 0, 1);
  auto *container = dynamic_cast<ImaSimpleRenderedItemContainer<int> *>(
      probe->getOutputCP(0)->streamData->getRenderedItemContainer());
  ASSERT_NE(container, nullptr);
  // With kind 0 the walk only finds what exists, and no item has been made yet. Kind 1 below makes
  // the item and then walks it.
  ImaRenderedItemContainer::Iterator none(*container, 0, DroskSmartPtr<ImaDataDesc>());
  EXPECT_TRUE(walked(none).empty());
  ImaRenderedItemContainer::Iterator making(*container, 1, DroskSmartPtr<ImaDataDesc>());
  const std::vector<ImaRenderedItem *> made = walked(making);
  ASSERT_EQ(made.size(), 1u);
  // The made item must also be stored in the container, not just handed out by the iterator.
  EXPECT_EQ(made[0], container->item);
  EXPECT_EQ(printed(*container), "V:out");
}

TEST(ImaRenderedItemContainer, AContainerWithoutOwnerPrintsNull) {
  ImaSmartRenderedItemVector vector;
  EXPECT_EQ(printed(vector), "NULL:NULL");
  const DroskSmartPtr<transform_test_kit::Probe> probe = transform_test_kit::makeProbe("P", 0, 1);
  ImaOutputConnectionPoint *output = probe->getOutputCP(0);
  vector.owner = output;
  EXPECT_EQ(printed(vector), "P:out");
  // This pointer keeps the output alive after its transform lets go of it. The output still knows
  // its own name but no longer its transform, hence "NULL:out".
  const DroskSmartPtr<ImaOutputConnectionPoint> kept(output);
  probe->removeOutputCP(output);
  EXPECT_EQ(printed(vector), "NULL:out");
}

}  // namespace ima_rendered_item_container_test
