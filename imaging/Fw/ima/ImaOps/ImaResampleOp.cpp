/*
 * Passes construction on to the common base; the lock this class adds is default-constructed and
 * needs no setup.
 */
#include "ImaResampleOp.h"

ImaResampleOp::ImaResampleOp(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_, std::int32_t outHeight_,
                             std::int32_t resamplingType_)
    : ImaResampleOpBase(image_, outWidth_, outHeight_, resamplingType_) {}

ImaResampleOp::~ImaResampleOp() = default;
