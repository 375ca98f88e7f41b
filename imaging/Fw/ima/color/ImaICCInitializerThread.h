// The thread that starts the colour-management library, stays parked while
// the library is in use and ends it when the last use is released, so that
// start and end always run on the same thread.
#pragma once

#include "DroskThread.h"
#include "ImaICCInitializerData.h"

class ImaICCInitializerThread : public DroskThread<DroskMutex> {
 public:
  explicit ImaICCInitializerThread(ImaICCInitializerData *data) : data(data) {}
  void run() override;

  // Counts one signal and wakes its waiters.
  static void raise(ImaICCInitializerData &data, std::int32_t ImaICCInitializerData::*signal);
  // Waits for one signal and takes it.
  static void await(ImaICCInitializerData &data, std::int32_t ImaICCInitializerData::*signal);

  ImaICCInitializerData *data;
};
