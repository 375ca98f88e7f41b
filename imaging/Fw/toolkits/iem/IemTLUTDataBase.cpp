/*
 * Defines the virtual destructor that lets base pointers delete typed tables.
 */
#include "IemTLUTDataBase.h"

IemTLUTDataBase::~IemTLUTDataBase() = default;
