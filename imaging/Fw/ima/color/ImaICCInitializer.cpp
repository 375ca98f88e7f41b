/*
 * Counts the users of the ICC library in one process-wide record: the first acquire starts a
 * library thread and waits until it is ready, and the last release tells it to end and waits for
 * that. On top of this, initializeThread and terminateThread keep a depth per thread, so nested
 * pairs set the calling thread up once, and each pair also holds one use. The record's lock is
 * taken again by context() while already held, so it must be recursive.
 */
#include "ImaICCInitializer.h"

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "ImaError.h"
#include "ImaICCInitializerThread.h"

namespace ima_icc_initializer {

DroskProcessWide<ImaICCInitializerData> record;

}  // namespace ima_icc_initializer

ImaICCInitializerData &ImaICCInitializer::sharedData() { return ima_icc_initializer::record.get(); }

void ImaICCInitializer::acquire() {
  ImaICCInitializerData &data = sharedData();
  DroskMutexLock hold(&data.lock);
  if (data.useCount == 0) {
    DroskSmartPtr<ImaICCInitializerThread> thread(new ImaICCInitializerThread(&data));
    thread->start();
    if (thread->getState() == ImaICCInitializerThread::Ended && !thread->getError().isNull()) {
      // No thread will ever signal: fail instead of waiting for ever.
      const DroskError failure = *thread->getError();
      // Leaves the count at 0 and no thread recorded, so a later acquire tries again.
      throw failure;
    }
    data.thread = thread;
    ImaICCInitializerThread::await(data, &ImaICCInitializerData::readySignals);
  }
  ++data.useCount;
}

void ImaICCInitializer::release() {
  ImaICCInitializerData &data = sharedData();
  DroskMutexLock hold(&data.lock);
  // A release without a matching acquire is ignored rather than driving the count below 0.
  if (data.useCount <= 0) return;
  if (--data.useCount > 0) return;
  ImaICCInitializerThread::raise(data, &ImaICCInitializerData::releaseSignals);
  // Held while the library ends, so a concurrent acquire cannot start it
  // again before the end is complete.
  ImaICCInitializerThread::await(data, &ImaICCInitializerData::endedSignals);
  data.thread = DroskSmartPtr<ImaICCInitializerThread>();
}

void ImaICCInitializer::initializeThread() {
  acquire();
  ImaICCInitializerData &data = sharedData();
  DroskMutexLock hold(&data.lock);
  const std::intptr_t depth = data.threadCounter.get();
  data.threadCounter.set(depth + 1);
  if (depth == 0 && context() != 0) JxInitThread(context(), 0, 0);
}

void ImaICCInitializer::terminateThread() {
  ImaICCInitializerData &data = sharedData();
  {
    DroskMutexLock hold(&data.lock);
    const std::intptr_t depth = data.threadCounter.get();
    // Thrown before release(), so a mismatched call does not take away another user's hold.
    if (depth == 0) throw ImaError(10, "mismatched call to terminate use of ICC library", "ImaICCInitializer", __LINE__);
    data.threadCounter.set(depth - 1);
    if (depth == 1 && context() != 0) JxTermThread(context());
  }
  // Comes last, as it may end the library that JxTermThread still needs.
  release();
}

JxHandle ImaICCInitializer::context() {
  ImaICCInitializerData &data = sharedData();
  DroskMutexLock hold(&data.lock);
  DroskMutexLock signals(&data.signalLock);
  return data.context;
}
