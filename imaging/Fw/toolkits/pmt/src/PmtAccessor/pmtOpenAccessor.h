// The accessor registry: one unopened prototype accessor per kind, by id
// (ascending: Exif 1 before TIFF 3), made with the registry on first use.
// pmtOpenAccessor asks the prototypes in that order whether they can open
// the file; the first that can makes a new accessor and opens the file with
// it. Other subsystems call it pmtFindMetadata.
#pragma once

#include <cstdint>

#include "PmtAccessor.h"

// An open accessor, or empty when no kind recognises the file or the one
// that does fails to open it. Errors of `open` itself pass on.
ZnSmartPtr<PmtAccessor> pmtOpenAccessor(const char *path, std::int32_t mode);
ZnSmartPtr<PmtAccessor> pmtFindMetadata(const char *path, std::int32_t mode);
// False, and no change, when the id is taken.
bool pmtRegisterAccessor(std::int32_t id, const ZnSmartPtr<PmtAccessor> &prototype);
