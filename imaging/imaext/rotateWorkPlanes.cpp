#include "rotateWorkPlanes.h"

#include <utility>

#include "IemTPlane.h"

void rotateWorkPlanes(short *&p, IemPlane &a, IemPlane &b, short *&q, std::int32_t rows, std::int32_t cols) {
  std::swap(p, q);
  a = b;
  // Over the caller's buffer, without a memory manager: never freed here.
  const IemTPlane<short> over(rows, cols, p, false);
  b = over;
}
