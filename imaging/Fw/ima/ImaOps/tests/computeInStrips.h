// A benchmark's whole output computed by one kernel: as one rectangle on
// the caller's thread (so that CPU time counts it), or as `threads`
// horizontal strips on as many threads at once.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "ImaImageOp.h"
#include "ImaRectBuffer.h"

inline void computeInStrips(ImaImageOp &op, ImaRectBuffer &out, std::int32_t threads) {
  if (threads <= 1) {
    op.genRect(out, 0);
    return;
  }
  const ImaRect whole = out.getRect();
  const std::int32_t strip = (whole.height + threads - 1) / threads;
  std::vector<std::thread> workers;
  for (std::int32_t t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      const DroskSmartPtr<ImaRectBuffer> part = out.subBuffer(ImaRect(whole.x, whole.y + t * strip, whole.width, strip));
      op.genRect(*part, 0);
    });
  for (std::thread &w : workers) w.join();
}
