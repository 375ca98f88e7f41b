// What a TIFF sink tells its render context: the size of the file the last
// render wrote.
#pragma once

#include <cstdint>

#include "ImaRenderContext.h"

class ImaTiffMemImageSinkRenderData : public ImaRenderContext::Attachment {
 public:
  std::uint32_t byteCount = 0;
};
