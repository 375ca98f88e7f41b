// The render builder's aggregate for a matrix operand (type code 802): a
// MatrixAggregate holding the operand's matrix as doubles, whatever its
// element type. Errors, under the builder's name and source file: 102
// "unknown matrix data type" (function "getTransform") for an operand of
// none of the eight types, 202 "Failed in '<type> matrix array'." when the
// values cannot be held, a framework error's own code and function with
// "DroskError exception in IMA related to matrix build operation", and 1
// "IMA exception related to matrix build operation" (function
// "OrvScene::getTransform") for anything else thrown. The out-argument is
// written only on success.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "OrvError.h"
#include "OrvOperand.h"

OrvErrorPtr orvCreateMatrixAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
