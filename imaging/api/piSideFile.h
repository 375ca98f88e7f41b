// The metadata side file of an opened picture: <base>\exif\<name>.xml,
// written when the file is opened and read back when it is saved as an
// Exif JPEG.
#pragma once

#include <string>

#include "PmtMetadata.h"
#include "ZnSmartPtr.h"

// The side file of the host's name. The name must be a plain base name (no
// folder separators, no "..", not empty) that fits the host's path buffer
// once joined; anything else throws, so that no file outside the exif
// folder is ever written or read.
std::u16string piSideFilePath(const char16_t *sideFileName);
// Creates or replaces the side file with the tree as an XML instance.
void piWriteSideFile(const std::u16string &path, const ZnSmartPtr<PmtMetadata> &tree);
// Reads the side file into the tree; false, the tree unchanged, when there
// is no such file.
bool piReadSideFile(const std::u16string &path, ZnSmartPtr<PmtMetadata> &tree);
