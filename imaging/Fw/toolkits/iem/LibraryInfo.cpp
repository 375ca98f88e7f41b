/*
 * Gives the library description its one out-of-line virtual destructor definition.
 */
#include "LibraryInfo.h"

LibraryInfo::~LibraryInfo() = default;
