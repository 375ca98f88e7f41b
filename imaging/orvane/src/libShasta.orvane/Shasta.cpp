/*
 * Defines the virtual destructor out of line, in one place.
 */
#include "Shasta.h"

Shasta::~Shasta() = default;
