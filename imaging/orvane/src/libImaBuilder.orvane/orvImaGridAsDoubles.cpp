/*
 * Turns a matrix or kernel operand whose element type is known only at run time into a plain array
 * of doubles with its row and column counts. The two public functions at the end each pick a grid
 * template and a set of texts and hand them to asDoubles, which has orvVisitGridOperand find the
 * element type and run convert on the typed grid. convert checks the sizes, copies the elements
 * into a buffer of their own type, widens that copy to double and fills in the caller's result as
 * its last step.
 */
#include "orvImaGridAsDoubles.h"

#include <cstdint>
#include <new>
#include <string>
#include <type_traits>

#include "OrvKernel.h"
#include "OrvMatrix.h"
#include "orvGridOperandValues.h"
#include "orvNoError.h"

extern const char orvImaBuilderFile[];

namespace orv_ima_grid_as_doubles {

// Named as the failing function in the errors of convert; the error for an unknown type names
// getTransform instead.
const char *const kFunction = "OrvImaBuilder::getImaTransformGroup";

// What differs between the matrix and the kernel forms, per element type
// in the order tried.
struct Texts {
  const char *kind;
  const char *unknownType;
  // Both lists are indexed by typeIndex, so their order must follow the order in which the visitor
  // tries the types. The wording is not uniform (entry 3 of the kernel's doubleFailures leaves out
  // the word kernel), so the texts cannot be put together from kind.
  const char *elementFailures[8];
  const char *doubleFailures[8];
};

constexpr Texts kMatrixTexts = {
    "matrix",
    "unknown matrix data type",
    {"Failed in 'new matrix u8_t array'.", "Failed in 'new i8_t matrix array'.", "Failed in 'new u16_t matrix array'.",
     "Failed in 'new i16_t matrix array'.", "Failed in 'new u32_t matrix array'.",
     "Failed in 'new i32_t matrix array'.", "Failed in 'new float matrix array'.",
     "Failed in 'new double matrix array'."},
    {"Failed in 'new double matrix array'.", "Failed in 'new double matrix array'.",
     "Failed in 'new double matrix array'.", "Failed in 'new double matrix array'.",
     "Failed in 'new double matrix array'.", "Failed in 'new double matrix array'.",
     "Failed in 'new double matrix array'.", "Failed in 'new double matrix array'."}};

constexpr Texts kKernelTexts = {
    "kernel",
    "unknown kernel data type",
    {"Failed in 'new u8_t kernel array'.", "Failed in 'new i8_t kernel array'.", "Failed in 'new u16_t kernel array'.",
     "Failed in 'new i16_t kernel array'.", "Failed in 'new u32_t kernel array'.",
     "Failed in 'new i32_t kernel array'.", "Failed in 'new float kernel array'.",
     "Failed in 'new double kernel array'."},
    {"Failed in 'new double kernel array'.", "Failed in 'new double kernel array'.",
     "Failed in 'new double kernel array'.", "Failed in 'new double array'.", "Failed in 'new double kernel array'.",
     "Failed in 'new double kernel array'.", "Failed in 'new double kernel array'.",
     "Failed in 'new double kernel array'."}};

template <class Grid>
OrvErrorPtr convert(const Grid &grid, std::int32_t typeIndex, const Texts &texts, OrvImaGridValues &out) {
  // Widening one factor makes the product 64-bit: 65536 x 65536 is 4294967296, which 32 bits
  // cannot hold.
  const std::int64_t size = static_cast<std::int64_t>(grid.rows) * grid.columns;
  // The signs are tested apart from the product, because -2 x -3 is 6 and would match a count of
  // 6. Null data is accepted as long as the grid is empty.
  if (grid.rows < 0 || grid.columns < 0 || size != grid.count || (size > 0 && !grid.data))
    return OrvError::createFromString(102, kFunction, std::string(texts.kind) + " data does not match its size",
                                      orvImaBuilderFile, __LINE__);
  using T = std::remove_reference_t<decltype(grid.data[0])>;
  std::unique_ptr<T[]> elements;
  std::unique_ptr<double[]> values;
  // An empty grid allocates nothing and leaves values null, while its rows and columns are still
  // passed on.
  if (size > 0) {
    elements.reset(new (std::nothrow) T[static_cast<std::size_t>(size)]);
    if (!elements)
      return OrvError::create(202, kFunction, texts.elementFailures[typeIndex], orvImaBuilderFile, __LINE__);
    for (std::int64_t i = 0; i < size; ++i) elements[i] = grid.data[i];
    values.reset(new (std::nothrow) double[static_cast<std::size_t>(size)]);
    if (!values) return OrvError::create(202, kFunction, texts.doubleFailures[typeIndex], orvImaBuilderFile, __LINE__);
    for (std::int64_t i = 0; i < size; ++i) values[i] = static_cast<double>(elements[i]);
  }
  // Nothing after this point can fail, so an error return leaves out as the caller had it.
  out.rows = grid.rows;
  out.columns = grid.columns;
  out.values = std::move(values);
  return orvNoError;
}

template <template <class> class Grid>
OrvErrorPtr asDoubles(OrvOperand &operand, const Texts &texts, OrvImaGridValues &out) {
  OrvErrorPtr result;
  // The lambda stores its outcome in result during the visit; result means something only when
  // found is true.
  const bool found = orvVisitGridOperand<Grid>(
      &operand, [&](const auto &grid, std::int32_t typeIndex) { result = convert(grid, typeIndex, texts, out); });
  if (!found) return OrvError::create(102, "getTransform", texts.unknownType, orvImaBuilderFile, __LINE__);
  return result;
}

}  // namespace orv_ima_grid_as_doubles

OrvErrorPtr orvImaMatrixAsDoubles(OrvOperand &operand, OrvImaGridValues &out) {
  return orv_ima_grid_as_doubles::asDoubles<OrvMatrix>(operand, orv_ima_grid_as_doubles::kMatrixTexts, out);
}

OrvErrorPtr orvImaKernelAsDoubles(OrvOperand &operand, OrvImaGridValues &out) {
  return orv_ima_grid_as_doubles::asDoubles<OrvKernel>(operand, orv_ima_grid_as_doubles::kKernelTexts, out);
}
