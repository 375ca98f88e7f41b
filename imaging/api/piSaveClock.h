// The local clock the Exif JPEG save dates its items with; tests set their
// own so that the written dates are known.
#pragma once

#include "ExifLocalTime.h"

// The system's local time unless replaced.
ExifClock &piSaveClock();
