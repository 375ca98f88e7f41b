/*
 * Frees the adopted region list through RE_SkinRegion's own list deleter.
 */
#include "OrvAreaResultWrapper.h"

OrvAreaResultWrapper::~OrvAreaResultWrapper() { RE_SkinRegion::Delete_List(regions); }
