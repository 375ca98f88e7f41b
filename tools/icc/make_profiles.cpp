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
//     deRender/sRGB-to-ERIMM.icc   sRGB-encoded camera values to the engine's
//                                  log exposure encoding (the default)
//     reRender/ERIMM-to-sRGB.icc   that encoding back to sRGB (the default)
//
// With --install, the profiles of the imaging library's installation
// (KorvelIMAu), all in <base>/Config/ColorCorrection:
//
//   make_profiles --install <base folder>
//     sRGB.pf, Romm.pf, Rpd.pf      matrix/TRC spaces (sRGB; ROMM RGB; RPD:
//                                   ROMM primaries, D50, log exposure)
//     AdobeGamut.pf                 matrix/TRC space: the common wide-gamut
//                                   RGB primaries, D65, gamma 2.2; the step
//                                   for files whose values are in that space
//     ColRevLut1.pf                 the reversal link, as above
//     unity.pf                      RGB link that changes nothing
//     sat{Plus,Minus}{03..15}.pf    RGB links: a* and b* scaled as above
//     warm_bw_ld0_1_4-5.pf, cold_bw.pf, sepia_ld0_9_22.pf
//                                   RGB links: the toning looks above
//
// The library's colour management pairs every profile that is no device
// link with sRGB as its working space, so its looks are device links from
// sRGB to sRGB (the Lab change made between the two).
//
// All profiles are ICC version 2 so that lcms2 writes the device links as
// "mft2" and the tone curves as "curv"; the creation date is fixed so that the
// files are the same on every run.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// The engine's extended-range log exposure encoding (ERIMM12, over 0 to 1):
// linear up to exposure 0.002718, then 5.5 decades of log exposure from
// 0.001 to 316.2, so that grey 0.18 lands near 1679 of 4095 and sRGB white
// near 2234. The camera analysis (balance, flare, tone scale) counts
// buttons and stops in this encoding.
const double kErimmLow = std::log10(0.001);
const double kErimmKnee = std::log10(0.002718) - kErimmLow;
const double kErimmRange = std::log10(316.2) - kErimmLow;
double erimm_encode(double e) {
  if (e <= 0.0) return 0.0;
  const double h = e <= 0.002718 ? kErimmKnee * e / 0.002718 : std::log10(e) - kErimmLow;
  return clamp01(h / kErimmRange);
}
double erimm_decode(double v) {
  return v <= kErimmKnee / kErimmRange ? 0.002718 * v * kErimmRange / kErimmKnee
                                        : std::pow(10.0, v * kErimmRange + kErimmLow);
}
double srgb_to_erimm(double v) { return erimm_encode(srgb_decode(v)); }
double erimm_to_srgb(double v) { return clamp01(srgb_encode(std::min(erimm_decode(v), 1.0))); }

bool write_render_links(const std::string &folder) {
  return write_link(folder + "/deRender/sRGB-to-linear.icc", "Korvel de-render: sRGB to linear light",
                    cmsSigRgbData, 2, 256, kIdentity, kSame, 4096, {srgb_decode, srgb_decode, srgb_decode}) &&
         write_link(folder + "/reRender/linear-to-sRGB.icc", "Korvel re-render: linear light to sRGB",
                    cmsSigRgbData, 2, 256, kIdentity, kSame, 4096, {srgb_encode, srgb_encode, srgb_encode}) &&
         write_link(folder + "/deRender/sRGB-to-ERIMM.icc", "Korvel de-render: sRGB to ERIMM log exposure",
                    cmsSigRgbData, 2, 256, kIdentity, kSame, 4096, {srgb_to_erimm, srgb_to_erimm, srgb_to_erimm}) &&
         write_link(folder + "/reRender/ERIMM-to-sRGB.icc", "Korvel re-render: ERIMM log exposure to sRGB",
                    cmsSigRgbData, 2, 256, kIdentity, kSame, 4096, {erimm_to_srgb, erimm_to_srgb, erimm_to_srgb});
}

// The library's looks in its sRGB working space: sRGB to Lab, the Lab
// change, back to sRGB.
struct SrgbLab {
  SrgbLab() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
    to_lab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    to_srgb = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
  }
  ~SrgbLab() {
    cmsDeleteTransform(to_lab);
    cmsDeleteTransform(to_srgb);
  }
  Triple through(const Triple &rgb, const std::function<cmsCIELab(const cmsCIELab &)> &change) const {
    cmsCIELab lab;
    cmsDoTransform(to_lab, rgb.data(), &lab, 1);
    const cmsCIELab changed = change(lab);
    Triple out{};
    cmsDoTransform(to_srgb, &changed, out.data(), 1);
    return out;
  }
  cmsHTRANSFORM to_lab = nullptr;
  cmsHTRANSFORM to_srgb = nullptr;
};

bool write_rgb_look(const std::string &path, const char *description, int grid,
                    const std::function<cmsCIELab(const cmsCIELab &)> &change) {
  static const SrgbLab convert;
  const NodeFn node = [&change](const Triple &rgb) { return convert.through(rgb, change); };
  return write_link(path, description, cmsSigRgbData, grid, 256, kIdentity, node, 256,
                    {kIdentity, kIdentity, kIdentity});
}

bool write_space(const std::string &path, const char *description, const cmsCIExyY &white,
                 const cmsCIExyYTRIPLE &primaries, cmsToneCurve *curve) {
  cmsToneCurve *curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  describe(profile, description);
  const bool ok = save(profile, path);
  cmsFreeToneCurve(curve);
  cmsCloseProfile(profile);
  return ok;
}

// RPD values are log exposures: three decades over the 12-bit range, the
// top code at full exposure. (lcms2 leaves 16-bit transforms from spaces
// it finds nearly linear unoptimised, at a tenth of the speed; this curve
// is not one of them.)
cmsToneCurve *rpd_curve() {
  return tabulated([](double v) { return std::pow(10.0, (v - 1.0) * 3.0); }, 4096);
}

bool write_install(const std::string &base) {
  const std::string folder = base + "/Config/ColorCorrection";
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  describe(srgb, "sRGB");
  bool ok = save(srgb, folder + "/sRGB.pf");
  cmsCloseProfile(srgb);
  const cmsCIExyY d50 = {0.3457, 0.3585, 1.0};
  const cmsCIExyYTRIPLE romm = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
  ok = ok && write_romm(folder + "/Romm.pf") &&
       write_space(folder + "/Rpd.pf", "RPD: ROMM primaries, D50, three decades of log exposure", d50, romm,
                   rpd_curve()) &&
       write_space(folder + "/AdobeGamut.pf", "Wide-gamut RGB: D65, gamma 2.2", {0.3127, 0.3290, 1.0},
                   {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, cmsBuildGamma(nullptr, 2.2)) &&
       write_reversal_link(folder + "/ColRevLut1.pf") &&
       write_link(folder + "/unity.pf", "Unity", cmsSigRgbData, 2, 256, kIdentity, kSame, 256,
                  {kIdentity, kIdentity, kIdentity});
  for (int step = 1; step <= 5 && ok; ++step) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", 3 * step);
    for (const int sign : {1, -1}) {
      const double scale = 1.0 + sign * 0.02 * 3 * step;
      const std::string name = std::string(sign > 0 ? "satPlus" : "satMinus") + digits;
      const std::string description = std::string("Saturation ") + (sign > 0 ? "+" : "-") + digits;
      ok = ok && write_rgb_look(folder + "/" + name + ".pf", description.c_str(), 17, [scale](const cmsCIELab &lab) {
             return cmsCIELab{lab.L, lab.a * scale, lab.b * scale};
           });
    }
  }
  struct Tone {
    const char *name;
    double a, b;
    const char *description;
  };
  for (const Tone &tone : {Tone{"warm_bw_ld0_1_4-5.pf", 1.0, 4.5, "Warm black and white"},
                           Tone{"cold_bw.pf", -2.0, -8.0, "Cold black and white"},
                           Tone{"sepia_ld0_9_22.pf", 9.0, 22.0, "Sepia"}})
    ok = ok && write_rgb_look(folder + "/" + tone.name, tone.description, 17, [tone](const cmsCIELab &lab) {
           const double t = std::clamp(lab.L / 100.0, 0.0, 1.0);
           const double strength = 4.0 * t * (1.0 - t);
           return cmsCIELab{lab.L, tone.a * strength, tone.b * strength};
         });
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--render") {
    if (write_render_links(argv[2])) return 0;
    std::fprintf(stderr, "make_profiles: could not write the render profiles into %s\n", argv[2]);
    return 1;
  }
  if (argc == 3 && std::string(argv[1]) == "--install") {
    if (write_install(argv[2])) return 0;
    std::fprintf(stderr, "make_profiles: could not write the installation profiles into %s\n", argv[2]);
    return 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder> | --render <parameter folder> | --install <base folder>\n",
                 argv[0]);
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
