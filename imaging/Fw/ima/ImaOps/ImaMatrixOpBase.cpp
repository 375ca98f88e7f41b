/*
 * Holds the state common to the matrix kernels and checks an output description against the input
 * image and the matrix. The first check that fails leaves its error in the info record and ends
 * the sequence with false; nothing is thrown here.
 */
#include "ImaMatrixOpBase.h"

#include <string>

#include "ImaError.h"

ImaMatrixOpBase::ImaMatrixOpBase(const DroskSmartPtr<Ima2DImage> &input, std::int32_t outputBands_, bool clip_)
    : inputImage(input), clip(clip_), outputBands(outputBands_) {}

ImaMatrixOpBase::~ImaMatrixOpBase() = default;

bool ImaMatrixOpBase::describe(ImaOutputInfo &info, const std::type_info &element, std::int32_t elementSize,
                               const ImaMatrixBase &matrix, bool reversed, const char *file, std::int32_t emptyLine,
                               std::int32_t clipLine, std::int32_t mostInputBands) {
  if (!fillOutputInfoFromImage(info, inputImage.get())) return false;
  if (info.getDataType() != ImaDataType(element, elementSize)) {
    info.setError(ImaError(603, "Input image data type does not match the expected type", "ImaMatrixOp", 165));
    return false;
  }
  // Read before the next line overwrites the count with the output's; the shape check below needs
  // the input's.
  const std::int32_t inBands = info.numBands();
  info.setNumBands(outputBands);
  // An empty matrix is caught ahead of the shape check, so it gets its own message.
  if (matrix.numRows() * matrix.numColumns() == 0) {
    info.setError(ImaError(13, "the matrix must have entries", file, emptyLine));
    return false;
  }
  // A kernel made directly (not by the operation's set-up) gets the same
  // guard as the set-up: no coefficient read beyond the matrix, no sample
  // beyond the scratch.
  if (inBands > mostInputBands || matrix.numColumns() < inBands || matrix.numRows() < outputBands) {
    // Spare rows and columns are accepted: a 3x4 matrix serves three input bands, while a 3x3
    // matrix is refused for four.
    info.setError(ImaError(153,
                           "A " + std::to_string(matrix.numRows()) + "x" + std::to_string(matrix.numColumns()) +
                               " matrix cannot map " + std::to_string(inBands) + " input bands (at most " +
                               std::to_string(mostInputBands) + ") to " + std::to_string(outputBands),
                           file, __LINE__));
    return false;
  }
  // Reversed bounds are an error only when clipping is on.
  if (clip && reversed) {
    info.setError(ImaError(13, "minval clipping value must be <= maxval when clipping is enabled", file, clipLine));
    return false;
  }
  return true;
}
