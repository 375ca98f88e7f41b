// Writes the ICC profiles that the film pipeline reads from the resource
// folder's `profiles`:
//
//   romm.pf                       matrix/TRC working space: ROMM RGB primaries,
//                                 D50 white, pure gamma 1.8 ("curv", 1 entry)
//   ColRevLut1.pf                 reversal link (lut16): slide working
//                                 densities to ROMM RGB
//   sat{plus,minus}{03..15}.pf    saturation steps (lut16, Lab to Lab): a*
//                                 and b* scaled by 1 +- 0.02 x NN
//   warm_bw_ld0_1_4-5.pf          toning looks (lut16, Lab to Lab): chroma
//   cold_bw.pf                    removed, then a tint (a*, b*) that is full
//   sepia_ld0_9_22.pf             at mid grey and fades to 0 at black and white
//
// Usage: make_profiles <output folder>
//
// With --render, the profiles of the colour engine's de-render and re-render
// parameter folders instead (device links, 12-bit working values):
//
//   make_profiles --render <parameter folder>
//     deRender/sRGB-to-linear.icc  sRGB-encoded camera values to linear light
//     reRender/linear-to-sRGB.icc  linear light back to the sRGB encoding
//
// All profiles are ICC version 2 so that lcms2 writes the device links as
// "mft2" and the tone curves as "curv"; the creation date is fixed so that the
// files are the same on every run.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Triple = std::array<double, 3>;
using NodeFn = std::function<Triple(const Triple &)>;
using CurveFn = std::function<double(double)>;

double clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

cmsToneCurve *tabulated(const CurveFn &fn, int entries) {
  std::vector<cmsUInt16Number> table(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i)
    table[static_cast<std::size_t>(i)] =
        static_cast<cmsUInt16Number>(std::lround(clamp01(fn(i / double(entries - 1))) * 65535.0));
  return cmsBuildTabulatedToneCurve16(nullptr, entries, table.data());
}

int sample_node(const cmsUInt16Number in[], cmsUInt16Number out[], void *cargo) {
  const auto &fn = *static_cast<const NodeFn *>(cargo);
  const Triple v = fn({in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0});
  for (int c = 0; c < 3; ++c) out[c] = static_cast<cmsUInt16Number>(std::lround(clamp01(v[c]) * 65535.0));
  return 1;
}

void describe(cmsHPROFILE profile, const char *text) {
  cmsMLU *mlu = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(mlu, "en", "US", text);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
  cmsMLUsetASCII(mlu, "en", "US", "Made by the Korvel Invert project; no rights reserved");
  cmsWriteTag(profile, cmsSigCopyrightTag, mlu);
  cmsMLUfree(mlu);
}

bool save(cmsHPROFILE profile, const std::string &path) {
  cmsSetProfileVersion(profile, 2.1);
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile, nullptr, &size)) return false;
  std::vector<unsigned char> bytes(size);
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return false;
  // Creation date 2024-01-01 00:00:00 (header bytes 24..35).
  const unsigned char date[12] = {0x07, 0xE8, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  std::memcpy(bytes.data() + 24, date, sizeof date);
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// A lut16 device link: input curves, a CLUT sampled from `node`, output curves.
bool write_link(const std::string &path, const char *description, cmsColorSpaceSignature space,
                int grid, int input_entries, const CurveFn &input, const NodeFn &node,
                int output_entries, const std::array<CurveFn, 3> &output) {
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetDeviceClass(profile, cmsSigLinkClass);
  cmsSetColorSpace(profile, space);
  cmsSetPCS(profile, space);
  cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);

  cmsPipeline *lut = cmsPipelineAlloc(nullptr, 3, 3);
  cmsToneCurve *pre[3] = {tabulated(input, input_entries), tabulated(input, input_entries),
                          tabulated(input, input_entries)};
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, pre));
  cmsStage *clut = cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(grid), 3, 3, nullptr);
  cmsStageSampleCLut16bit(clut, sample_node, const_cast<NodeFn *>(&node), 0);
  cmsPipelineInsertStage(lut, cmsAT_END, clut);
  cmsToneCurve *post[3] = {tabulated(output[0], output_entries), tabulated(output[1], output_entries),
                           tabulated(output[2], output_entries)};
  cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, post));

  const bool ok = cmsWriteTag(profile, cmsSigAToB0Tag, lut) && (describe(profile, description), true) &&
                  save(profile, path);
  cmsFreeToneCurveTriple(pre);
  cmsFreeToneCurveTriple(post);
  cmsPipelineFree(lut);
  cmsCloseProfile(profile);
  return ok;
}

const CurveFn kIdentity = [](double v) { return v; };

bool write_romm(const std::string &path) {
  const cmsCIExyY white = {0.3457, 0.3585, 1.0};
  const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
  cmsToneCurve *gamma = cmsBuildGamma(nullptr, 1.8);
  cmsToneCurve *curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  describe(profile, "ROMM RGB, gamma 1.8");
  const bool ok = save(profile, path);
  cmsFreeToneCurve(gamma);
  cmsCloseProfile(profile);
  return ok;
}

// Slide working values (w / 4095, with 875 working values per unit of
// density) to ROMM RGB: a small dye-crosstalk correction in density (rows sum
// to 1, so greys stay grey), then transmission relative to a base density of
// 0.15, gamma-1.8 encoded.
bool write_reversal_link(const std::string &path) {
  static const double crosstalk[3][3] = {{1.06, -0.04, -0.02}, {-0.03, 1.07, -0.04}, {-0.01, -0.05, 1.06}};
  const NodeFn node = [](const Triple &x) {
    Triple y{};
    for (int c = 0; c < 3; ++c)
      y[c] = crosstalk[c][0] * x[0] + crosstalk[c][1] * x[1] + crosstalk[c][2] * x[2];
    return y;
  };
  const CurveFn transmit = [](double y) {
    const double density = y * 4095.0 / 875.0;
    return std::pow(clamp01(std::pow(10.0, -(density - 0.15))), 1.0 / 1.8);
  };
  return write_link(path, "Korvel reversal film to ROMM RGB", cmsSigRgbData, 17, 256, kIdentity, node,
                    4096, {transmit, transmit, transmit});
}

// PCS Lab (v2 16-bit encoding over 65535) helpers.
double lab_l(double v) { return v * 65535.0 / 65280.0 * 100.0; }
double lab_ab(double v) { return v * 65535.0 / 256.0 - 128.0; }
double enc_ab(double v) { return (v + 128.0) * 256.0 / 65535.0; }

bool write_saturation(const std::string &path, double scale, const std::string &description) {
  const NodeFn node = [scale](const Triple &lab) {
    return Triple{lab[0], enc_ab(lab_ab(lab[1]) * scale), enc_ab(lab_ab(lab[2]) * scale)};
  };
  return write_link(path, description.c_str(), cmsSigLabData, 17, 256, kIdentity, node, 256,
                    {kIdentity, kIdentity, kIdentity});
}

bool write_look(const std::string &path, double tint_a, double tint_b, const char *description) {
  const NodeFn node = [tint_a, tint_b](const Triple &lab) {
    const double t = std::clamp(lab_l(lab[0]) / 100.0, 0.0, 1.0);
    const double strength = 4.0 * t * (1.0 - t);
    return Triple{lab[0], enc_ab(tint_a * strength), enc_ab(tint_b * strength)};
  };
  return write_link(path, description, cmsSigLabData, 33, 256, kIdentity, node, 256,
                    {kIdentity, kIdentity, kIdentity});
}

// The sRGB transfer curve and its inverse, over 0 to 1.
double srgb_decode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double srgb_encode(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

const NodeFn kSame = [](const Triple &x) { return x; };

bool write_render_links(const std::string &folder) {
  return write_link(folder + "/deRender/sRGB-to-linear.icc", "Korvel de-render: sRGB to linear light",
                    cmsSigRgbData, 2, 256, kIdentity, kSame, 4096, {srgb_decode, srgb_decode, srgb_decode}) &&
         write_link(folder + "/reRender/linear-to-sRGB.icc", "Korvel re-render: linear light to sRGB",
                    cmsSigRgbData, 2, 256, kIdentity, kSame, 4096, {srgb_encode, srgb_encode, srgb_encode});
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--render") {
    if (write_render_links(argv[2])) return 0;
    std::fprintf(stderr, "make_profiles: could not write the render profiles into %s\n", argv[2]);
    return 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder> | --render <parameter folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = write_romm(folder + "/romm.pf") && write_reversal_link(folder + "/ColRevLut1.pf");
  for (int step = 1; step <= 5 && ok; ++step) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", 3 * step);
    const double change = 0.02 * 3 * step;
    ok = write_saturation(folder + "/satplus" + digits + ".pf", 1.0 + change,
                          std::string("Saturation +") + digits) &&
         write_saturation(folder + "/satminus" + digits + ".pf", 1.0 - change,
                          std::string("Saturation -") + digits);
  }
  ok = ok && write_look(folder + "/warm_bw_ld0_1_4-5.pf", 1.0, 4.5, "Warm black and white") &&
       write_look(folder + "/cold_bw.pf", -2.0, -8.0, "Cold black and white") &&
       write_look(folder + "/sepia_ld0_9_22.pf", 9.0, 22.0, "Sepia");
  if (!ok) {
    std::fprintf(stderr, "make_profiles: could not write the profiles into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
