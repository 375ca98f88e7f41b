// The render builder's aggregate for a kernel operand (type code 804): a
// ConvolutionAggregate given a general kernel of the operand's values as
// doubles, whatever their element type, its width the operand's columns
// and its height its rows. Errors, under the builder's name and source
// file: 102 "unknown kernel data type" (function "getTransform") for an
// operand of none of the eight types, 202 "Failed in 'new double kernel
// array'." ("Failed in 'new double array'." for signed 16-bit kernels) when
// the values cannot be held, a framework error's own code and function
// with "DroskError exception in IMA related to convolution build
// operation" (a kernel of no rows or columns is such an error), and 1 "IMA
// exception related to convolution build operation" (function
// "OrvScene::getTransform") for anything else thrown. The out-argument is
// written only on success.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "OrvError.h"
#include "OrvOperand.h"

OrvErrorPtr orvCreateConvolutionAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                          DroskSmartPtr<ImaTransform> &aggregate);
