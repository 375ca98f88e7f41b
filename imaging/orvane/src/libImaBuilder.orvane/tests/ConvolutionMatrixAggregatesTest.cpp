// The convolution and matrix aggregates (their neutral start, what
// setKernel and setMatrix change, renders equal to the operations made
// directly, typed copies) and the factories that convert kernel and matrix
// operands of every element type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ConvolutionAggregate.h"
#include "ImaConvolutionOperation.h"
#include "ImaMatrixOperation.h"
#include "MatrixAggregate.h"
#include "OrvFalloffOperand.h"
#include "OrvKernel.h"
#include "OrvMatrix.h"
#include "TscGeneralKernel.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"
#include "orvCreateConvolutionAggregate.h"
#include "orvCreateMatrixAggregate.h"
#include "setAttributeValue.h"

namespace convolution_matrix_aggregates_test {

using builder_test_images::Buffer;
using builder_test_images::noisyImage;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThrough;
using builder_test_images::renderedThroughAliases;
using Kernel = ConstDroskSmartPtr<TscKernel>;

// Finds the inner operation by its label. A reference cast throws std::bad_cast on a wrong type,
// so a changed member class fails the test at once. The reference is good for as long as the
// aggregate keeps the operation.
ImaConvolutionOperation &convolutionOf(ImaTransform &aggregate) {
  return dynamic_cast<ImaConvolutionOperation &>(
      *dynamic_cast<ImaTransformAggregate &>(aggregate).getTransform("convolution operation"));
}

ImaMatrixOperation &matrixOf(ImaTransform &aggregate) {
  return dynamic_cast<ImaMatrixOperation &>(
      *dynamic_cast<ImaTransformAggregate &>(aggregate).getTransform("matrix operation"));
}

// A 3 by 5 kernel whose fifteen weights add up to 22. Its sides differ and its weights read
// differently backwards, so swapped sides or a flipped kernel can show up in the rendered pixels.
Kernel blur() {
  const double values[] = {1, 2, 1, 2, 4, 2, 1, 2, 1, 0, 1, 0, 1, 3, 1};
  return Kernel(new TscGeneralKernel(3, 5, values));
}

TEST(ConvolutionAggregate, NeutralUntilGivenItsKernel) {
  const DroskSmartPtr<ConvolutionAggregate> aggregate(new ConvolutionAggregate());
  ImaConvolutionOperation &node = convolutionOf(*aggregate);
  EXPECT_EQ(getAttributeValue<int>(&node, "option"), 1);
  EXPECT_EQ(node.getPad(), ImaPadOp::EXTEND);
  EXPECT_TRUE(node.isConvolving());
  // Compares pointers: a new aggregate must hold the shared identity kernel itself, and a kernel
  // with equal weights would not pass.
  EXPECT_EQ(node.getKernel().get(), ImaConvolutionOperationBase::identityKernel().get());
  EXPECT_TRUE(getAttributeValue<bool>(&node, "clipping"));
  EXPECT_TRUE(getAttributeValue<bool>(&node, "autoClipping"));
  const Buffer image = noisyImage(9, 7);
  EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)), pixelsOf(image));

  // The node reference was taken before setKernel, so the checks that follow also prove that the
  // existing operation is changed in place and not replaced. Padding goes from EXTEND to MIRROR
  // and autoClipping goes off, while clipping stays on.
  const Kernel kernel = blur();
  aggregate->setKernel(kernel);
  EXPECT_EQ(node.getPad(), ImaPadOp::MIRROR);
  EXPECT_FALSE(getAttributeValue<bool>(&node, "autoClipping"));
  EXPECT_TRUE(getAttributeValue<bool>(&node, "clipping"));
  EXPECT_EQ(node.getKernel().get(), kernel.get());
}

TEST(ConvolutionAggregate, RendersAsTheOperationAndCopiesTyped) {
  DroskSmartPtr<ConvolutionAggregate> aggregate(new ConvolutionAggregate());
  aggregate->setKernel(blur());
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  // The clone must own a separate operation; a shared one would let a later change to either
  // aggregate reach the other.
  EXPECT_NE(&convolutionOf(*copy), &convolutionOf(*aggregate));
  const DroskSmartPtr<ImaTransform> direct(
      new ImaConvolutionOperation(DroskSmartPtr<ImaTransform>(), blur(), ImaPadOp::MIRROR, true));
  // setKernel turns autoClipping off inside the aggregate, so the operation made by hand needs the
  // same setting before the two renders can be compared.
  setAttributeValue<bool>(direct.get(), "autoClipping", false);
  const Buffer image = noisyImage(13, 10);
  const Buffer expected = renderedThrough(direct, "out", image);
  // Guards the comparison: if the blur left the image as it was, two operations that did nothing
  // would pass as equal.
  EXPECT_NE(pixelsOf(expected), pixelsOf(image));
  EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)), pixelsOf(expected));
  // Drops the original before the copy renders, so the copy is shown to work without it.
  aggregate.release();
  EXPECT_EQ(pixelsOf(renderedThroughAliases(copy, image)), pixelsOf(expected));
}

TEST(MatrixAggregate, EmptyWithoutClippingUntilGivenItsMatrix) {
  DroskSmartPtr<MatrixAggregate> aggregate(new MatrixAggregate());
  // The starting matrix has no rows and no columns, unlike the convolution aggregate, which starts
  // with an identity it can render.
  EXPECT_EQ(matrixOf(*aggregate).getTransformMatrix().numRows(), 0);
  EXPECT_EQ(matrixOf(*aggregate).getTransformMatrix().numColumns(), 0);
  EXPECT_FALSE(getAttributeValue<bool>(&matrixOf(*aggregate), "clipping"));
  // The values are given row by row. Entry (1, 2) is 0.5 while entry (2, 1) is 0, so the check on
  // get(1, 2) would catch a transposed matrix.
  const ImaMatrix<double> swap(3, 3, {0, 1, 0, 0.5, 0, 0.5, 1.5, 0, 0});
  aggregate->setMatrix(swap);
  EXPECT_EQ(matrixOf(*aggregate).getTransformMatrix().get(1, 2), 0.5);
  EXPECT_FALSE(getAttributeValue<bool>(&matrixOf(*aggregate), "clipping"));

  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  EXPECT_NE(&matrixOf(*copy), &matrixOf(*aggregate));
  const DroskSmartPtr<ImaMatrixOperation> direct(new ImaMatrixOperation(DroskSmartPtr<ImaTransform>(), swap));
  // The aggregate keeps clipping off before and after setMatrix, so the direct operation has to
  // match it.
  direct->setClipping(false);
  const Buffer image = noisyImage(8, 6);
  const Buffer expected = renderedThrough(DroskSmartPtr<ImaTransform>(direct.get()), "out", image);
  EXPECT_NE(pixelsOf(expected), pixelsOf(image));
  EXPECT_EQ(pixelsOf(renderedThroughAliases(DroskSmartPtr<ImaTransform>(aggregate.get()), image)), pixelsOf(expected));
  aggregate.release();
  EXPECT_EQ(pixelsOf(renderedThroughAliases(copy, image)), pixelsOf(expected));
}

// A 2 x 3 operand of T holding the values, and the doubles expected.
template <template <class> class Grid, class T>
DroskSmartPtr<OrvOperand> gridOf(const std::vector<T> &values) {
  // The raw pointer is needed to reach the typed data; ownership passes to the smart pointer in
  // the return. The grid is sized 2 x 3, so values must hold no more than six entries. They are
  // written in stored order, which puts the first three in row 0.
  auto *grid = new Grid<T>();
  EXPECT_TRUE(grid->resize(2, 3) == orvNoError);
  for (std::size_t i = 0; i < values.size(); ++i) grid->data[i] = values[i];
  return DroskSmartPtr<OrvOperand>(grid);
}

// One set of values held both as a matrix and as a kernel, so the two factories are tested on the
// same numbers.
struct TypedCase {
  DroskSmartPtr<OrvOperand> matrix, kernel;
  std::vector<double> expected;
};

template <class T>
TypedCase typed(const std::vector<T> &values, const std::vector<double> &expected) {
  return {gridOf<OrvMatrix>(values), gridOf<OrvKernel>(values), expected};
}

// The integer rows include both ends of their type's range, where a wrong signedness shows:
// 4294967295 read as signed 32-bit would become -1, and 128 read as a signed byte would become
// -128. The float row uses values that binary holds exactly, such as 0.25 and 3.75, so exact
// comparison works; 0.1 appears just in the double row. The smallest 32-bit integer is written as
// a subtraction because 2147483648 does not fit an int.
std::vector<TypedCase> everyElementType() {
  return {
      typed<std::uint8_t>({0, 1, 2, 128, 250, 255}, {0, 1, 2, 128, 250, 255}),
      typed<std::int8_t>({-128, -5, 0, 1, 2, 127}, {-128, -5, 0, 1, 2, 127}),
      typed<std::uint16_t>({0, 1, 2, 40000, 65535, 3}, {0, 1, 2, 40000, 65535, 3}),
      typed<std::int16_t>({-32768, -1, 0, 1, 2, 32767}, {-32768, -1, 0, 1, 2, 32767}),
      typed<std::uint32_t>({4294967295u, 0, 1, 2, 3, 2147483648u}, {4294967295.0, 0, 1, 2, 3, 2147483648.0}),
      typed<std::int32_t>({-2147483647 - 1, -1, 0, 1, 2, 2147483647},
                          {-2147483648.0, -1, 0, 1, 2, 2147483647.0}),
      typed<float>({-1.5f, 0.25f, 0, 1, 2, 3.75f}, {-1.5, 0.25, 0, 1, 2, 3.75}),
      typed<double>({-1e10, 0.1, 0, 1, 2, 1e-7}, {-1e10, 0.1, 0, 1, 2, 1e-7}),
  };
}

TEST(orvCreateMatrixAggregate, EveryElementTypeConvertedExactly) {
  for (const TypedCase &c : everyElementType()) {
    DroskSmartPtr<ImaTransform> made;
    ASSERT_TRUE(orvCreateMatrixAggregate(c.matrix, made) == orvNoError);
    const ImaMatrix<double> &matrix = matrixOf(*made).getTransformMatrix();
    ASSERT_EQ(matrix.numRows(), 2);
    ASSERT_EQ(matrix.numColumns(), 3);
    // The single index walks the matrix in stored order, so this checks the order of the entries
    // as well as their values; the index is printed on failure.
    for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(matrix.get(i), c.expected[i]) << i;
    EXPECT_FALSE(getAttributeValue<bool>(&matrixOf(*made), "clipping"));
  }
}

TEST(orvCreateConvolutionAggregate, EveryElementTypeAsAGeneralKernelOfColumnsByRows) {
  for (const TypedCase &c : everyElementType()) {
    DroskSmartPtr<ImaTransform> made;
    ASSERT_TRUE(orvCreateConvolutionAggregate(c.kernel, made) == orvNoError);
    const ImaConvolutionOperation &node = convolutionOf(*made);
    const Kernel kernel = node.getKernel();
    ASSERT_NE(dynamic_cast<const TscGeneralKernel *>(kernel.get()), nullptr);
    // The operand has 2 rows and 3 columns, while a kernel is described by width and height, so
    // columns must become the width: 3 wide, 2 high.
    EXPECT_EQ(kernel->getWidth(), 3);
    EXPECT_EQ(kernel->getHeight(), 2);
    // Copies the six weights into a vector so that a mismatch prints both lists whole.
    EXPECT_EQ(std::vector<double>(kernel->getKernel(), kernel->getKernel() + 6), c.expected);
    EXPECT_EQ(node.getPad(), ImaPadOp::MIRROR);
  }
}

TEST(orvCreateGridAggregates, Refusals) {
  const DroskSmartPtr<OrvOperand> other(new OrvFalloffOperand());
  const DroskSmartPtr<OrvOperand> emptyKernel(new OrvKernel<float>());
  const struct {
    OrvErrorPtr (*factory)(const DroskSmartPtr<OrvOperand> &, DroskSmartPtr<ImaTransform> &);
    DroskSmartPtr<OrvOperand> operand;
    // Zero means that the code is not compared; the empty kernel's case is recognised by its text
    // alone.
    std::uint32_t code;
    const char *text;
  } cases[] = {
      {orvCreateMatrixAggregate, other, 102, "Function: getTransform: unknown matrix data type"},
      {orvCreateConvolutionAggregate, other, 102, "Function: getTransform: unknown kernel data type"},
      // A kernel operand of no rows or columns: the kernel refuses its size.
      {orvCreateConvolutionAggregate, emptyKernel, 0, "DroskError exception in IMA related to convolution build"},
  };
  for (const auto &c : cases) {
    DroskSmartPtr<ImaTransform> made;
    const OrvErrorPtr error = c.factory(c.operand, made);
    ASSERT_FALSE(error.isNull());
    if (c.code != 0) {
      EXPECT_EQ(error->getCode(), c.code);
    }
    // The expected text is searched for within the message, as the message may carry more around
    // it.
    EXPECT_NE(std::string(error->getMessage()).find(c.text), std::string::npos) << error->getMessage();
    // A factory that fails must leave the caller's pointer null.
    EXPECT_TRUE(made.isNull());
  }
  // A matrix of no rows or columns is the empty matrix.
  DroskSmartPtr<ImaTransform> made;
  ASSERT_TRUE(orvCreateMatrixAggregate(DroskSmartPtr<OrvOperand>(new OrvMatrix<double>()), made) == orvNoError);
  EXPECT_EQ(matrixOf(*made).getTransformMatrix().numRows(), 0);
}

}  // namespace convolution_matrix_aggregates_test
