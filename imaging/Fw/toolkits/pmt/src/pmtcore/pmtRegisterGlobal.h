// The handles of the threads the graph core's worker base starts, by
// thread identifier, under a lock of their own.
#pragma once

#include <cstdint>
#include <map>

#include "DroskMutex.h"

class PmtThreadTable {
 public:
  // Stores the handle, replacing one stored before for the identifier.
  void insert(std::uint32_t id, void *handle);
  // The handle, or null.
  void *find(std::uint32_t id);
  void remove(std::uint32_t id);

  static PmtThreadTable &instance();

 private:
  DroskMutex mLock;
  std::map<std::uint32_t, void *> mHandles;
};

void pmtRegisterGlobal(std::uint32_t id, void *handle);
