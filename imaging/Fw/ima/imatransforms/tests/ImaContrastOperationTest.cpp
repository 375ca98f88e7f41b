// The contrast operations in graphs: the curve's examples per sample type,
// values with no real power, the colour-space and type checks of the
// set-up, the registry entries and the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ImaContrastOperation.h"
#include "ImaContrastOperationT.h"
#include "PointOperationTestKit.h"

namespace ima_contrast_operation_test {

using namespace point_operation_test_kit;

// Feeds rows of chosen values through the contrast operations and compares the results with worked
// points of the curve. mapped() does the graph work for the curve test: it builds the source,
// picks the generic or the byte class, renders, and checks that the three bands agree. The other
// tests look at the status an operation reports when its input does not suit it, and at the
// contrast value surviving text and cloning.
const char *const kRgb = "ImaRGBColorSpace[b=3, min=0, max=255]";

// The values in a row of one band, mapped by "Contrast" (or the byte form).
template <class T>
std::vector<double> mapped(const std::vector<double> &values, double contrast, bool byteForm = false) {
  // The list is captured by copy, so the function does not depend on the caller's temporary.
  // Adding 0 * b gives all bands the same value while still using the parameter.
  const Values v = [values](std::int32_t x, std::int32_t, std::int32_t b) { return values[x] + 0 * b; };
  const DroskSmartPtr<ImaTransform> in = source<T>(static_cast<std::int32_t>(values.size()), 1, 3, v, kRgb, 4, 1);
  // The cast gives both branches of the conditional a common pointer type. The byte form needs T
  // to be unsigned char; on other samples its set-up fails with 603.
  const DroskSmartPtr<ImaTransform> op(byteForm ? static_cast<ImaTransform *>(new ImaContrastOperationT<unsigned char>(in, contrast))
                                                : new ImaContrastOperation(in, contrast));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
  std::vector<double> result;
  for (std::size_t x = 0; x < values.size(); ++x) {
    const double first = sampleAt<T>(*out, static_cast<std::int32_t>(x), 0, 0);
    const double last = sampleAt<T>(*out, static_cast<std::int32_t>(x), 0, 2);
    // NaN never equals itself, so two NaN results need the separate test to count as equal.
    EXPECT_TRUE(first == last || (std::isnan(first) && std::isnan(last))) << "every band on the same curve";
    result.push_back(last);
  }
  return result;
}

TEST(ImaContrastOperation, TheCurveForEverySampleType) {
  const std::vector<double> probes = {0, 55, 110, 111, 200, 255};
  for (const bool byteForm : {false, true}) {
    EXPECT_EQ(mapped<unsigned char>(probes, 1.0, byteForm), probes);
    // The expected values fit 110.08 x (v / 110.08)^contrast, rounded and held to 0 to 255. At -1,
    // 55 gives 110.08 x 110.08 / 55 = 220.3, so 220, and 0 gives infinity, so 255.
    EXPECT_EQ(mapped<unsigned char>(probes, -1.0, byteForm), (std::vector<double>{255, 220, 110, 109, 61, 48}));
    // 55 x 55 / 110.08 = 27.5 (27.48) becomes 27; 200 would give 363 and is held at 255.
    EXPECT_EQ(mapped<unsigned char>(probes, 2.0, byteForm), (std::vector<double>{0, 27, 110, 112, 255, 255}));
    EXPECT_EQ(mapped<unsigned char>(probes, 0.0, byteForm), std::vector<double>(6, 110));
  }
  // The upper limit is the colour space's max of 255, not the largest short.
  EXPECT_EQ(mapped<short>({0, 128, 255, 256, 4095}, 1.0), (std::vector<double>{0, 128, 255, 255, 255}));
  EXPECT_EQ(mapped<short>({0, 3000}, 0.0), (std::vector<double>{110, 110}));
  const std::vector<double> reals = mapped<float>({0.5, 300}, 1.0);
  // Float results are not rounded, so 0.5 stays 0.5, but they are still held at 255.
  EXPECT_NEAR(reals[0], 0.5, 1e-6);
  EXPECT_EQ(reals[1], 255);
  EXPECT_FLOAT_EQ(static_cast<float>(mapped<float>({42}, 0.0)[0]), 110.08f);
  // No real power of a negative value: short stores 0, float keeps NaN.
  EXPECT_EQ(mapped<short>({-50}, 0.5)[0], 0);
  EXPECT_TRUE(std::isnan(mapped<float>({-50}, 0.5)[0]));
}

TEST(ImaContrastOperation, SetUpFailuresBecomeTheStatus) {
  const Values zero = [](std::int32_t, std::int32_t, std::int32_t) { return 0; };
  for (const char *space : {"ImaRVDYCCColorSpace[b=3, min=0, max=255]", "ImaGenericColorSpace[b=3, min=0, max=255]",
                            "ImaCMYColorSpace[b=3, min=0, max=255]", "NULL"}) {
    SCOPED_TRACE(space);
    const DroskSmartPtr<ImaContrastOperation> op(new ImaContrastOperation(source<unsigned char>(2, 2, 3, zero, space)));
    op->setLabel("C");
    std::uint32_t code = 0;
    // The label set above must appear in front of the class name, which tells apart several
    // operations of one class in a graph.
    EXPECT_NE(statusOf(*op, code).find("The color space must be RGB (or RVDRGB) for transform C(ImaContrastOperation)"),
              std::string::npos)
        << statusOf(*op, code);
    EXPECT_EQ(code, 600u);
  }
  std::uint32_t code = 0;
  const DroskSmartPtr<ImaContrastOperationT<unsigned char>> byteOnShort(
      new ImaContrastOperationT<unsigned char>(source<short>(2, 2, 3, zero, kRgb)));
  statusOf(*byteOnShort, code);
  EXPECT_EQ(code, 603u);
  const DroskSmartPtr<ImaContrastOperation> onDouble(new ImaContrastOperation(source<double>(2, 2, 3, zero, kRgb)));
  statusOf(*onDouble, code);
  // The generic operation also refuses samples it has no curve for, with the same code as the byte
  // form on short input.
  EXPECT_EQ(code, 603u);
}

TEST(ImaContrastOperation, RegisteredMadeByNameAndReadBackFromText) {
  expectRegistered("Contrast", "ImaContrastOperation", 2, 11);
  expectRegistered("ContrastByte", "ImaContrastOperationT<unsigned char>", 3, 11);
  const DroskSmartPtr<ImaContrastOperation> op(new ImaContrastOperation(DroskSmartPtr<ImaTransform>(), 1.25));
  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  EXPECT_EQ(dynamic_cast<ImaContrastOperation &>(*back).getContrast(), 1.25) << saved;
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  dynamic_cast<ImaContrastOperation &>(*cloned).setContrast(3);
  // The clone holds its own contrast: setting it to 3 leaves the original at 1.25.
  EXPECT_EQ(op->getContrast(), 1.25);
}

}  // namespace ima_contrast_operation_test
