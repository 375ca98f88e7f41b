// The three named lists of metadata keys that file sinks persist: the
// Exif tags, the TIFF tags and the delta image's records.
#pragma once

#include "PmtTypes.h"

struct ImaPersistKeyLists {
  ImaPersistKeyLists();

  // "exif_persist", "tiff_persist" and "delta_persist".
  PmtKeyList exif;
  PmtKeyList tiff;
  PmtKeyList delta;
};

// Made on first use.
const ImaPersistKeyLists &imaPersistKeyLists();
