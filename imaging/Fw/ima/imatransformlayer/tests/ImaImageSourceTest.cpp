// Image sources.
#include <gtest/gtest.h>

#include "ImaImageOutputCP.h"
#include "ImaImageFileSource.h"
#include "ImaImageSource.h"
#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "TransformTestKit.h"

namespace ima_image_source_test {

using transform_test_kit::errorText;

class TestSource : public ImaImageSource {
 public:
  TestSource() = default;
  TestSource(const TestSource &other) : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other) {
    requireCopyConstructed();
  }
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new TestSource(*this)); }
  void setupTransform() override { clearStatus(); }
};

TEST(ImaImageSource, OneOutputNamedOutAndNoInputs) {
  DroskSmartPtr<TestSource> source(new TestSource());
  ASSERT_EQ(source->outputCount(), 1u);
  EXPECT_EQ(source->getOutputCP(0)->name, "out");
  EXPECT_NE(source->primaryOutput(), nullptr);
  EXPECT_EQ(source->inputCount(), 0u);
  transform_test_kit::expectImaError(
      [&] { source->addInputPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("in"))); }, 103,
      "Cannot add an Input Connection Point to an ImaImageSource.", "ImaImageSource");
  EXPECT_EQ(source->inputCount(), 0u);
  source->sourceFlag = true;
  DroskSmartPtr<ImaTransform> copy = source->clone();
  auto *copied = dynamic_cast<TestSource *>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->sourceFlag);
  EXPECT_NE(&copied->lock, &source->lock);
  ASSERT_EQ(copied->outputCount(), 1u);
  EXPECT_NE(copied->primaryOutput(), source->primaryOutput());
  EXPECT_EQ(copied->primaryOutput()->name, "out");
}

TEST(ImaImageSource, DataTypeForBitDepth) {
  const std::pair<std::int32_t, std::int32_t> types[] = {
      {1, ImaDataType::UnsignedChar}, {8, ImaDataType::UnsignedChar}, {12, ImaDataType::Short},
      {16, ImaDataType::Short},       {25, ImaDataType::Long},        {32, ImaDataType::Long}};
  for (const auto &bitsAndType : types)
    EXPECT_EQ(ImaImageSource::dataTypeForBitDepth(bitsAndType.first), ImaDataType(bitsAndType.second))
        << bitsAndType.first;
  for (std::int32_t bits : {0, -8, 17, 20, 24, 33, 64}) {
    transform_test_kit::expectImaError([&] { ImaImageSource::dataTypeForBitDepth(bits); }, 9,
                                       "The files data precision is not yet supported.", "ImaImageSource");
  }
}

}  // namespace ima_image_source_test

namespace ima_image_file_source_test {

using transform_test_kit::errorText;

// A file source whose "file" is a description set by the test.
class FakeFileSource : public ImaImageFileSource {
 public:
  explicit FakeFileSource(const std::string &name) : ImaImageFileSource(name) {}
  FakeFileSource(const FakeFileSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageFileSource(other), space(other.space) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new FakeFileSource(*this)); }
  void setupTransform() override {
    ++setups;
    if (getName() == "missing.tif") {
      setStatus(ImaError(20, "cannot open missing.tif", "FakeFileSource", 1));
      return;
    }
    primaryOutput()->setAttributes(true, space, ConstDroskSmartPtr<ImaColorSpace>(), org);
    clearStatus();
  }
  void closeFile() override { ++closes; }

  ConstDroskSmartPtr<ImaXyCoordSpace> space{new ImaXyCoordSpace(1024u, 768u)};
  ConstDroskSmartPtr<ImaDataOrg> org{
      new ImaSimpleDataOrg(128, 128, ImaDataType(ImaDataType::Short), 3, LineInterleaved)};
  int setups = 0;
  int closes = 0;
};

TEST(ImaImageFileSource, DescribesTheFileItOffers) {
  DroskSmartPtr<FakeFileSource> source(new FakeFileSource("scan.tif"));
  EXPECT_EQ(source->width(), 1024);
  EXPECT_EQ(source->height(), 768);
  EXPECT_EQ(source->numBands(), 3);
  EXPECT_EQ(source->dataType(), ImaDataType(ImaDataType::Short));
  EXPECT_EQ(source->layout(), static_cast<std::int32_t>(LineInterleaved));
  // Without a selection the space's largest resolution answers.
  DroskSmartPtr<ImaXyCoordSpace> world(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH)));
  world->addResolution(400, 300);
  world->addResolution(800, 600);
  source->space = world;
  source->invalidate(true);
  EXPECT_EQ(source->width(), 800);
  EXPECT_EQ(source->height(), 600);
}

TEST(ImaImageFileSource, ANewFileNameClosesTheFileAndInvalidates) {
  DroskSmartPtr<FakeFileSource> source(new FakeFileSource("scan.tif"));
  EXPECT_EQ(source->width(), 1024);
  source->fileName->setValue("missing.tif");
  EXPECT_EQ(source->closes, 1);
  EXPECT_FALSE(source->isSetUp());
  try {
    source->numBands();
    ADD_FAILURE();
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 20u);
    EXPECT_EQ(errorText(error), "cannot open missing.tif");
  }
  EXPECT_EQ(source->setups, 2);
  DroskSmartPtr<ImaTransform> copy = source->clone();
  auto *copied = dynamic_cast<FakeFileSource *>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->getName(), "missing.tif");
  copied->setWideName(u"again.tif");
  EXPECT_EQ(copied->closes, 1);
  EXPECT_EQ(source->closes, 1);
}

}  // namespace ima_image_file_source_test
