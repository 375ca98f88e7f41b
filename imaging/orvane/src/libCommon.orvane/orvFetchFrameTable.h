// How the scanner and film table capabilities find a frame's file in the
// cache: by scanner, film product code and generation code, falling back
// to "default" for the generation, then for the product, then for all
// three. The keys are prefix + the three words joined by "-" + extension.
#pragma once

#include <string>

#include "OrvDPI.h"
#include "OrvSceneContext.h"

// Fills `dpi` from the first key the cache holds and names it in `key`;
// `key` stays empty (and `dpi` untouched) when none is there, which is not
// an error. A missing product code reads as none; a generation counts only
// with a product. An image that is there but cannot be read is an error.
OrvErrorPtr orvFetchFrameTable(OrvSceneContextPtr context, const std::string &prefix, const std::string &extension,
                               OrvDPI &dpi, std::string &key);
