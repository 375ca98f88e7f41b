// Text stored as bytes, shared by the text and undefined translators. The
// export: `count` bytes of pmtSingleByteText of the node's text form, no
// terminating NUL; the value-set flag stays as it was.
#pragma once

#include <cstdint>

#include "PmtMetadata.h"

void pmtExportText(const PmtMetadata &node, void *&data, std::uint32_t &count);
// The import: `length` bytes of `bytes` up to the first NUL among them,
// widened and handed to the node's setValueText.
void pmtImportText(PmtMetadata &node, const char *bytes, std::uint32_t length);
