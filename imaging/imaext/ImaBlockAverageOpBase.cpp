/*
 * Keeps the source image and block factor for the derived averaging operators.
 */
#include "ImaBlockAverageOpBase.h"

ImaBlockAverageOpBase::ImaBlockAverageOpBase(const DroskSmartPtr<Ima2DImage> &source, std::int32_t factor)
    : source(source), factor(factor) {}

ImaBlockAverageOpBase::~ImaBlockAverageOpBase() = default;
