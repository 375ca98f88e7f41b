// The local time stamped into the date tags of a written Exif file. Tests
// replace the clock to get a known stamp.
#pragma once

#include <ctime>

using ExifClock = bool (*)(std::tm &now);

// The system's local time; false when the system cannot tell it.
bool exifSystemLocalTime(std::tm &now);
// Sets the clock used from now on (null restores the system clock).
void setExifClock(ExifClock clock);
// "YYYY:MM:DD HH:MM:SS" and a terminating zero, from the clock in use;
// zeros in every field when the clock cannot tell the time.
void exifDateTimeNow(char (&text)[20]);
