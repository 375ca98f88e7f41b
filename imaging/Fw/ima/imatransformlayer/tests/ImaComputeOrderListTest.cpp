// The compute order: dependencies placed before the items that need them,
// ready items handed out first, computed items leaving the list, and a
// thread waiting while what it needs is being computed elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ImaComputeOrderList.h"
#include "ImaSmartRenderedItemVector.h"

namespace ima_compute_order_list_test {

using ItemPtr = DroskSmartPtr<ImaRenderedItem>;

class NamedItem : public ImaRenderedItem {
 public:
  explicit NamedItem(std::string name) : name(std::move(name)) {}
  void compute() override { setComputed(true); }
  std::string name;
};

ItemPtr item(const std::string &name) { return ItemPtr(new NamedItem(name)); }

std::string nameOf(const ItemPtr &p) { return p.isNull() ? "null" : static_cast<NamedItem *>(p.get())->name; }

void dependsOn(const ItemPtr &consumer, const ItemPtr &dependency) { consumer->getDependents().addItem(dependency); }

// S needs T1 and T2; T1 needs T3.
struct Example {
  Example() {
    dependsOn(t1, t3);
    dependsOn(s, t1);
    dependsOn(s, t2);
    ImaSmartRenderedItemVector roots;
    roots.addItem(s);
    list->appendAll(roots);
  }
  std::string next() {
    ItemPtr out;
    if (!list->getNext(out)) return "none";
    return nameOf(out);
  }
  void finish(const ItemPtr &done) {
    done->compute();
    list->itemDone();
  }
  ItemPtr t1 = item("T1"), t2 = item("T2"), t3 = item("T3"), s = item("S");
  DroskSmartPtr<ImaComputeOrderList> list{new ImaComputeOrderList()};
};

TEST(ImaComputeOrderList, AnEmptyListGivesNothingTwice) {
  DroskSmartPtr<ImaComputeOrderList> list(new ImaComputeOrderList());
  ItemPtr out = item("held");
  EXPECT_FALSE(list->getNext(out));
  EXPECT_TRUE(out.isNull());
  EXPECT_FALSE(list->getNext(out));
  EXPECT_TRUE(out.isNull());
}

TEST(ImaComputeOrderList, DependenciesComeFirstAndReadyItemsGoOut) {
  Example e;
  EXPECT_TRUE(e.s->testFlags(ImaRenderedItem::queued));
  EXPECT_EQ(e.next(), "T3");
  EXPECT_TRUE(e.list->isExpanded());
  EXPECT_EQ(e.list->size(), 3u);
  EXPECT_FALSE(e.t3->testFlags(ImaRenderedItem::queued));
  EXPECT_TRUE(e.t1->testFlags(ImaRenderedItem::queued));
  // T3 is still being computed: T1 waits for it, S for T1 and T2.
  EXPECT_EQ(e.next(), "T2");
  e.finish(e.t3);
  EXPECT_EQ(e.next(), "T1");
  e.finish(e.t1);
  e.finish(e.t2);
  EXPECT_EQ(e.next(), "S");
  EXPECT_FALSE(e.list->isExpanded());
  e.finish(e.s);
  EXPECT_EQ(e.next(), "none");
}

TEST(ImaComputeOrderList, ComputedItemsLeaveTheList) {
  Example e;
  e.t2->compute();
  EXPECT_EQ(e.next(), "T3");
  e.finish(e.t3);
  EXPECT_EQ(e.next(), "T1");
  EXPECT_EQ(e.list->size(), 2u);
  e.finish(e.t1);
  // T2 is met computed on the way to S: it leaves without being handed out.
  EXPECT_EQ(e.next(), "S");
  EXPECT_EQ(e.list->size(), 0u);
  EXPECT_FALSE(e.t2->testFlags(ImaRenderedItem::queued));
  e.finish(e.s);
  EXPECT_EQ(e.next(), "none");
}

TEST(ImaComputeOrderList, OnlyComputedItemsLeftMeansNothing) {
  DroskSmartPtr<ImaComputeOrderList> list(new ImaComputeOrderList());
  const ItemPtr done = item("done");
  done->compute();
  list->append(done);
  ItemPtr out;
  EXPECT_FALSE(list->getNext(out));
  EXPECT_TRUE(out.isNull());
  EXPECT_EQ(list->size(), 0u);
}

TEST(ImaComputeOrderList, SimpleModeTakesTheFirstItemNotComputed) {
  DroskSmartPtr<ImaComputeOrderList> list(new ImaComputeOrderList());
  list->dependencyMode = 0;
  const ItemPtr a = item("A"), b = item("B"), dep = item("dep");
  dependsOn(a, dep);
  list->append(a);
  list->append(b);
  ItemPtr out;
  ASSERT_TRUE(list->getNext(out));
  EXPECT_EQ(nameOf(out), "A");
  EXPECT_FALSE(list->isExpanded());
  ASSERT_TRUE(list->getNext(out));
  EXPECT_EQ(nameOf(out), "B");
  EXPECT_FALSE(list->getNext(out));
}

TEST(ImaComputeOrderList, ASharedDependencyGoesBeforeItsFirstConsumerOnly) {
  DroskSmartPtr<ImaComputeOrderList> list(new ImaComputeOrderList());
  const ItemPtr s1 = item("S1"), s2 = item("S2"), shared = item("T"), own = item("U");
  dependsOn(s1, shared);
  dependsOn(s2, own);
  dependsOn(s2, shared);
  list->append(s1);
  list->append(s2);
  std::vector<std::string> order;
  ItemPtr out;
  while (list->getNext(out)) {
    order.push_back(nameOf(out));
    out->compute();
    list->itemDone();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"T", "S1", "U", "S2"}));
}

TEST(ImaComputeOrderList, AWorkerWaitsForTheItemItNeeds) {
  Example e;
  EXPECT_EQ(e.next(), "T3");
  EXPECT_EQ(e.next(), "T2");
  // Nothing is ready until T3 is computed: the second worker waits for it
  // instead of leaving the render to the first.
  std::string second;
  std::thread worker([&] { second = e.next(); });
  e.finish(e.t3);
  worker.join();
  EXPECT_EQ(second, "T1");
}

TEST(ImaComputeOrderList, NothingReadyAndNothingOutstandingEndsTheRun) {
  Example e;
  EXPECT_EQ(e.next(), "T3");
  EXPECT_EQ(e.next(), "T2");
  e.finish(e.t2);
  // T3 failed: it is done with, yet not computed. T1 and S can never run.
  e.list->itemDone();
  EXPECT_EQ(e.next(), "none");
  EXPECT_EQ(e.list->size(), 2u);
  e.list->clear();
  EXPECT_EQ(e.list->size(), 0u);
  EXPECT_FALSE(e.t1->testFlags(ImaRenderedItem::queued));
  EXPECT_FALSE(e.s->testFlags(ImaRenderedItem::queued));
}

TEST(ImaComputeOrderList, ACopyStartsEmpty) {
  Example e;
  const ImaComputeOrderList copy(*e.list);
  EXPECT_EQ(copy.size(), 0u);
  EXPECT_FALSE(copy.isExpanded());
  EXPECT_EQ(copy.dependencyMode, 1);
}

}  // namespace ima_compute_order_list_test
