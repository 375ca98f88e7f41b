/*
 * Runs the library's whole life on one thread: start, publish the context, signal ready, sleep
 * until released, end, signal the end. Signals are counts kept in the shared record, so one raised
 * before its waiter arrives is not lost.
 */
#include "ImaICCInitializerThread.h"

#include "DroskMutexLock.h"

void ImaICCInitializerThread::raise(ImaICCInitializerData &record, std::int32_t ImaICCInitializerData::*signal) {
  DroskMutexLock hold(&record.signalLock);
  ++(record.*signal);
  record.signalChanged.notifyAll();
}

void ImaICCInitializerThread::await(ImaICCInitializerData &record, std::int32_t ImaICCInitializerData::*signal) {
  DroskMutexLock hold(&record.signalLock);
  while (record.*signal == 0) record.signalChanged.wait(record.signalLock);
  // Taking the count from 1 back to 0 makes a later await block until the next raise.
  --(record.*signal);
}

void ImaICCInitializerThread::run() {
  JxHandle context = 0;
  if (JxInitialize(&context, 0, 0) != 0) context = 0;
  {
    // Published under the signal lock: whoever sees the ready signal sees
    // the context.
    DroskMutexLock hold(&data->signalLock);
    data->context = context;
  }
  raise(*data, &ImaICCInitializerData::readySignals);
  await(*data, &ImaICCInitializerData::releaseSignals);
  // A failed start left the local handle 0, and there is nothing to end.
  if (context != 0) JxTerminate(&context);
  {
    DroskMutexLock hold(&data->signalLock);
    data->context = 0;
  }
  raise(*data, &ImaICCInitializerData::endedSignals);
}
