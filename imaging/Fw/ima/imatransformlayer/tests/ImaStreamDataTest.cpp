// Stream data and typed value points: status, caching requests, items and
// their preparation.
#include <gtest/gtest.h>

#include "ImaSmartRenderedItemVector.h"

#include <sstream>

#include "ImaSimpleAliasCP.h"
#include "ImaSimpleStreamData.h"
#include "TransformTestKit.h"

namespace ima_stream_data_test {

using transform_test_kit::errorText;
using transform_test_kit::makeProbe;
using transform_test_kit::Probe;

std::string named(const ImaTransform &t) { return t.label + "(" + t.className() + ")"; }

// A transform that records which items it was asked to prepare.
class Preparer : public Probe {
 public:
  Preparer(const Preparer &) = delete;
  Preparer() = default;
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override {
    prepareInputsForItem(item, dependencies, nullptr);
  }
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item, ImaSmartRenderedItemVector &,
                            ImaRenderedItem *requester) override {
    prepared.push_back(item.get());
    requesters.push_back(requester);
  }
  std::vector<ImaRenderedItem *> prepared;
  std::vector<ImaRenderedItem *> requesters;
};

ImaSimpleStreamData<int> *typedData(ImaTransform &t) {
  return static_cast<ImaSimpleOutputCP<int> *>(t.getOutputCP(0))->typedStreamData;
}

TEST(ImaStreamData, ANullOwnerIsRefused) {
  transform_test_kit::expectImaError([] { ImaSimpleStreamData<int> data(nullptr); }, 4,
                                     "NULL ptr passed to ImaStreamData constructor", "ImaStreamData");
}

TEST(ImaStreamData, CachingFollowsTheRequests) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  ImaSimpleStreamData<int> *data = typedData(*source);
  EXPECT_TRUE(source->getOutputCP(0)->caching);
  EXPECT_EQ(data->cachingRequests, 1);
  EXPECT_TRUE(data->caching);
  DroskSmartPtr<Probe> below = makeProbe("B");
  below->getInputCP(0)->connect(source->getOutputCP(0));
  EXPECT_EQ(data->cachingRequests, 2);
  source->getOutputCP(0)->setCaching(false);
  EXPECT_TRUE(data->caching) << "one request is left";
  EXPECT_TRUE(data->container->caching);
  below->getInputCP(0)->setCaching(false);
  EXPECT_EQ(data->cachingRequests, 0);
  EXPECT_FALSE(data->caching);
  EXPECT_FALSE(data->container->caching);
  below->getInputCP(0)->setCaching(true);
  EXPECT_TRUE(data->container->caching);
}

TEST(ImaStreamData, StatusAnswers) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  ImaStreamData *data = source->getOutputCP(0)->streamData;
  EXPECT_TRUE(data->outOfDate);
  DroskError status;
  data->getStatus(status);
  EXPECT_EQ(source->setups, 1) << "brought up to date first";
  EXPECT_EQ(status.getCode(), 1u);
  EXPECT_EQ(errorText(status), "Stream Data Status OK");
  data->setStatusBad(ImaError(42, "held", "here", 1));
  data->getStatus(status);
  EXPECT_EQ(status.getCode(), 42u);
  data->setStatusOK(false);
  data->getStatus(status);
  EXPECT_EQ(status.getCode(), 100u) << "the transform's own answer";
  EXPECT_EQ(errorText(status), "There is no status message in transform " + named(*source));
  data->invalidate(false);
  EXPECT_FALSE(data->outOfDate);
  data->invalidate(true);
  EXPECT_TRUE(data->outOfDate);
  EXPECT_FALSE(data->statusGood);
}

TEST(ImaStreamData, PreparingAnItem) {
  DroskSmartPtr<Preparer> producer(new Preparer());
  producer->setLabel("P");
  producer->addIntOutput("out");
  DroskSmartPtr<Probe> other = makeProbe("O", 0, 1);
  ImaSimpleStreamData<int> *data = typedData(*producer);
  DroskSmartPtr<ImaRenderedItem> item(data->container->makeItem());
  data->generateDependencies(item);
  EXPECT_EQ(producer->prepared, std::vector<ImaRenderedItem *>{item.get()});
  EXPECT_TRUE(item->testFlags(ImaRenderedItem::requested));
  data->generateDependencies(item);
  EXPECT_EQ(producer->prepared.size(), 1u) << "a requested item is prepared once";
  item->setValid(true);
  item->setFlags(ImaRenderedItem::requested, false);
  data->generateDependencies(item);
  EXPECT_EQ(producer->prepared.size(), 1u) << "nor is a computed one";

  DroskSmartPtr<ImaRenderedItem> foreign(typedData(*other)->container->makeItem());
  DroskSmartPtr<ImaRenderedItem> orphan(new ImaSimpleRenderedItem<int>(nullptr));
  auto *ownerless = new ImaSimpleRenderedItemContainer<int>(nullptr, false);
  DroskSmartPtr<ImaSimpleRenderedItemContainer<int>> heldContainer(ownerless);
  DroskSmartPtr<ImaRenderedItem> unowned(ownerless->makeItem());
  struct Case {
    DroskSmartPtr<ImaRenderedItem> item;
    std::string text;
  };
  const Case cases[] = {
      {foreign, "Internal Logic Error: Rendered item does not belong to Output Connection Point: out:" + named(*producer)},
      {unowned, "Internal Logic Error: Rendered item does not belong to any output connection point"},
  };
  for (const Case &c : cases) {
    try {
      data->generateDependencies(c.item);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 3u);
      EXPECT_EQ(errorText(error), c.text);
    }
  }
  data->generateDependencies(orphan);
  EXPECT_EQ(producer->prepared.size(), 2u) << "an item without a container is prepared";
  data->setStatusBad(ImaError(5, "bad", "here", 1));
  try {
    data->generateDependencies(DroskSmartPtr<ImaRenderedItem>(new ImaSimpleRenderedItem<int>(nullptr)));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_EQ(errorText(error), "Internal Logic Error: Output Connection Point has bad status: out:" + named(*producer));
  }
}

TEST(ImaStreamData, AListGetsEveryItemOfTheOutputPreparedOnce) {
  DroskSmartPtr<Preparer> producer(new Preparer());
  producer->addIntOutput("out");
  ImaSimpleStreamData<int> *data = typedData(*producer);
  ImaSmartRenderedItemVector list;
  data->generateDependencies(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).get(), data->container->item);
  EXPECT_EQ(producer->prepared, std::vector<ImaRenderedItem *>{list.at(0).get()});
  data->generateDependencies(list, DroskSmartPtr<ImaDataDesc>());
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(producer->prepared.size(), 1u);
  data->generateDependencies(ImaStreamData::ListAndRequest(list, DroskSmartPtr<ImaDataDesc>()));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.at(2).get(), data->container->item);
  EXPECT_EQ(producer->prepared.size(), 1u);
  ImaSmartRenderedItemVector none;
  data->setStatusBad(ImaError(5, "bad", "here", 1));
  data->generateDependencies(none);
  EXPECT_EQ(none.size(), 0u);
  data->generateDependencies(ImaStreamData::ListAndRequest(none, DroskSmartPtr<ImaDataDesc>()));
  EXPECT_EQ(none.size(), 0u);
}

TEST(ImaSimpleStreamData, ComputeAllPreparesTheOneItemWithTheRequester) {
  DroskSmartPtr<Preparer> producer(new Preparer());
  producer->addIntOutput("out");
  ImaSimpleStreamData<int> *data = typedData(*producer);
  ImaSmartRenderedItemVector list;
  DroskSmartPtr<ImaRenderedItem> requester(new ImaSimpleRenderedItem<int>(nullptr));
  data->computeAll(list, requester.get());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).get(), data->container->item);
  EXPECT_EQ(producer->requesters, std::vector<ImaRenderedItem *>{requester.get()});
  EXPECT_TRUE(list.at(0)->testFlags(ImaRenderedItem::requested));
}

TEST(ImaSimpleStreamData, ValuesFlowToConnectedInputs) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> below = makeProbe("B");
  auto *in = static_cast<ImaSimpleInputCP<int> *>(below->getInputCP(0));
  auto *out = static_cast<ImaSimpleOutputCP<int> *>(source->getOutputCP(0));
  in->connect(out);
  source->produced = 11;
  EXPECT_EQ(in->getValue(nullptr), 11);
  EXPECT_EQ(in->getValue(nullptr), 11);
  EXPECT_EQ(source->computes, 1) << "a complete item is handed out again";
  EXPECT_NE(out->typedStreamData->container->item, nullptr) << "held while caching";
  out->setValue(5);
  EXPECT_EQ(in->getValue(nullptr), 5);
  EXPECT_EQ(source->computes, 1) << "a set value needs no computing";
  // A change upstream drops the item; the next value is computed again.
  source->invalidate(true);
  EXPECT_EQ(out->typedStreamData->container->item, nullptr);
  EXPECT_EQ(in->getValue(nullptr), 11);
  EXPECT_EQ(source->computes, 2);
  // With a bad status there is no item, and nothing is computed.
  source->setup = Probe::Setup::Bad;
  source->invalidate(true);
  EXPECT_TRUE(in->getData(nullptr).isNull());
  EXPECT_EQ(source->computes, 2);
  try {
    in->getValue(nullptr);
    ADD_FAILURE();
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 7u);
  }
}

TEST(ImaSimpleInputCPOp, TheKernelAnswersTheInputsStatusAndFetchesForItsRequester) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  DroskSmartPtr<Probe> below = makeProbe("B");
  auto *in = static_cast<ImaSimpleInputCP<int> *>(below->getInputCP(0));
  DroskSmartPtr<ImaRenderedItem> requester(new ImaSimpleRenderedItem<int>(nullptr));
  using Op = ImaSimpleInputCP<int>::Op;
  const DroskSmartPtr<Op> op(new Op(in, requester.get()));
  // Unconnected: no good status, and no stream data to fetch from.
  EXPECT_FALSE(op->prepare(0));
  try {
    op->compute();
    ADD_FAILURE() << "fetched without stream data";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 4u);
    EXPECT_NE(errorText(error).find("cannot complete function getData( )"), std::string::npos) << errorText(error);
  }
  in->connect(source->getOutputCP(0));
  source->produced = 23;
  EXPECT_TRUE(op->prepare(0));
  EXPECT_EQ(op->getStatus(0)->getCode(), 0u);
  op->compute();
  EXPECT_EQ(op->output, 23);
  EXPECT_EQ(source->lastRequester, requester.get());
  source->produced = 24;
  source->invalidate(true);
  EXPECT_EQ(op->getValue(), 24);
  // A bad status upstream is the kernel's status, and its value is refused
  // with that error.
  source->setup = Probe::Setup::Bad;
  source->invalidate(true);
  EXPECT_FALSE(op->prepare(0));
  DroskError upstream;
  in->getStatusError(upstream);
  EXPECT_EQ(op->getStatus(0)->getCode(), upstream.getCode());
  EXPECT_STREQ(op->getStatus(0)->getMessage(), upstream.getMessage());
  EXPECT_NE(upstream.getCode(), 0u);
  EXPECT_THROW(op->getValue(), DroskError);
  EXPECT_EQ(op->output, 24) << "a failed fetch leaves the last value";
}

TEST(ImaSimpleRenderedItem, ComputingAsksTheProducer) {
  DroskSmartPtr<Probe> source = makeProbe("S", 0, 1);
  source->produced = 9;
  DroskSmartPtr<ImaSimpleRenderedItem<int>> item = typedData(*source)->container->makeItem();
  item->compute();
  EXPECT_EQ(item->value, 9);
  EXPECT_TRUE(item->testFlags(ImaRenderedItem::computed));
  EXPECT_EQ(source->computes, 1);
  std::ostringstream text;
  item->printSelf(text);
  EXPECT_EQ(text.str().rfind("{S:out::0,1,0,", 0), 0u) << text.str();
}

TEST(ImaSimpleRenderedItemContainer, OneItemIteratedAndHeldWhileCaching) {
  DroskSmartPtr<ImaSimpleRenderedItemContainer<int>> container(new ImaSimpleRenderedItemContainer<int>(nullptr, false));
  auto plain = container->createIterator(false);
  EXPECT_TRUE(plain.atEnd());
  auto making = container->createIterator(true);
  ASSERT_FALSE(making.atEnd());
  {
    DroskSmartPtr<ImaSimpleRenderedItem<int>> item = making.current();
    EXPECT_EQ(container->item, item.get());
    making.advance();
    EXPECT_TRUE(making.atEnd());
  }
  EXPECT_EQ(container->item, nullptr) << "without caching the item goes with its last holder";
  container->setCaching(true);
  container->makeItem()->value = 4;
  ASSERT_NE(container->item, nullptr);
  EXPECT_EQ(container->item->value, 4);
  container->item->setValid(true);
  container->invalidateAll();
  EXPECT_FALSE(container->item->testFlags(ImaRenderedItem::computed));
  container->setCaching(false);
  EXPECT_EQ(container->item, nullptr);
}

TEST(ImaSimpleAliasCP, TypedAliasesStartCachingAndCloneAsAliases) {
  DroskSmartPtr<ImaSimpleAliasCP<int>> alias(new ImaSimpleAliasCP<int>("a"));
  EXPECT_TRUE(alias->caching);
  EXPECT_EQ(alias->streamData, nullptr) << "the output face owns no stream data";
  DroskSmartPtr<ImaInputConnectionPoint> copy(static_cast<ImaInputConnectionPoint *>(alias.get())->clone("b"));
  EXPECT_NE(dynamic_cast<ImaSimpleAliasCP<int> *>(copy.get()), nullptr);
  EXPECT_EQ(copy->name, "b");
  DroskSmartPtr<ImaInputConnectionPoint> plainAlias(ImaSimpleInputCP<int>("x").createAlias("y"));
  EXPECT_NE(dynamic_cast<ImaSimpleAliasCP<int> *>(plainAlias.get()), nullptr);
}

}  // namespace ima_stream_data_test
