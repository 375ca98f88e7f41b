// Image sources.
#include <gtest/gtest.h>

#include "ImaImageOutputCP.h"
#include "ImaImageSource.h"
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
  try {
    source->addInputPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<int>("in")));
    ADD_FAILURE();
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 103u);
    EXPECT_EQ(errorText(error), "Cannot add an Input Connection Point to an ImaImageSource.");
    EXPECT_STREQ(error.getFileName(), "ImaImageSource");
  }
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
    try {
      ImaImageSource::dataTypeForBitDepth(bits);
      ADD_FAILURE() << bits;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 9u);
      EXPECT_EQ(errorText(error), "The files data precision is not yet supported.");
    }
  }
}

}  // namespace ima_image_source_test
