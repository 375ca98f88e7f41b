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
  ImaICCProfile(const ImaICCProfile &) = delete;
  ImaICCProfile &operator=(const ImaICCProfile &) = delete;
  ~ImaICCProfile() override;

  JxHandle profileHandle = 0;
  bool loaded = false;
  std::u16string profileName;

 private:
  void load();
};
