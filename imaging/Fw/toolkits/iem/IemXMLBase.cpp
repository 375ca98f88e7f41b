/*
 * Gives the abstract XML base its one out-of-line destructor definition.
 */
#include "IemXMLBase.h"

IemXMLBase::~IemXMLBase() = default;
