/*
 * Turns libjpeg's error exits into a false return: the installed handlers jump back into
 * jpegGuarded on an error and count warnings in the manager.
 */
#include "JpegErrorManager.h"

namespace jpeg_error_manager {

void errorExit(j_common_ptr info) {
  // The cast holds because pub is the manager's first member.
  auto *manager = reinterpret_cast<JpegErrorManager *>(info->err);
  std::longjmp(manager->exit, 1);
}

void emitMessage(j_common_ptr info, int level) {
  // Negative levels are warnings; trace messages, 0 and up, are dropped.
  if (level < 0) ++reinterpret_cast<JpegErrorManager *>(info->err)->warnings;
}

// The library prints nothing of its own.
void outputMessage(j_common_ptr) {}

}  // namespace jpeg_error_manager

jpeg_error_mgr *jpegInstallErrorManager(JpegErrorManager &manager) {
  jpeg_error_mgr *errors = jpeg_std_error(&manager.pub);
  errors->error_exit = jpeg_error_manager::errorExit;
  errors->emit_message = jpeg_error_manager::emitMessage;
  errors->output_message = jpeg_error_manager::outputMessage;
  manager.warnings = 0;
  return errors;
}

bool jpegGuarded(JpegErrorManager &manager, void (*step)(void *), void *argument) {
  if (setjmp(manager.exit) != 0) return false;
  step(argument);
  return true;
}
