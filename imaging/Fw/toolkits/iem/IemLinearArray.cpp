/*
 * Creates the shared body that copies of the handle refer to.
 */
#include "IemLinearArray.h"

IemLinearArray::IemLinearArray(std::int32_t size, double initial) : body(new IemLinearArrayData(size, initial)) {}

IemLinearArray::~IemLinearArray() = default;
