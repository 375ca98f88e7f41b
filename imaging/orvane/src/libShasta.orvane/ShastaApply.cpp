// Shasta's pixel work on a whole image.
#include "IemError.h"
#include "Shasta.h"
#include "ShastaCurve.h"
#include "shastaApplyLutInPlace.h"
#include "shastaGuard.h"
#include "shastaPfdBridge.h"

namespace shasta_apply {

const char *const kShastaApplyFile = ".\\ShastaApply";

// Wraps instead of saturating: 40000 becomes -25536.
short low16(std::int64_t value) { return static_cast<short>(static_cast<std::uint16_t>(value & 0xFFFF)); }

// trunc(x + 0.5) kept to its low 16 bits.
short rounded16(double x) { return low16(shastaRound(x)); }

// An empty table has no entry that a clamped index could point to.
void requireTable(const std::vector<double> &table, const char *name) {
  if (table.empty())
    throw IemError(IemErrEmptyObject, std::string("The Shasta table ") + name + " is empty.", kShastaApplyFile,
                   __LINE__, "Shasta::apply");
}

}  // namespace shasta_apply

using namespace shasta_apply;

void Shasta::apply(IemImage &image) {
  shastaGuard(kShastaApplyFile, "Shasta::apply", [&] {
    if (debugHandler != nullptr) debugHandler->writeImage(image, "ngiBeforeApply");
    IemTImage<short> planes(image);
    if (planes.getBody() == nullptr)
      throw IemError(IemErrEmptyObject, "The image is empty.", kShastaApplyFile, __LINE__, "Shasta::apply");
    IemTPlane<short> luminance = planes.getTPlane(0);
    if (results.bFilterOn) {
      IemTPlane<short> pedestal(luminance.getRows(), luminance.getCols());
      IemTPlane<short> texture(luminance.getRows(), luminance.getCols());
      // From here the pedestal indexes the tables, so texture does not change which entry a pixel
      // gets.
      shastaSplitPedestal(params.pfd, debugHandler, luminance, pedestal, texture);
      if (results.bAstOn) {
        // Built only when missing, from the current tone table; tables already there are used as
        // they are.
        if (results.astLut.empty()) generateOtherLuts();
        // Must precede the tone loop: it may lift the pedestal in place, and both the tone and
        // texture tables are then read at the lifted samples.
        applyShadowDesat(pedestal, planes.getTPlane(1), planes.getTPlane(2));
      }
      const std::vector<std::int32_t> &tone = results.toneLut;
      for (std::int32_t r = 0; r < luminance.getRows(); ++r) {
        short *l = luminance.getRow(r);
        const short *p = pedestal.getRow(r);
        for (std::int32_t c = 0; c < luminance.getCols() && !tone.empty(); ++c)
          l[c] = low16(tone[shastaLutIndex(p[c], tone.size())]);
      }
      // The texture is rescaled before it is added back below.
      if (results.bAtaOn) {
        if (results.ataLut.empty()) generateOtherLuts();
        applyAta(pedestal, texture);
      }
      for (std::int32_t r = 0; r < luminance.getRows(); ++r) {
        short *l = luminance.getRow(r);
        const short *x = texture.getRow(r);
        // Added in 32 bits, then cut to 16: a toned pedestal of 1200 with texture -30 gives 1170.
        for (std::int32_t c = 0; c < luminance.getCols(); ++c) l[c] = low16(std::int32_t{l[c]} + x[c]);
      }
    } else {
      // Without the filter the luminance itself is the index plane, so any lift lands in it before
      // the tone table is applied.
      if (results.bAstOn) {
        if (results.astLut.empty()) generateOtherLuts();
        applyShadowDesat(luminance, planes.getTPlane(1), planes.getTPlane(2));
      }
      shastaApplyLutInPlace(luminance, results.toneLut);
    }
    if (debugHandler != nullptr) debugHandler->writeImage(image, "ngiAfterApply");
  });
}

void Shasta::applyShadowDesat(IemTPlane<short> &index, IemTPlane<short> &c1, IemTPlane<short> &c2) {
  const std::vector<double> &s = results.shadowDesatLut;
  const std::vector<double> &a = results.astLut;
  requireTable(s, "shadowDesatLut");
  requireTable(a, "astLut");
  // The lift is built once per call, for every entry of the saturation table.
  std::vector<short> lift;
  // The more an entry desaturates, the more it lifts: a factor of 0.75, an adjustment of 0.5 and
  // 80 code values per button give 0.25 * 40 = 10. A factor of 1 lifts nothing.
  if (params.shadowDesatLumAdj > 0) {
    lift.resize(a.size());
    const double scale = params.shadowDesatLumAdj * params.codeValuesPerButton;
    for (std::size_t k = 0; k < a.size(); ++k) lift[k] = rounded16((1 - s[shastaLutIndex(static_cast<std::int64_t>(k), s.size())]) * scale);
  }
  for (std::int32_t r = 0; r < index.getRows(); ++r) {
    short *in = index.getRow(r);
    short *first = c1.getRow(r);
    short *second = c2.getRow(r);
    for (std::int32_t c = 0; c < index.getCols(); ++c) {
      const double desat = s[shastaLutIndex(in[c], s.size())];
      const double sat = a[shastaLutIndex(in[c], a.size())];
      // Both factors were read at the sample before its lift. Chroma 100 with factors 0.5 and 1.2
      // becomes 60.
      first[c] = rounded16(first[c] * desat * sat);
      second[c] = rounded16(second[c] * desat * sat);
      // Comes last for the pixel, since it overwrites the sample that chose the factors.
      if (!lift.empty()) in[c] = low16(std::int32_t{in[c]} + lift[shastaLutIndex(in[c], lift.size())]);
    }
  }
}

void Shasta::applyAta(const IemTPlane<short> &index, IemTPlane<short> &texture) {
  const std::vector<double> &t = results.ataLut;
  requireTable(t, "ataLut");
  for (std::int32_t r = 0; r < index.getRows(); ++r) {
    const short *in = index.getRow(r);
    short *x = texture.getRow(r);
    // A table entry of 1.5 turns a texture value of 20 into 30; the index plane is only read.
    for (std::int32_t c = 0; c < index.getCols(); ++c) x[c] = rounded16(x[c] * t[shastaLutIndex(in[c], t.size())]);
  }
}
