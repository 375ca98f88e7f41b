// The matrix operations in graphs: the band rules of the set-up, the
// matrix's text form, the kernels' rounding, clipping and wrapping, the
// byte coefficients, the fixed-point kernel's arithmetic and fallbacks,
// the registry entries and the operation's text form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ImaMatrix.h"
#include "ImaMatrixOpI16p3Mmx.h"
#include "ImaMatrixOperation.h"
#include "ImaMatrixOperationT.h"
#include "PointOperationTestKit.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"

namespace ima_matrix_operation_test {

using namespace point_operation_test_kit;
using filter_operation_test_kit::KernelSettings;

const char *const kRgb = "ImaRGBColorSpace[b=3, min=0, max=255]";

// One pixel per entry of the list, each of `bands` samples.
Values pixels(std::initializer_list<std::initializer_list<double>> list) {
  std::vector<std::vector<double>> held;
  for (const auto &p : list) held.emplace_back(p);
  return [held](std::int32_t x, std::int32_t, std::int32_t b) { return held[x][b]; };
}

template <class T>
DroskSmartPtr<ImaRectBuffer> applied(const ImaMatrix<double> &m, const Values &values, std::int32_t count,
                                     std::int32_t bands, bool clip, const std::string &space = kRgb,
                                     bool byteForm = false) {
  const DroskSmartPtr<ImaTransform> in = source<T>(count, 1, bands, values, space, 2, 1);
  DroskSmartPtr<ImaMatrixOperationBase> op(
      byteForm ? static_cast<ImaMatrixOperationBase *>(new ImaMatrixOperationT<unsigned char>(in, m))
               : new ImaMatrixOperation(in, m));
  op->setClipping(clip);
  return rendered(op);
}

TEST(ImaMatrix, TextFormBothWays) {
  const struct {
    const char *text;
    std::int32_t rows, columns;
    const char *printed;
  } cases[] = {{"ImaMatrix<double>[2,2:1,2;3,4]", 2, 2, "ImaMatrix<double>[2,2:1,2;3,4]"},
               {"ImaMatrix<double>[]", 0, 0, "ImaMatrix<double>[]"},
               {"ImaMatrix<double>[0,3]", 0, 3, "ImaMatrix<double>[]"},
               {"ImaMatrix<double>[1,2:5;6]", 1, 2, "ImaMatrix<double>[1,2:5,6]"},
               {"ImaMatrix<double>[1,1:0.5]", 1, 1, "ImaMatrix<double>[1,1:0.5]"},
               {"ImaMatrix<double>[2,3:1,0,0;0,1,0]", 2, 3, "ImaMatrix<double>[2,3:1,0,0;0,1,0]"}};
  for (const auto &c : cases) {
    std::istringstream in(c.text);
    ImaMatrix<double> m(5, 5);
    in >> m;
    EXPECT_EQ(m.rows, c.rows) << c.text;
    EXPECT_EQ(m.columns, c.columns) << c.text;
    std::ostringstream out;
    out << m;
    EXPECT_EQ(out.str(), c.printed);
  }
  const struct {
    const char *text, *message;
  } bad[] = {{"ImaMatrix<double>[2,2:1,2,3]", "Was expecting a matrix with 4 values."},
             {"ImaMatrix<double>[-1,2:]", "Rows and columns must be positive values."},
             {"ImaMatrix<double>[2,2]", "Was expecting a matrix with 4 values."},
             {"ImaMatrix<double>[1,1:1,2]", "Was expecting a matrix with 1 values."},
             {"ImaMatrix<double>[100000,100000:1]", "is too large"}};
  for (const auto &c : bad) {
    std::istringstream in(c.text);
    ImaMatrix<double> m;
    try {
      in >> m;
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 13u);
      EXPECT_NE(std::string(error.getMessage()).find(c.message), std::string::npos) << error.getMessage();
      EXPECT_TRUE(in.bad());
    }
  }
}

TEST(ImaMatrix, ResizeAssignAndTheByteConversion) {
  ImaMatrix<double> m(2, 3, {1, 2, 3, 4, 5, 6});
  m.resize(3, 2);
  EXPECT_EQ(m.get(2, 1), 6);
  ImaMatrix<unsigned char> bytes;
  bytes.assign(ImaMatrix<double>(1, 5, {2.9, -1.0, 256.0, 0.9, 1.5}));
  EXPECT_EQ(bytes.rows, 1);
  EXPECT_EQ(bytes.get(0), 2);
  EXPECT_EQ(bytes.get(1), 255);
  EXPECT_EQ(bytes.get(2), 0);
  EXPECT_EQ(bytes.get(3), 0);
  EXPECT_EQ(bytes.get(4), 1);
}

TEST(ImaMatrixOperation, BandRulesOfTheSetUp) {
  const Values ramp = [](std::int32_t x, std::int32_t, std::int32_t b) { return x + 10 * b; };
  // 3x4: the last column offsets; 1x3 and 1x4: one band in the input's
  // space with one band.
  const DroskSmartPtr<ImaMatrixOperation> offsets(new ImaMatrixOperation(
      source<unsigned char>(2, 1, 3, ramp, kRgb), ImaMatrix<double>(3, 4, {0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30})));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(offsets);
  EXPECT_TRUE(offsets->hasOffset());
  EXPECT_EQ(pixel<unsigned char>(*out, 0, 0), "10,20,30");
  for (const std::int32_t columns : {3, 4}) {
    const DroskSmartPtr<ImaMatrixOperation> grey(new ImaMatrixOperation(
        source<unsigned char>(2, 1, 3, ramp, kRgb), ImaMatrix<double>(1, columns, {1, 1, 1, 5})));
    const DroskSmartPtr<ImaRectBuffer> one = rendered(grey);
    ASSERT_EQ(one->getDataOrg()->numBands, 1);
    EXPECT_EQ(sampleAt<unsigned char>(*one, 1, 0, 0), 33 + (columns == 4 ? 5 : 0));
    EXPECT_EQ(grey->getPrimaryImageOutput()->getColorSpace()->getNumBands(), 1);
  }
  const DroskSmartPtr<ImaMatrixOperation> same(
      new ImaMatrixOperation(source<unsigned char>(2, 1, 3, ramp, kRgb), ImaMatrix<double>(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1})));
  ASSERT_TRUE(same->isStatusGood());
  EXPECT_EQ(same->getPrimaryImageOutput()->getColorSpace()->getName(), "RGB");

  const struct {
    const char *what;
    ImaMatrix<double> m;
    const char *outSpace;
    const char *message;
  } cases[] = {
      {"3x5", ImaMatrix<double>(3, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "NULL",
       "Input of 3 bands is not compatible with 5-col matrix."},
      {"four-band out space", ImaMatrix<double>(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}),
       "ImaRGBAColorSpace[b=4, min=0, max=255]", "Output of 4 bands is not compatible with 3-row matrix."},
      {"empty", ImaMatrix<double>(0, 0), "NULL", "Input of 3 bands is not compatible with 0-col matrix."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const DroskSmartPtr<ImaMatrixOperation> op(new ImaMatrixOperation(source<unsigned char>(2, 1, 3, ramp, kRgb), c.m));
    findColorSpaceAttribute("outColorSpace", op.get())->setValue(colorSpace(c.outSpace));
    std::uint32_t code = 0;
    EXPECT_NE(statusOf(*op, code).find(c.message), std::string::npos) << statusOf(*op, code);
    EXPECT_EQ(code, 153u);
  }
  // More input bands than the general kernels' scratch holds.
  std::vector<double> wide(13, 1.0);
  const DroskSmartPtr<ImaMatrixOperation> thirteen(new ImaMatrixOperation(
      source<unsigned char>(2, 1, 13, ramp, "NULL"), ImaMatrix<double>(1, 13, wide.data())));
  std::uint32_t code = 0;
  EXPECT_NE(statusOf(*thirteen, code).find("more than the 12 bands"), std::string::npos);
  EXPECT_EQ(code, 153u);
  const DroskSmartPtr<ImaMatrixOperation> unsignedShort(new ImaMatrixOperation(
      source<unsigned short>(2, 1, 3, ramp, kRgb), ImaMatrix<double>(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1})));
  statusOf(*unsignedShort, code);
  EXPECT_EQ(code, 603u);
}

TEST(ImaMatrixOperation, RoundingClippingAndWrappingOfEveryKernel) {
  const ImaMatrix<double> half(3, 3, {0.5, 0.5, 0, 1, 0, 0, 0, 0, 1});
  for (const bool optimized : {true, false}) {
    SCOPED_TRACE(optimized ? "3x3 kernel" : "general kernel");
    const KernelSettings settings(optimized, true, false);
    // 1.5 rounds to 2, -1.5 to -2 (half away from zero).
    EXPECT_EQ(pixel<unsigned char>(*applied<unsigned char>(half, pixels({{1, 2, 0}}), 1, 3, false), 0, 0), "2,1,0");
    EXPECT_EQ(pixel<short>(*applied<short>(half, pixels({{-1, -2, 0}}), 1, 3, false), 0, 0), "-2,-1,0");
    // Unclipped 255.6 wraps to 0; clipped to 16..235: 250 -> 235, 10.2 -> 16,
    // 100.5 -> 101.
    EXPECT_EQ(pixel<unsigned char>(*applied<unsigned char>(ImaMatrix<double>(3, 3, {1.0024, 0, 0, 0, 1, 0, 0, 0, 1}),
                                                           pixels({{255, 0, 0}}), 1, 3, false),
                                   0, 0),
              "0,0,0");
    const char *video = "ImaRGBColorSpace[b=3, min=16, max=235]";
    EXPECT_EQ(pixel<unsigned char>(*applied<unsigned char>(ImaMatrix<double>(3, 3, {1, 0, 0, 0, 1.02, 0, 0, 0, 0.5}),
                                                           pixels({{250, 10, 201}}), 1, 3, true, video),
                                   0, 0),
              "235,16,101");
    // Float: no rounding.
    EXPECT_FLOAT_EQ(sampleAt<float>(*applied<float>(half, pixels({{0.3, 0.3, 0}}), 1, 3, false), 0, 0, 0), 0.3f);
  }
}

TEST(ImaMatrixOperation, ByteCoefficientsOfTheGeneralKernels) {
  const KernelSettings settings(false, true, false);
  // 0.9 -> 0, 1.5 -> 1, -1 -> 255 before any pixel; 2 x 0.6 on float
  // contributes 1.
  const ImaMatrix<double> m(3, 3, {0.9, 1.5, 0, 0, 0, -1, 2, 0, 0});
  EXPECT_EQ(pixel<short>(*applied<short>(m, pixels({{7, 3, 1}}), 1, 3, false, kRgb, true), 0, 0), "3,255,14");
  EXPECT_FLOAT_EQ(sampleAt<float>(*applied<float>(m, pixels({{0.6, 0, 0}}), 1, 3, false, kRgb, true), 0, 0, 2), 1.0f);
}

TEST(ImaMatrixOperation, FixedPointKernelArithmetic) {
  const KernelSettings settings(true, true, true);
  const char *wide = "ImaRGBColorSpace[b=3, min=-32768, max=32767]";
  const ImaMatrix<double> quarter(3, 3, {0.25, 0.5, 0.25, 1, 0, 0, 0, 0, 1});
  {
    const Values v = [](std::int32_t, std::int32_t, std::int32_t) { return 0; };
    const DroskSmartPtr<ImaTransform> in = source<short>(2, 1, 3, v, wide);
    ASSERT_TRUE(in->isStatusGood());
    const DroskSmartPtr<Ima2DImage> image(dynamic_cast<ImaImageOutputCP *>(in->getOutputCP(0))->get2DImage(2, 1));
    const ImaMatrixOpI16p3Mmx kernel(image, quarter, 3, -32768, 32767, false);
    ASSERT_TRUE(kernel.isUsable());
    EXPECT_EQ(kernel.record().rows[0].coefficients, 0x0000100020001000ull);
    EXPECT_EQ(kernel.record().rows[0].shift, 14u);
  }
  // (1, 1, 1) gives 1; (-1, 0, 0) gives the floor -1 where the general
  // kernel rounds -0.25 to 0.
  EXPECT_EQ(pixel<short>(*applied<short>(quarter, pixels({{1, 1, 1}, {-1, 0, 0}}), 2, 3, false, wide), 0, 0), "1,1,1");
  EXPECT_EQ(pixel<short>(*applied<short>(quarter, pixels({{1, 1, 1}, {-1, 0, 0}}), 2, 3, false, wide), 1, 0), "-1,-1,0");
  {
    const KernelSettings general(false, true, true);
    EXPECT_EQ(pixel<short>(*applied<short>(quarter, pixels({{-1, 0, 0}}), 1, 3, false, wide), 0, 0), "0,-1,0");
  }
  // Saturation to 16 bits even without clipping, then the clamp words.
  const ImaMatrix<double> twice(3, 4, {1, 1, 0, 100, 0, 1, 0, 0, 0, 0, 1, -5});
  EXPECT_EQ(pixel<short>(*applied<short>(twice, pixels({{30000, 30000, -32768}}), 1, 3, false, wide), 0, 0),
            "32767,30000,-32768");
  EXPECT_EQ(pixel<short>(*applied<short>(twice, pixels({{100, 4000, 10}}), 1, 3, true,
                                         "ImaRGBColorSpace[b=3, min=0, max=4095]"),
                         0, 0),
            "4095,4000,5");
  // Bounds beyond 16 bits are held to them before they become clamp words.
  EXPECT_EQ(pixel<short>(*applied<short>(twice, pixels({{100, 4000, -10}}), 1, 3, true,
                                         "ImaRGBColorSpace[b=3, min=-70000, max=65535]"),
                         0, 0),
            "4200,4000,-15");
  // A three-band image and a 4x3 matrix: four output bands, all written.
  const ImaMatrix<double> four(4, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0});
  const DroskSmartPtr<ImaMatrixOperation> op(
      new ImaMatrixOperation(source<short>(1, 1, 3, pixels({{10, 20, 30}}), wide), four));
  findColorSpaceAttribute("outColorSpace", op.get())
      ->setValue(colorSpace("ImaRGBAColorSpace[b=4, min=-32768, max=32767]"));
  EXPECT_EQ(pixel<short>(*rendered(op), 0, 0), "10,20,30,15");
}

TEST(ImaMatrixOperation, RowsTheFixedPointKernelCannotTakeFallBack) {
  const KernelSettings settings(true, true, true);
  const char *wide = "ImaRGBColorSpace[b=3, min=-32768, max=32767]";
  const Values v = [](std::int32_t, std::int32_t, std::int32_t) { return 3; };
  const DroskSmartPtr<ImaTransform> in = source<short>(1, 1, 3, v, wide);
  ASSERT_TRUE(in->isStatusGood());
  const DroskSmartPtr<Ima2DImage> image(dynamic_cast<ImaImageOutputCP *>(in->getOutputCP(0))->get2DImage(1, 1));
  const ImaMatrix<double> large(3, 3, {20000, 0, 0, 0, 1, 0, 0, 0, 1}), zero(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 1});
  for (const ImaMatrix<double> *m : {&large, &zero}) {
    EXPECT_FALSE(ImaMatrixOpI16p3Mmx(image, *m, 3, -32768, 32767, false).isUsable());
    // The operation falls back and computes the exact values.
    EXPECT_EQ(pixel<short>(*applied<short>(*m, v, 1, 3, true, wide), 0, 0), m == &large ? "32767,3,3" : "0,3,3");
  }
}

TEST(ImaMatrixOperation, RegisteredMadeByNameAndReadBackFromText) {
  expectRegistered("Matrix", "ImaMatrixOperation", 2, 9);
  expectRegistered("MatrixByte", "ImaMatrixOperationT<unsigned char>", 3, 9);
  const DroskSmartPtr<ImaMatrixOperation> op(
      new ImaMatrixOperation(DroskSmartPtr<ImaTransform>(), ImaMatrix<double>(2, 3, {1, 0, 0, 0, 1, 0.5})));
  op->setClipping(false);
  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  EXPECT_NE(saved.find("ImaMatrix<double>[2,3:1,0,0;0,1,0.5]"), std::string::npos) << saved;
  auto &copy = dynamic_cast<ImaMatrixOperation &>(*back);
  std::ostringstream printed;
  printed << copy.getTransformMatrix();
  EXPECT_EQ(printed.str(), "ImaMatrix<double>[2,3:1,0,0;0,1,0.5]");
  EXPECT_FALSE(getAttributeValue<bool>(&copy, "clipping"));
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  auto &twin = dynamic_cast<ImaMatrixOperation &>(*cloned);
  twin.setTransformMatrix(ImaMatrix<double>(1, 1, {2}));
  EXPECT_EQ(op->getTransformMatrix().rows, 2) << "the copy holds its own matrix";
}

}  // namespace ima_matrix_operation_test
