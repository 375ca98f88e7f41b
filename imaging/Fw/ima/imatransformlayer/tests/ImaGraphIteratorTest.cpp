// The graph walkers.
#include <gtest/gtest.h>

#include "ImaConsumerIterator.h"
#include "ImaGraphIterator.h"
#include "ImaSimpleAliasCP.h"
#include "TransformTestKit.h"

namespace ima_graph_iterator_test {

using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

std::vector<std::string> walk(ImaTransform *start, bool downstream, bool *cyclic = nullptr) {
  std::vector<std::string> labels;
  ImaGraphIterator it(start, true, downstream);
  for (; it.current() != nullptr; it.next()) labels.push_back(it.current()->label);
  if (cyclic != nullptr) *cyclic = it.cyclic();
  return labels;
}

TEST(ImaGraphIterator, AChainUpstreamAndDownstream) {
  transform_test_kit::Chain chain;
  bool cyclic = true;
  EXPECT_EQ(walk(chain.b.get(), false, &cyclic), (std::vector<std::string>{"S", "A", "B"}));
  EXPECT_FALSE(cyclic);
  EXPECT_EQ(walk(chain.a.get(), false), (std::vector<std::string>{"S", "A"}));
  EXPECT_EQ(walk(chain.a.get(), true), (std::vector<std::string>{"S", "A", "B"}));
}

TEST(ImaGraphIterator, ADiamondVisitsEachTransformOnceAfterItsProducers) {
  transform_test_kit::Diamond diamond;
  EXPECT_EQ(walk(diamond.c.get(), false), (std::vector<std::string>{"S", "A", "B", "C"}));
  EXPECT_EQ(walk(diamond.s.get(), true), (std::vector<std::string>{"S", "A", "B", "C"}));
}

TEST(ImaGraphIterator, ACycleIsVisitedWhereItClosesAndFlagged) {
  DroskSmartPtr<Probe> a = makeProbe("A");
  DroskSmartPtr<Probe> b = makeProbe("B");
  b->connect(0, a, 0);
  a->connect(0, b, 0);
  bool cyclic = false;
  EXPECT_EQ(walk(a.get(), false, &cyclic), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(cyclic);
  // The two hold each other; break the cycle so both can go.
  a->getInputCP(0)->disconnect();
}

TEST(ImaConsumerIterator, ConsumersOutputByOutputLookingThroughAliases) {
  DroskSmartPtr<Probe> none = makeProbe("N", 1, 0);
  EXPECT_TRUE(ImaConsumerIterator(none.get(), true).done());

  DroskSmartPtr<Probe> producer = makeProbe("P", 0, 2);
  DroskSmartPtr<Probe> g = makeProbe("G", 0, 0);
  DroskSmartPtr<Probe> m1 = makeProbe("M1");
  DroskSmartPtr<Probe> m2 = makeProbe("M2");
  DroskSmartPtr<Probe> outside = makeProbe("X");
  m1->aggregate = g.get();
  m2->aggregate = g.get();
  auto *alias = g->addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleAliasCP<int>("gin")));
  auto *aliasOut = dynamic_cast<ImaOutputConnectionPoint *>(alias);
  m1->getInputCP(0)->connect(aliasOut);
  m2->getInputCP(0)->connect(aliasOut);
  alias->connect(producer->getOutputCP(0));
  outside->getInputCP(0)->connect(producer->getOutputCP(1));

  std::vector<ImaInputConnectionPoint *> through;
  for (ImaConsumerIterator it(producer.get(), true); !it.done(); it.next()) through.push_back(it.get());
  EXPECT_EQ(through, (std::vector<ImaInputConnectionPoint *>{m1->getInputCP(0), m2->getInputCP(0),
                                                             outside->getInputCP(0)}));
  std::vector<ImaInputConnectionPoint *> direct;
  for (ImaConsumerIterator it(producer.get(), false); !it.done(); it.next()) direct.push_back(it.get());
  EXPECT_EQ(direct, (std::vector<ImaInputConnectionPoint *>{alias, outside->getInputCP(0)}));
  std::vector<ImaInputConnectionPoint *> second;
  for (ImaConsumerIterator it(producer->getOutputCP(1), true); !it.done(); it.next()) second.push_back(it.get());
  EXPECT_EQ(second, std::vector<ImaInputConnectionPoint *>{outside->getInputCP(0)});
}

}  // namespace ima_graph_iterator_test
