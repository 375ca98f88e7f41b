#ifndef KORVEL_DR_SETTINGS_FILE_H
#define KORVEL_DR_SETTINGS_FILE_H

// The "KEY = value" text files of the defect settings: the line reader and
// the number scan the dust, scratch and blemish readers share.

#include "DRcontext.h"

#include <cstdint>

// How a key's value is read and where it goes. The first key of a table
// found anywhere in a line wins.
struct DRsettingsKey {
  const char* key;
  int32_t isReal;      // 1: float32 target, else int32
  int32_t leadingDot;  // 1: a "." right before the number is part of it
  void* target;
  void* alsoTarget;    // a second field set to the same value, or null
};

// Reads the file's lines and applies the table to each; -1 when the file
// cannot be opened (a folder, a FIFO, a device or a socket is refused at
// once, the last system error telling which). A number that cannot be read
// leaves its field alone.
int32_t DRapplySettingsFile(const char* path, const DRsettingsKey* keys, int32_t keyCount);

// The number of one line: the first digit, or "-" before a digit, from the
// line's start (with an optional "." right before it); false when the line
// has none or it does not parse as the kind asked for.
bool DRsettingsLineInteger(const char* line, int32_t leadingDot, int32_t* out);
bool DRsettingsLineReal(const char* line, int32_t leadingDot, float* out);

// The engine's defaults of a defect type as the readers start from them: a
// small scratch context set up for detection (which applies them).
int32_t DRsettingsFileDefaults(int32_t defectType, DRcontext* scratch);

#endif
