/*
 * Builds the correction's body without throwing; callers test hasImpl() before using the
 * accessors.
 */
#include "OrvAreaCorrection.h"

#include <new>

OrvAreaCorrection::OrvAreaCorrection() : body(new (std::nothrow) OrvAreaCorrectionImpl(this)) {}
