// A TIFF file written over itself by its wide name: the sink's new file is
// made, measured, moved over the target and its temporary name removed
// through the system's wide calls in the DLL, so that a folder named in any
// script is compared between the two builds.
#include <string>

#include "DroskPlatform.h"
#include "ImaLutOperation.h"
#include "ImaRenderContext.h"
#include "ImaTiffImageSink.h"
#include "ImaTiffImageSource.h"
#include "KorvelIMAuEntries.h"
#include "Tsc1DLutT.h"
#include "guestAnswerText.h"

namespace ima_sink_over_its_source_guest {

// "<size> bytes, checksum <FNV-1a of the bytes>", or "unreadable".
std::string fileFacts(const std::u16string &name) {
  drosk_platform::File file;
  std::string bytes;
  if (!file.openWide(name, u"rb") || !file.readRest(bytes, 1u << 26)) return "unreadable";
  std::uint32_t hash = 2166136261u;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
  return std::to_string(bytes.size()) + " bytes, checksum " + std::to_string(hash);
}

}  // namespace ima_sink_over_its_source_guest

extern "C" {

std::uint32_t IMA_CDECL ImaSinkOverItsSourceText(const char16_t *path, char *out, std::uint32_t size) {
  using ima_sink_over_its_source_guest::fileFacts;
  return guestAnswer(out, size, [&] {
    const std::u16string name(path);
    std::string text = "before: " + fileFacts(name) + "\n";
    unsigned char inverse[256];
    for (int i = 0; i < 256; ++i) inverse[i] = static_cast<unsigned char>(255 - i);
    const DroskSmartPtr<ImaTiffImageSource> source(new ImaTiffImageSource(name, true));
    const DroskSmartPtr<ImaLutOperation> invert(new ImaLutOperation(
        DroskSmartPtr<ImaTransform>(source.get()),
        ImaLutOperation::LutPointer(new Tsc1DLutT<unsigned char>(inverse, 256, Tsc1DLutT<unsigned char>::copy))));
    const DroskSmartPtr<ImaTiffImageSink> sink(new ImaTiffImageSink(DroskSmartPtr<ImaTransform>(invert.get()), name));
    const DroskSmartPtr<ImaRenderContext> context(new ImaRenderContext());
    sink->render(DroskSmartPtr<ImaDataDesc>(), context);
    text += std::string("rendered, the sink names ") + (sink->getWideName() == name ? "its target" : "another file") +
            " again\n";
    return text + "after: " + fileFacts(name) + "\n";
  });
}

}  // extern "C"
