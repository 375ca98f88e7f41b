// One ICC profile loaded by the colour-management library. The object keeps
// one process-wide use of the library for its whole life and frees the
// library's profile when its last reference goes.
#pragma once

#include <cstdint>
#include <string>

#include "DroskMutex.h"
#include "TamsorCms.h"
#include "VDroskRefCount.h"

class ImaICCProfile : public VDroskRefCount<DroskMutex> {
 public:
  explicit ImaICCProfile(const char *name);
  explicit ImaICCProfile(const std::u16string &name);
  // A profile image in memory, whose header gives its size; the name stays
  // empty.
  explicit ImaICCProfile(const void *image);
  ImaICCProfile(const ImaICCProfile &) = delete;
  ImaICCProfile &operator=(const ImaICCProfile &) = delete;
  ~ImaICCProfile() override;

  JxHandle profileHandle = 0;
  bool loaded = false;
  std::u16string profileName;

 private:
  // Runs the library's loader between the thread's registration and its
  // end; a failed load leaves no handle behind.
  template <class Loader>
  void load(Loader loader);
};
