// The heap filled as it is handed out and freed with other bytes, as
// MALLOC_PERTURB_ does (a no-op under the sanitizers, which fill it
// themselves): a picture read from memory the decoder never wrote shows
// as a picture that changes with the fill.
#pragma once

#include <malloc.h>

namespace korvel::testing {

struct HeapFill {
  explicit HeapFill(int byte) { mallopt(M_PERTURB, byte); }
  ~HeapFill() { mallopt(M_PERTURB, 0); }
  HeapFill(const HeapFill &) = delete;
  HeapFill &operator=(const HeapFill &) = delete;
};

}  // namespace korvel::testing
