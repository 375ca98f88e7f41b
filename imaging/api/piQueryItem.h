// One metadata item of a source, asked by its dotted key.
#pragma once

#include "ImaTransform.h"
#include "PmtMetadata.h"
#include "ZnSmartPtr.h"

// The item whose value is set; null when the source has none.
ZnSmartPtr<PmtMetadata> piQueryItem(ImaTransform &source, const char *key);
