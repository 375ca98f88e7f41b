// A JPEG file or "http:" address read through the JPEG source at each of
// its levels, answered as a transcript, so that the DLL's decoding kernel
// (its network stream over the emulated process's internet calls, the
// codec's network input over the host's) can be held against the host
// build's.
#include <sstream>
#include <string>

#include "DroskTextConversion.h"
#include "ImaJpegImageSource.h"
#include "ImaRenderContext.h"
#include "KorvelIMAuEntries.h"
#include "guestAnswerText.h"
#include "imaRenderToBuffer.h"

namespace ima_jpeg_source_guest {

// An error's message without its header lines, which carry the time.
std::string withoutHeaders(const DroskError &error) {
  std::istringstream lines(error.getMessage());
  std::string text;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("DroskError - ", 0) != 0) text += (text.empty() ? "" : " / ") + line;
  return "error " + std::to_string(error.getCode()) + " " + text;
}

// "<w>x<h> fnv <FNV-1a of every sample, row by row>".
std::string facts(ImaRectBuffer &buffer) {
  const ImaDataOrg &org = *buffer.getDataOrg();
  const ImaRect r = buffer.getRect();
  std::uint32_t hash = 2166136261u;
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < org.numBands; ++b) hash = (hash ^ buffer.data()[org.getByteOffset(x, y, b)]) * 16777619u;
  return std::to_string(r.width) + "x" + std::to_string(r.height) + " fnv " + std::to_string(hash);
}

}  // namespace ima_jpeg_source_guest

extern "C" {

std::uint32_t IMA_CDECL ImaJpegSourceText(const char *name, char *out, std::uint32_t size) {
  using namespace ima_jpeg_source_guest;
  return guestAnswer(out, size, [&] {
    const DroskSmartPtr<ImaJpegImageSource> source(new ImaJpegImageSource(wideFromNarrow(name), true));
    source->ensureSetUp();
    if (!source->isStatusGood()) {
      DroskError status;
      source->getStatusError(status);
      return "open: " + withoutHeaders(status) + "\n";
    }
    std::string text = "open: status 0\n";
    // The full size, each smaller level, then the full size again: the
    // kernels of the smaller levels share the input, and the last render
    // starts from the top.
    std::uint32_t width = 0, height = 0;
    for (const std::uint32_t level : {0u, 1u, 2u, 3u, 0u}) {
      text += "level " + std::to_string(level) + ": ";
      try {
        DroskSmartPtr<ImaRectBuffer> result;
        const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
        const std::uint32_t divisor = 1u << level;
        if (width == 0)
          imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, context);
        else
          imaRenderToBuffer(result, source->primaryOutput(), DroskSmartPtr<ImaRectBuffer>(),
                            (width + divisor - 1) / divisor, (height + divisor - 1) / divisor, 0, 0, 0, context);
        if (width == 0) {
          width = static_cast<std::uint32_t>(result->getRect().width);
          height = static_cast<std::uint32_t>(result->getRect().height);
        }
        text += facts(*result) + "\n";
      } catch (const DroskError &error) {
        text += withoutHeaders(error) + "\n";
        if (width == 0) break;
      }
    }
    return text;
  });
}

}  // extern "C"
