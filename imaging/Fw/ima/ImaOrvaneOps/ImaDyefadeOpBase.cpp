/*
 * Copies the values at construction, so the caller's record need not outlive the call.
 */
#include "ImaDyefadeOpBase.h"

ImaDyefadeOpBase::ImaDyefadeOpBase(const DroskSmartPtr<Ima2DImage> &image, const ImaDyefadeParams *params)
    : image(image), params(params != nullptr ? *params : ImaDyefadeParams()) {}

ImaDyefadeOpBase::~ImaDyefadeOpBase() = default;
