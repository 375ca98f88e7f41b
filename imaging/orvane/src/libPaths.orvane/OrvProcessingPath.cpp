/*
 * Gives the abstract path base its destructor outside the class.
 */
#include "OrvProcessingPath.h"

OrvProcessingPath::~OrvProcessingPath() = default;
