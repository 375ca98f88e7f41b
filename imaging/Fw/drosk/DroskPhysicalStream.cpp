#include "DroskPhysicalStream.h"

#include <new>

#include "DroskProxyStream.h"

DroskStream *DroskPhysicalStream::createProxy(std::int64_t offset, std::int64_t length) {
  return new (std::nothrow) DroskProxyStream(this, offset, length);
}
