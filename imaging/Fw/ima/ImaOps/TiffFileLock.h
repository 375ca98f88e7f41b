// Holds a file holder's lock for a scope and hands its file to the caller;
// the reference it takes keeps the holder alive while the lock is held, even
// when the caller drops its own reference meanwhile.
#pragma once

#include "DroskMutexLock.h"
#include "DroskSmartPtr.h"
#include "TiffFileHolder.h"

class TiffFileLock {
 public:
  TiffFileLock(const DroskSmartPtr<TiffFileHolder> &holder, TiffImageFile *&file)
      : holder_(holder), hold_(&holder_->lock) {
    file = holder_->file;
  }
  TiffFileLock(const TiffFileLock &) = delete;
  TiffFileLock &operator=(const TiffFileLock &) = delete;

 private:
  DroskSmartPtr<TiffFileHolder> holder_;
  DroskMutexLock hold_;
};
