#include "ImaDRContext.h"

#include <cstring>

ImaDRContext::ImaDRContext() { std::memset(&context, 0, sizeof context); }

ImaDRContext::~ImaDRContext() {
  // A context that never got through its set-up has no buffers; the engine
  // answers that with a status, which is of no interest here.
  DRrelease(&context);
}
