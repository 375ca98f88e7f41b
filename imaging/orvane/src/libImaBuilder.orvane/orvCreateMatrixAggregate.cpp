/*
 * Widens a matrix operand to doubles and hands it to a new aggregate. The visitor tries the
 * element types in turn and gives the lambda the typed matrix with its index, which picks the text
 * for a memory failure.
 */
#include "orvCreateMatrixAggregate.h"

#include <cstdint>
#include <new>
#include <vector>

#include "DroskError.h"
#include "ImaMatrix.h"
#include "MatrixAggregate.h"
#include "OrvMatrix.h"
#include "orvCreateAggregate.h"
#include "orvGridOperandValues.h"
#include "orvNoError.h"

namespace orv_create_matrix_aggregate {

const char *const kOrvCreateMatrixAggregateFile = kOrvImaBuilderFile;
// By element type, in the order the types are tried.
const char *const kBufferFailures[8] = {
    "Failed in 'new matrix u8_t array'.",   "Failed in 'new i8_t matrix array'.",
    "Failed in 'new u16_t matrix array'.",  "Failed in 'new i16_t matrix array'.",
    "Failed in 'new u32_t matrix array'.",  "Failed in 'new i32_t matrix array'.",
    "Failed in 'new float matrix array'.",  "Failed in 'new double matrix array'."};

}  // namespace orv_create_matrix_aggregate

OrvErrorPtr orvCreateMatrixAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  using orv_create_matrix_aggregate::kOrvCreateMatrixAggregateFile;
  try {
    OrvErrorPtr result = orvNoError;
    const bool known = orvVisitGridOperand<OrvMatrix>(operand.get(), [&](const auto &matrix, std::int32_t index) {
      std::vector<double> values;
      try {
        values = orvGridOperandValues(matrix);
      } catch (const std::bad_alloc &) {
        // The index follows the visitor's order, so the text table must keep that order too: a
        // signed 16-bit matrix has index 3 and gets the i16_t text.
        result = OrvError::create(202, kOrvImaBuilderFunction,
                                  orv_create_matrix_aggregate::kBufferFailures[index], kOrvCreateMatrixAggregateFile,
                                  __LINE__);
        // This leaves the lambda only. The visitor still reports the type as found, so the caller
        // gets the error in result.
        return;
      }
      const DroskSmartPtr<MatrixAggregate> made(new MatrixAggregate());
      // A count of zero or below, as in 0 x 4, gives no values and becomes a default matrix. A 3 x
      // 4 operand gives 12 values, with rows passed first.
      made->setMatrix(values.empty() ? ImaMatrix<double>()
                                     : ImaMatrix<double>(matrix.rows, matrix.columns, values.data()));
      // Set last, so a throw from the steps above leaves the caller's pointer as it was.
      aggregate = DroskSmartPtr<ImaTransform>(made.get());
    });
    if (!known)
      return OrvError::create(102, "getTransform", "unknown matrix data type", kOrvCreateMatrixAggregateFile, __LINE__);
    return result;
  } catch (const DroskError &caught) {
    return OrvError::create(caught.getCode(), caught.getComponent().c_str(),
                            "DroskError exception in IMA related to matrix build operation", caught.getFileName(),
                            caught.getLine());
  } catch (...) {
    return OrvError::create(1, "OrvScene::getTransform", "IMA exception related to matrix build operation",
                            kOrvCreateMatrixAggregateFile, __LINE__);
  }
}
