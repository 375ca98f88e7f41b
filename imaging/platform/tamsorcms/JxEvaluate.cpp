#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "JxRegistry.h"
#include "JxStatusCode.h"

namespace jx_evaluate {

bool knownCode(std::int32_t code) { return code == JxSample8 || code == JxSample12In16 || code == JxSample16; }

bool fits(const JxImageLayout &layout, std::uint32_t channels) {
  if (!knownCode(layout.sampleCode) || layout.channels != static_cast<std::int32_t>(channels)) return false;
  for (std::int32_t c = 0; c < layout.channels; ++c)
    if (layout.channel[c] == nullptr) return false;
  return true;
}

unsigned char *sampleAt(const JxImageLayout &layout, std::int32_t channel, std::int32_t x, std::int32_t y) {
  return static_cast<unsigned char *>(layout.channel[channel]) + static_cast<std::ptrdiff_t>(y) * layout.lineStride +
         static_cast<std::ptrdiff_t>(x) * layout.pixelStride;
}

// Samples travel through lcms2 as 16-bit values over the full range: 8-bit
// and 12-bit samples are scaled up on the way in and rounded back on the
// way out; 12-bit samples above 4095 count as 4095. The scalings are
// tables, made once.
struct Scalings {
  Scalings() : up12(4096), down12(65536), down8(65536) {
    for (std::uint32_t v = 0; v < 4096; ++v) up12[v] = static_cast<cmsUInt16Number>((v * 65535u + 2047u) / 4095u);
    for (std::uint32_t v = 0; v < 65536; ++v) {
      down12[v] = static_cast<std::uint16_t>((v * 4095u + 32767u) / 65535u);
      down8[v] = static_cast<unsigned char>((v * 255u + 32767u) / 65535u);
    }
  }
  std::vector<cmsUInt16Number> up12;
  std::vector<std::uint16_t> down12;
  std::vector<unsigned char> down8;
};

const Scalings &scalings() {
  static const Scalings tables;
  return tables;
}

cmsUInt16Number readSample(const unsigned char *at, std::int32_t code, const Scalings &tables) {
  if (code == JxSample8) return static_cast<cmsUInt16Number>(*at * 257u);
  std::uint16_t value;
  std::memcpy(&value, at, sizeof value);
  if (code == JxSample16) return value;
  return tables.up12[value > 4095 ? 4095u : value];
}

void writeSample(unsigned char *at, std::int32_t code, cmsUInt16Number value, const Scalings &tables) {
  if (code == JxSample8) {
    *at = tables.down8[value];
    return;
  }
  const std::uint16_t stored = code == JxSample16 ? value : tables.down12[value];
  std::memcpy(at, &stored, sizeof stored);
}

// 16-bit samples, channels side by side in channel order, pixels one
// after the other, aligned: the row is what lcms2 reads and writes as it
// is.
bool interleaved16(const JxImageLayout &layout) {
  if (layout.sampleCode != JxSample16 || layout.pixelStride != 2 * layout.channels ||
      reinterpret_cast<std::uintptr_t>(layout.channel[0]) % alignof(cmsUInt16Number) != 0 || layout.lineStride % 2 != 0)
    return false;
  for (std::int32_t c = 1; c < layout.channels; ++c)
    if (static_cast<unsigned char *>(layout.channel[c]) != static_cast<unsigned char *>(layout.channel[0]) + 2 * c)
      return false;
  return true;
}

cmsUInt16Number *rowOf(const JxImageLayout &layout, std::int32_t y) {
  return reinterpret_cast<cmsUInt16Number *>(sampleAt(layout, 0, 0, y));
}

}  // namespace jx_evaluate

// Row by row: the row's samples are gathered from the input layout, run
// through the transform and spread into the output layout. Both layouts
// must have the same size; the progress callback is not called.
JxStatus JxEvaluate(JxHandle xform, const JxImageLayout *input, const JxImageLayout *output, void *, void *) {
  using namespace jx_evaluate;
  if (input == nullptr || output == nullptr) return kJxBadArgument;
  const std::shared_ptr<JxXform> item = JxRegistry::instance().find<JxXform>(xform);
  if (item == nullptr) return kJxBadXformHandle;
  if (!knownCode(input->sampleCode) || !knownCode(output->sampleCode)) return kJxBadSampleCode;
  if (!fits(*input, item->desc.inputChannels) || !fits(*output, item->desc.outputChannels) ||
      input->columns != output->columns || input->rows != output->rows || input->columns < 0 || input->rows < 0)
    return kJxLayoutMismatch;
  const std::int32_t columns = input->columns;
  if (columns == 0 || input->rows == 0) return kJxOk;
  try {
    const Scalings &tables = scalings();
    const std::int32_t inChannels = input->channels;
    const std::int32_t outChannels = output->channels;
    std::vector<cmsUInt16Number> in(static_cast<std::size_t>(columns) * inChannels);
    std::vector<cmsUInt16Number> out(static_cast<std::size_t>(columns) * outChannels);
    JxXform::Scratch scratch;
    // Rows already laid out as lcms2 wants them are used where they are.
    const bool directIn = interleaved16(*input), directOut = interleaved16(*output);
    for (std::int32_t y = 0; y < input->rows; ++y) {
      if (!directIn)
        for (std::int32_t c = 0; c < inChannels; ++c)
          for (std::int32_t x = 0; x < columns; ++x)
            in[static_cast<std::size_t>(x) * inChannels + c] =
                readSample(sampleAt(*input, c, x, y), input->sampleCode, tables);
      cmsUInt16Number *to = directOut ? rowOf(*output, y) : out.data();
      item->run(directIn ? rowOf(*input, y) : in.data(), to, static_cast<cmsUInt32Number>(columns), scratch);
      if (directOut) continue;
      for (std::int32_t c = 0; c < outChannels; ++c)
        for (std::int32_t x = 0; x < columns; ++x)
          writeSample(sampleAt(*output, c, x, y), output->sampleCode,
                      out[static_cast<std::size_t>(x) * outChannels + c], tables);
    }
    return kJxOk;
  } catch (const std::bad_alloc &) {
    return kJxNoMemory;
  }
}
