// How the codec turns the coder's error exits into statuses. The coder ends
// a failing call by a jump to the point its caller set; the steps run
// between that point and the jump are plain functions over coder structures,
// so the jump passes no object with a destructor.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf exit;
  // Warnings met since the counter was last cleared: the coder reports
  // damaged data (a stream cut short, a bad entropy segment) as warnings
  // and carries on with made-up samples.
  int warnings = 0;
};

// Installs the manager as the coder object's error handler; call before
// the object is created.
jpeg_error_mgr *jpegInstallErrorManager(JpegErrorManager &manager);

// Runs step(argument); false when the coder ended it with an error exit.
bool jpegGuarded(JpegErrorManager &manager, void (*step)(void *), void *argument);
