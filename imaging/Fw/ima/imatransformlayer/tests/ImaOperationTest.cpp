// Operations: their primary points, the default set-up, the element-type
// checks; point operations: their set-up and their one-to-one regions.
#include <gtest/gtest.h>

#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaOperation.h"
#include "ImaPointOperation.h"
#include "ImaTransformGroup.h"
#include "ImaXySimpleRegion.h"
#include "OperationTestKit.h"
#include "TransformTestKit.h"

namespace ima_operation_test {

using operation_test_kit::describedSource;
using operation_test_kit::inchSpace;
using transform_test_kit::errorText;
using transform_test_kit::expectImaError;

// An operation with the set-up of its base.
class PlainOperation : public ImaOperation {
 public:
  PlainOperation(const char *in, const char *out) : ImaOperation(in, out) {}
  PlainOperation(const PlainOperation &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new PlainOperation(*this)); }
};

// Copies without copying the transform part.
class CarelessOperation : public ImaOperation {
 public:
  CarelessOperation() : ImaOperation("in", "out") {}
  CarelessOperation(const CarelessOperation &other) : DroskRefCount<DroskMutex>(), ImaOperation(other) {}
  DroskSmartPtr<ImaTransform> clone() const override {
    return DroskSmartPtr<ImaTransform>(new CarelessOperation(*this));
  }
};

DroskSmartPtr<PlainOperation> plain(const char *in = "in", const char *out = "out") {
  DroskSmartPtr<PlainOperation> op(new PlainOperation(in, out));
  op->setLabel("Op");
  return op;
}

TEST(ImaOperation, PrimariesAreMadeByNameAndFoundAgainInACopy) {
  const DroskSmartPtr<PlainOperation> op = plain();
  ASSERT_NE(op->getPrimaryImageInput(), nullptr);
  EXPECT_EQ(op->getPrimaryInput(), op->getInputCP(0));
  EXPECT_EQ(op->getPrimaryInput()->name, "in");
  EXPECT_EQ(op->getPrimaryOutput(), op->getOutputCP(0));
  EXPECT_EQ(op->getPrimaryImageOutput(), op->getPrimaryOutput());
  op->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("first")));
  op->setPrimaryIO(op->getInputCP(1), op->getOutputCP(0));
  const DroskSmartPtr<ImaTransform> copy = op->clone();
  auto *copied = dynamic_cast<PlainOperation *>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getPrimaryInput(), copied->getInputCP(1));
  EXPECT_EQ(copied->getPrimaryInput()->name, "first");
  EXPECT_EQ(copied->getPrimaryOutput(), copied->getOutputCP(0));

  const DroskSmartPtr<PlainOperation> bare = plain(nullptr, nullptr);
  EXPECT_EQ(bare->inputCount() + bare->outputCount(), 0u);
  EXPECT_EQ(bare->getPrimaryInput(), nullptr);
  EXPECT_EQ(bare->getPrimaryImageOutput(), nullptr);
  EXPECT_EQ(bare->clone()->inputCount(), 0u);

  const DroskSmartPtr<CarelessOperation> careless(new CarelessOperation());
  expectImaError([&] { careless->clone(); }, 117,
                 "The ImaTransform derivative's copy constructor did not initialize it's ImaTransform part via the "
                 "ImaTransform copy constructor.");
}

TEST(ImaOperation, SetPrimaryIOChecksBothPointsBeforeChangingAnything) {
  const DroskSmartPtr<PlainOperation> op = plain();
  const DroskSmartPtr<PlainOperation> other = plain();
  auto *intInput = op->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("count")));
  auto *intOutput = op->addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<int>("total")));
  ImaInputConnectionPoint *in = op->getInputCP(0);
  ImaOutputConnectionPoint *out = op->getOutputCP(0);
  const std::string start = "ImaOperation::setPrimaryIO( ) was passed an ";
  struct Case {
    ImaInputConnectionPoint *in;
    ImaOutputConnectionPoint *out;
    std::uint32_t code;
    std::string text;
  };
  const Case refused[] = {
      {intInput, out, 50, start + "input connection point which is not compatible with image connection points"},
      {other->getInputCP(0), out, 68, start + "input connection point which is not owned by the operation"},
      {in, intOutput, 50, start + "output connection point which is not compatible with image connection points"},
      {in, other->getOutputCP(0), 68, start + "output connection point which is not owned by the operation"},
      {nullptr, other->getOutputCP(0), 68, start + "output connection point which is not owned by the operation"},
  };
  for (const Case &c : refused) {
    expectImaError([&] { op->setPrimaryIO(c.in, c.out); }, c.code, c.text);
    EXPECT_EQ(op->getPrimaryInput(), in);
    EXPECT_EQ(op->getPrimaryOutput(), out);
  }
  const std::string cls = op->className();
  expectImaError([&] { op->removeInputConnectionPoint(in); }, 69,
                 "It is illegal to remove the primary input connection point:  input CP in of operation Op (" + cls +
                     ")");
  expectImaError([&] { op->removeOutputCP(out); }, 69,
                 "It is illegal to remove the primary output connection point:  output CP out of operation Op (" +
                     cls + ")");
  EXPECT_EQ(op->inputCount(), 2u);
  op->setPrimaryIO(nullptr, nullptr);
  EXPECT_EQ(op->getPrimaryInput(), nullptr);
  EXPECT_EQ(op->getPrimaryImageInput(), nullptr);
  EXPECT_EQ(op->getPrimaryOutput(), nullptr);
  EXPECT_EQ(op->getPrimaryImageOutput(), nullptr);
  op->removeInputConnectionPoint(static_cast<std::int32_t>(0));
  op->removeOutputConnectionPoint(out);
  EXPECT_EQ(op->inputCount(), 1u);
  EXPECT_EQ(op->outputCount(), 1u);
}

TEST(ImaOperation, DefaultSetUpDescribesEveryImageOutputLikeThePrimaryInput) {
  const auto source = describedSource(inchSpace({{400, 300}}));
  const DroskSmartPtr<PlainOperation> op = plain();
  op->addOutputCP(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaImageOutputCP("second")));
  op->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
  ASSERT_TRUE(op->isStatusGood());
  for (std::int32_t o = 0; o < 2; ++o) {
    auto *output = static_cast<ImaImageOutputCP *>(op->getOutputCP(o));
    EXPECT_TRUE(output->isStatusGood()) << o;
    EXPECT_EQ(output->getDefaultDataOrg(), source->primaryOutput()->getDefaultDataOrg());
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = output->getCoordSpace();
    EXPECT_NE(space.get(), source->primaryOutput()->getCoordSpace().get()) << "a copy";
    EXPECT_EQ(space->numResolutions(), 1u);
  }
}

TEST(ImaOperation, APrimaryInputBehindAliasesFindsTheRealImage) {
  const auto source = describedSource(inchSpace({{400, 300}}));
  const DroskSmartPtr<PlainOperation> op = plain();
  const DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
  group->add(DroskSmartPtr<ImaTransform>(op.get()), true);
  group->aliasInput(op->getPrimaryInput(), "in");
  group->connect(0, DroskSmartPtr<ImaTransform>(source.get()), 0);
  ASSERT_TRUE(op->isStatusGood());
  EXPECT_EQ(op->getPrimaryImageOutput()->getDefaultDataOrg(), source->primaryOutput()->getDefaultDataOrg());
}

TEST(ImaOperation, DefaultSetUpFailuresBecomeTheStatus) {
  const DroskSmartPtr<PlainOperation> none = plain(nullptr, "out");
  const std::string cls = none->className();
  EXPECT_FALSE(none->isStatusGood());
  DroskError status;
  EXPECT_EQ(none->getStatusError(status).getCode(), 70u);
  EXPECT_EQ(errorText(status), "There is no primary input on which to base output attributes for operation Op(" +
                                   cls + ")");

  const auto source = describedSource(inchSpace({{400, 300}}));
  source->bad = true;
  const DroskSmartPtr<PlainOperation> op = plain();
  op->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
  EXPECT_FALSE(op->isStatusGood());
  EXPECT_EQ(op->getStatusError(status).getCode(), 42u);
  EXPECT_EQ(errorText(status), "source is broken\nTransform Op(" + cls + ") has invalid inputs");
  EXPECT_FALSE(op->getPrimaryOutput()->isStatusGood());
}

TEST(ImaOperation, ElementTypeChecks) {
  struct Case {
    std::int32_t type;
    bool switchable;
  };
  const Case cases[] = {{ImaDataType::UnsignedChar, true}, {ImaDataType::Short, true},
                        {ImaDataType::Float, true},        {ImaDataType::UnsignedShort, false}};
  for (const Case &c : cases) {
    const auto source = describedSource(inchSpace({{40, 30}}), c.type);
    // A failed check leaves the operation bad: each check on a fresh one.
    const auto fresh = [&] {
      const DroskSmartPtr<PlainOperation> op = plain();
      op->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
      EXPECT_TRUE(op->isStatusGood());
      return op;
    };
    const std::string cls = fresh()->className();
    const std::string name = ImaDataType(c.type).name();
    const auto statusText = [](const DroskSmartPtr<PlainOperation> &op) {
      DroskError status;
      op->getStatusError(status);
      EXPECT_EQ(status.getCode(), 603u);
      return errorText(status);
    };
    EXPECT_TRUE(fresh()->checkInputDataType(ImaDataType(c.type), -1));
    EXPECT_TRUE(fresh()->checkOutputDataType(ImaDataType(c.type), 0));
    for (const bool input : {true, false}) {
      const DroskSmartPtr<PlainOperation> op = fresh();
      EXPECT_EQ(input ? op->checkInputTypeSwitchable(0) : op->checkOutputTypeSwitchable(-1), c.switchable) << c.type;
      if (!c.switchable)
        EXPECT_EQ(statusText(op), std::string(input ? "Input" : "Output") + " data type (" + name +
                                      ") is not a run-time supported (typeswitch) type: transform Op(" + cls + ")");
      const DroskSmartPtr<PlainOperation> other = fresh();
      EXPECT_FALSE(input ? other->checkInputDataType(ImaDataType(ImaDataType::Double), 0)
                         : other->checkOutputDataType(ImaDataType(ImaDataType::Double), -1));
      EXPECT_EQ(statusText(other), std::string(input ? "Input" : "Output") + " data type (" + name +
                                       ") does not match the template data type (double) in Op(" + cls + ")");
    }
  }
  const DroskSmartPtr<PlainOperation> op = plain();
  const std::string cls = op->className();
  op->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("count")));
  expectImaError([&] { op->checkInputTypeSwitchable(1); }, 3, "Input 1 of transform " + cls + " is not an image input");
  expectImaError([&] { op->checkInputDataType(ImaDataType(0), 7); }, 3,
                 "Input 7 of transform " + cls + " is not an image input");
  expectImaError([&] { op->checkOutputTypeSwitchable(3); }, 3,
                 "Output 3 of transform " + cls + " is not an image output");
  const DroskSmartPtr<PlainOperation> bare = plain(nullptr, nullptr);
  expectImaError([&] { bare->checkInputTypeSwitchable(-1); }, 3,
                 "Input -1 of transform " + cls + " is not an image input");
}

TEST(ImaPointOperation, SetUpNeedsEveryInputConnectedAndGood) {
  const DroskSmartPtr<ImaOffsetOperation> op(new ImaOffsetOperation(1));
  op->setLabel("P");
  op->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("mask")));
  const auto good = describedSource(inchSpace({{400, 300}}));
  op->setPrimaryInput(DroskSmartPtr<ImaTransform>(good.get()), 0);
  DroskError status;
  EXPECT_FALSE(op->isStatusGood());
  EXPECT_EQ(op->getStatusError(status).getCode(), 600u);
  EXPECT_EQ(errorText(status), "Input mask(index 1) of transform P(ImaOffsetOperation) is unconnected");

  const auto bad = describedSource(inchSpace({{400, 300}}));
  bad->bad = true;
  op->connect(1, DroskSmartPtr<ImaTransform>(bad.get()), 0);
  EXPECT_FALSE(op->isStatusGood());
  EXPECT_EQ(op->getStatusError(status).getCode(), 600u);
  DroskError badStatus;
  bad->getStatusError(badStatus);
  EXPECT_EQ(errorText(status), std::string("Input mask(index 1) of transform P(ImaOffsetOperation) has bad status: \n") +
                                   badStatus.getMessage());
}

TEST(ImaPointOperation, TheOutputOffersTheResolutionsAllInputsShare) {
  struct Case {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> first, second;
    std::uint32_t shared;
  };
  const Case cases[] = {{{{400, 300}, {200, 150}}, {{200, 150}, {100, 75}}, 1},
                        {{{400, 300}, {200, 150}}, {{400, 300}, {200, 150}}, 2},
                        {{{400, 300}}, {{100, 75}}, 0}};
  for (const Case &c : cases) {
    const DroskSmartPtr<ImaOffsetOperation> op(new ImaOffsetOperation(1));
    op->setLabel("P");
    op->addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("mask")));
    const auto first = describedSource(inchSpace(c.first));
    const auto second = describedSource(inchSpace(c.second));
    op->connect(0, DroskSmartPtr<ImaTransform>(first.get()), 0);
    op->connect(1, DroskSmartPtr<ImaTransform>(second.get()), 0);
    EXPECT_EQ(op->isStatusGood(), c.shared > 0) << c.shared;
    if (c.shared > 0) {
      EXPECT_EQ(op->getPrimaryImageOutput()->getCoordSpace()->numResolutions(), c.shared);
      continue;
    }
    DroskError status;
    EXPECT_EQ(op->getStatusError(status).getCode(), 600u);
    EXPECT_EQ(errorText(status), "There are no common resolutions in transform P(ImaOffsetOperation)");
  }
}

TEST(ImaPointOperation, ARequestMapsToTheSamePixelsOfEachInput) {
  const auto source = describedSource(inchSpace({{400, 300}, {200, 150}}));
  const DroskSmartPtr<ImaOffsetOperation> op(new ImaOffsetOperation(1));
  op->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
  ASSERT_TRUE(op->isStatusGood());
  const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(op->getPrimaryImageOutput()->getCoordSpace()));
  wanted->toPixels(200, 150);
  wanted->setPixelRect(ImaRect(10, 20, 30, 40));
  const DroskSmartPtr<ImaXyRegion> needed = op->backwardTransformRegion(wanted, 0, 0);
  EXPECT_EQ(needed->getPixelRect(), ImaRect(10, 20, 30, 40));
  EXPECT_EQ(needed->getXyCoordSpace()->getSelectedResolution().x.samples, 200u);
  EXPECT_EQ(wanted->getPixelRect(), ImaRect(10, 20, 30, 40)) << "the request stays as it was";
  // A plain operation needs all of its input at the request's size.
  const DroskSmartPtr<PlainOperation> whole = plain();
  whole->setPrimaryInput(DroskSmartPtr<ImaTransform>(source.get()), 0);
  const DroskSmartPtr<ImaXyRegion> all = whole->backwardTransformRegion(wanted, 0, 0);
  EXPECT_EQ(all->getPixelRect(), ImaRect(0, 0, 200, 150));
  const DroskSmartPtr<ImaXyRegion> affected = whole->forwardTransformRegion(wanted, 0, 0);
  EXPECT_EQ(affected->getPixelRect(), ImaRect(0, 0, 200, 150));
  for (ImaOperation *mapping : {static_cast<ImaOperation *>(op.get()), static_cast<ImaOperation *>(whole.get())})
    expectImaError([&] { mapping->backwardTransformRegion(DroskSmartPtr<ImaXyRegion>(), 0, 0); }, 4,
                   "NULL region passed to a region mapping");
}

}  // namespace ima_operation_test
