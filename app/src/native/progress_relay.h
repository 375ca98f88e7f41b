// Carries the native library's progress callbacks to the interface thread.
//
// The native callback type has no context pointer, so each relay owns one of
// a fixed set of plain C trampolines while its call runs. The native library
// may call a trampoline from any of its threads; the step text and fraction
// travel to the relay's thread by a queued signal, in order, and are handed to
// the progress function there.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "korvel_invert.h"

namespace korvel::native {

using Progress = std::function<void(const QString &step, double fraction)>;

class ProgressRelay : public QObject {
  Q_OBJECT

 public:
  explicit ProgressRelay(Progress progress);
  ~ProgressRelay() override;

  // The C function to hand to the native call.
  ProgressCallback callback() const { return callback_; }

  // Ends delivery: texts that still arrive are freed without being shown, and
  // the trampoline is free for another call.
  void close();

  // Number of trampolines, that is of calls with progress that can run at once
  // with their progress shown; later ones run without it.
  static constexpr int kSlots = 16;

 signals:
  // Emitted on the native library's thread; the text is owned by the receiver.
  void posted(quintptr step, double fraction);

 private:
  void deliver(quintptr step, double fraction);
  void releaseSlot();

  Progress progress_;
  ProgressCallback callback_ = nullptr;
  int slot_ = -1;
  bool closed_ = false;

};

}  // namespace korvel::native
