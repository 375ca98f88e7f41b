// The open TIFF file that a source kernel shares with its copies and with
// the source's metadata accessor. The holder does not own the file: its last
// user deletes it (under the lock), because the file may be needed after the
// kernel that opened it has gone.
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"

class TiffImageFile;

class TiffFileHolder : public DroskRefCount<DroskMutex> {
 public:
  explicit TiffFileHolder(TiffImageFile *file) : file(file) {}
  TiffFileHolder(const TiffFileHolder &) = delete;
  TiffFileHolder &operator=(const TiffFileHolder &) = delete;

  // Deletes the file and forgets it; the caller holds the lock.
  void deleteFile();

  TiffImageFile *file;
  DroskMutex lock;
};
