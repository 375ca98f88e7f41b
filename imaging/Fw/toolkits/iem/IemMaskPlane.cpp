/*
 * Defines the mask plane's destructor; the class adds no data of its own.
 */
#include "IemMaskPlane.h"

IemMaskPlane::~IemMaskPlane() = default;
