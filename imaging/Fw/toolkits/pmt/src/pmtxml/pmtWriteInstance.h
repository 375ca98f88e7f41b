// Writes the tree as one instance document; a null tree writes nothing.
#pragma once

#include <ostream>

#include "PmtMetadata.h"

std::ostream &pmtWriteInstance(std::ostream &output, const ZnSmartPtr<PmtMetadata> &tree);
