/*
 * Computes the noise-reduced image once, under a lock, and serves tiles from the stored result.
 * The constructor checks the settings and the noise table and builds working tables: scaled sigmas
 * per channel, or in mode 1 three cubes indexed by red, green and blue nodes. describe reports a
 * refusal through its output info, whereas genRect throws it. computeWhole then runs the filter or
 * the pyramid, which rescale the shared working tables on the way, so genRect saves the tables
 * first and puts them back afterwards.
 */
#include "ImaPnrOpBase.h"

#include <cmath>
#include <new>

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "ImaPlaneView.h"
#include "truncateToShort.h"

namespace ima_pnr_op_base {

const char *const kImaPnrOpBaseFile = "imaext\\h\\ImaPnrOp";

// The texts are string literals, so the pointer kept in modeText stays valid for the op's
// lifetime.
const char *modeTextOf(std::int32_t mode) {
  switch (mode) {
    case 0:
      return "RGB Mode";
    case 1:
      return "LCC Mode";
    case 2:
      return "RGB SCRUB Mode";
    default:
      return "UNKNOWN Mode";
  }
}

// The noise-table entry that node m of n reads: m x step, the last node the
// table's last entry.
std::int32_t entryOfNode(std::int32_t m, std::int32_t n, std::int32_t step, std::int32_t entries) {
  // With 33 nodes, a step of 128 and 5000 entries, node 31 reads entry 3968 and node 32 reads
  // entry 4999 instead of 4096.
  return m == n - 1 ? entries - 1 : m * step;
}

// The result's samples over the tile's rectangle. Signed 16-bit tiles (all
// that a valid graph asks for) are copied plane by plane; others through
// the buffer's converting copy.
void copySamples(ImaRectBuffer &result, ImaRectBuffer &tile) {
  const ImaRect area = tile.getRect().intersect(result.getRect());
  if (area.isEmpty()) return;
  const auto *org = dynamic_cast<const ImaSimpleDataOrg *>(tile.getDataOrg().get());
  // A tile whose organisation is not an ImaSimpleDataOrg gives a null pointer here and also takes
  // the converting copy.
  if (org == nullptr || !(org->getDataType() == ImaDataType::Short)) {
    tile.copyFrom(result, area);
    return;
  }
  for (std::int32_t band = 0; band < org->numBands; ++band) {
    const ImaPlaneView<std::int16_t> from(result, band), to(tile, band);
    const ImaRect &r = result.getRect(), &t = tile.getRect();
    for (std::int32_t y = area.y; y < area.y + area.height; ++y) {
      // The area is in image coordinates, while the views count from their own buffer's corner.
      // For a tile starting at x = 64 and a result starting at 0, column 64 of the source goes to
      // column 0 of the target.
      const std::int16_t *source = &from.at(area.x - r.x, y - r.y);
      std::int16_t *target = &to.at(area.x - t.x, y - t.y);
      // Each side advances by its own pixel stride, so the two buffers may lay out their samples
      // differently.
      for (std::int32_t x = 0; x < area.width; ++x) target[x * to.pixel] = source[x * from.pixel];
    }
  }
}

}  // namespace ima_pnr_op_base

ImaPnrOpBase::ImaPnrOpBase(const DroskSmartPtr<Ima2DImage> &input_, const ConstDroskSmartPtr<Tsc1DLut> &table,
                           const ImaPnrSettings &settings_)
    : input(input_), settings(settings_), modeText(ima_pnr_op_base::modeTextOf(settings_.mode)) {
  using ima_pnr_op_base::kImaPnrOpBaseFile;
  // A null input counts as 0 bands here; refusal() tests the input first and so reports that cause
  // before a table problem.
  const std::int32_t bands = input.isNull() ? 0 : input->dataOrg()->numBands;
  tableProblem = checkNoiseTable(table.get(), bands, settings);
  // Bad settings or a bad table do not throw here. The working tables stay null, and refusal()
  // repeats both tests before genRect would use them.
  if (!tableProblem.empty() || !settings.check().empty()) return;
  // scaleNoiseTables overwrites entries in place, so it needs a copy rather than the caller's
  // const table. The reference cast cannot fail, since checkNoiseTable has already tested for
  // float entries.
  noiseTable = DroskSmartPtr<Tsc1DLutT<float>>(new Tsc1DLutT<float>(dynamic_cast<const Tsc1DLutT<float> &>(*table)));
  const std::int32_t channels = noiseTable->numChannels;
  const std::int32_t entries = noiseTable->numEntries;
  // The closing parentheses set the entries to zero. In mode 1 they stay zero, because that mode's
  // filter reads the short cubes instead.
  short *block = new (std::nothrow) short[static_cast<std::size_t>(channels) * entries]();
  if (block == nullptr) throw ImaError(4, "Unable to allocate memory short data array.", kImaPnrOpBaseFile, __LINE__);
  try {
    shortNoiseTable = DroskSmartPtr<Tsc1DLutT<short>>(
        new Tsc1DLutT<short>(block, channels, entries, Tsc1DLutT<short>::adopt));
  } catch (const std::bad_alloc &) {
    // The block has no owner until the table exists, so a failed table allocation has to free it
    // here.
    delete[] block;
    throw ImaError(4, "Unable to allocate memory for short noise table LUT.", kImaPnrOpBaseFile, __LINE__);
  }
  if (settings.mode == 1)
    build3DLuts();
  else
    scaleNoiseTables(settings.scaleFactor);
}

ImaPnrOpBase::~ImaPnrOpBase() = default;

std::string ImaPnrOpBase::checkNoiseTable(const Tsc1DLut *table, std::int32_t bands, const ImaPnrSettings &s) {
  if (table == nullptr) return "The noise table noiseTablePtr is missing.";
  if (dynamic_cast<const Tsc1DLutT<float> *>(table) == nullptr) return "The noise table must hold float entries.";
  if (table->numChannels < 1 || table->numEntries < 1) return "The noise table has no entries.";
  if (table->numChannels < bands)
    return "The noise table has " + std::to_string(table->numChannels) + " channels, fewer than the image's " +
           std::to_string(bands) + " bands.";
  if (s.mode != 1) return std::string();
  if (bands != 3 || table->numChannels < 3)
    return "The LCC mode needs an image of 3 bands and a noise table of 3 channels.";
  if (s.nodes3D >= 2) {
    // The last node reads the last entry whatever the table's size, so node n - 2 sets the need:
    // 33 nodes give a step of 4096 / 32 = 128, node 31 reads entry 3968, and 3969 entries are
    // required. This step has to agree with the cubes' step[0], which build3DLuts uses for the
    // reading.
    const std::int32_t step = 4096 / (s.nodes3D - 1);
    const std::int64_t needed = static_cast<std::int64_t>(s.nodes3D - 2) * step + 1;
    if (table->numEntries < needed)
      return "The noise table has " + std::to_string(table->numEntries) + " entries; 3-D tables of " +
             std::to_string(s.nodes3D) + " nodes read " + std::to_string(needed) + ".";
  }
  return std::string();
}

std::string ImaPnrOpBase::checkLevelSizes(std::int32_t width, std::int32_t height, std::int32_t pyrLevels) {
  // Follows the sizes that conv2x produces, rounding odd ones up. A 5 x 4 image becomes 3 x 2 and
  // then 2 x 1: three levels pass, since the last one is not reduced again, but four are refused
  // at level 2.
  for (std::int32_t k = 0; k + 1 < pyrLevels; ++k) {
    if (width < 2 || height < 2)
      return "An image of " + std::to_string(width) + " x " + std::to_string(height) + " samples at level " +
             std::to_string(k) + " is too small for " + std::to_string(pyrLevels) + " pyramid levels.";
    width = width / 2 + width % 2;
    height = height / 2 + height % 2;
  }
  return std::string();
}

ImaPnrOpBase::Level ImaPnrOpBase::makeLevel(std::int32_t width, std::int32_t height, std::int32_t bands) {
  try {
    // The pyramid steps reject a level whose samples are not adjacent in a row, so the
    // organisation chosen here must give a pixel stride of 1.
    Level level(new ImaRectBuffer(width, height, bands, BandInterleaved, ImaDataType(ImaDataType::Short)));
    level->allocate();
    return level;
  } catch (...) {
    // Whatever fails, in construction or allocation, reaches the caller as error 4.
    throw ImaError(4, "Unable to allocate memory for ImaRectBuffer", ima_pnr_op_base::kImaPnrOpBaseFile, __LINE__);
  }
}

void ImaPnrOpBase::scaleNoiseTables(float f) {
  using ima_pnr_op_base::kImaPnrOpBaseFile;
  if (settings.mode == 0 || settings.mode == 2) {
    if (noiseTable.isNull())
      throw ImaError(4, "Invalid pointer, points to Null float noise table.", kImaPnrOpBaseFile, __LINE__);
    if (shortNoiseTable.isNull())
      throw ImaError(4, "Invalid pointer, points to Null short noise table.", kImaPnrOpBaseFile, __LINE__);
    for (std::int32_t ch = 0; ch < noiseTable->numChannels; ++ch) {
      float *sigmas = noiseTable->channel(ch);
      short *shorts = shortNoiseTable->channel(ch);
      for (std::int32_t e = 0; e < noiseTable->numEntries; ++e) {
        // The scaling accumulates in the floats, and the shorts are derived from them afresh.
        // Factors 0.5 and 2 take a sigma of 3 to 1.5 and back to 3; scaling the shorts themselves
        // would carry each conversion's loss into the next level.
        sigmas[e] = f * sigmas[e];
        shorts[e] = truncateToShort(sigmas[e]);
      }
    }
  } else if (settings.mode == 1) {
    // Mode 1 rescales the cubes and leaves the one-dimensional tables alone, as its filter takes
    // its sigmas from the cubes.
    for (std::int32_t c = 0; c < 3; ++c) {
      std::vector<float> &sigmas = floatCubes[c].values();
      std::vector<short> &shorts = shortCubes[c].values();
      for (std::size_t i = 0; i < sigmas.size(); ++i) {
        sigmas[i] = f * sigmas[i];
        shorts[i] = truncateToShort(sigmas[i]);
      }
    }
  }
}

void ImaPnrOpBase::build3DLuts() {
  using ima_pnr_op_base::entryOfNode;
  const std::int32_t n = settings.nodes3D;
  const char *const names[3] = {"Lsigma", "GMsigma", "Isigma"};
  const char *const shortNames[3] = {"LsigmaShort", "GMsigmaShort", "IsigmaShort"};
  try {
    for (std::int32_t c = 0; c < 3; ++c) {
      floatCubes[c].Init(n, n, n);
      floatCubes[c].name = names[c];
      shortCubes[c].Init(n, n, n);
      shortCubes[c].name = shortNames[c];
    }
  } catch (const char *text) {
    // A text thrown by Init is turned into an ImaError here.
    throw ImaError(4, text, ima_pnr_op_base::kImaPnrOpBaseFile, __LINE__);
  }
  // The step is read after Init; the cubes are all initialised with n nodes per axis, so one step
  // serves the three.
  const std::int32_t step = floatCubes[0].step[0];
  const std::int32_t entries = noiseTable->numEntries;
  const float *red = noiseTable->channel(0);
  const float *green = noiseTable->channel(1);
  const float *blue = noiseTable->channel(2);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j)
      for (std::int32_t k = 0; k < n; ++k) {
        const double r = red[entryOfNode(i, n, step, entries)];
        const double g = green[entryOfNode(j, n, step, entries)];
        const double b = blue[entryOfNode(k, n, step, entries)];
        // The sigmas of L = (R + G + B) / 3, GM = (2G - R - B) / 4 and
        // I = (B - R) / 2 for independent band noise.
        const float sigmas[3] = {
            static_cast<float>(std::sqrt((r * r + g * g + b * b) / 9.0) * settings.LumFac),
            static_cast<float>(std::sqrt((r * r + 4.0 * g * g + b * b) / 16.0) * settings.ChrFac),
            static_cast<float>(std::sqrt((r * r + b * b) / 4.0) * settings.ChrFac)};
        for (std::int32_t c = 0; c < 3; ++c) {
          floatCubes[c].setValue(i, j, k, sigmas[c]);
          shortCubes[c].setValue(i, j, k, truncateToShort(sigmas[c]));
        }
      }
}

std::string ImaPnrOpBase::refusal() const {
  // This test must come first, because the size check at the end dereferences the input.
  if (input.isNull()) return "The op does not refer to any Ima2DImage";
  const std::string problem = settings.check();
  if (!problem.empty()) return problem;
  if (!tableProblem.empty()) return tableProblem;
  const ImaRect whole = input->imageRect();
  return checkLevelSizes(whole.width, whole.height, settings.pyrLevels);
}

bool ImaPnrOpBase::describe(ImaOutputInfo &info, const ImaDataType &type) {
  using ima_pnr_op_base::kImaPnrOpBaseFile;
  if (!fillOutputInfoFromImage(info, input.get())) return false;
  // The error is stored both in the op's status and in the info, and the false it returns becomes
  // describe's own result.
  const auto refuse = [&](std::uint32_t code, const std::string &text) {
    status = ImaError(code, text, kImaPnrOpBaseFile, __LINE__);
    info.setError(status);
    return false;
  };
  const std::string problem = refusal();
  if (!problem.empty()) return refuse(719, problem);
  const ImaRect whole = input->imageRect();
  if (!(input->dataOrg()->getDataType() == type))
    return refuse(603, "Input image data type does not match template data type in ImaPnrOp::outputInfo()");
  info.setRect(ImaRect(0, 0, whole.width, whole.height));
  // Matching the template type is not enough: an unsigned char or float input that passed the test
  // above still ends in the refusal below.
  if (info.getDataType() == ImaDataType::Short) return true;
  return refuse(603, "ImaPnrOp produces signed 16-bit output only.");
}

void ImaPnrOpBase::genRect(ImaRectBuffer &outTile, int) {
  using ima_pnr_op_base::kImaPnrOpBaseFile;
  // The lock covers the computation and the copy, so concurrent tile requests wait for the first
  // one and then find the result in place.
  DroskMutexLock guard(&computeLock);
  // The result is assigned only when computeWhole returns, so a request after a failure computes
  // again.
  if (result.isNull()) {
    const std::string problem = refusal();
    if (!problem.empty()) throw ImaError(719, problem, kImaPnrOpBaseFile, __LINE__);
    // The working tables as built: each computation starts from them and
    // leaves them so, whether it ends normally or not.
    const DroskSmartPtr<Tsc1DLutT<float>> floats(new Tsc1DLutT<float>(*noiseTable));
    const DroskSmartPtr<Tsc1DLutT<short>> shorts(new Tsc1DLutT<short>(*shortNoiseTable));
    const C3DLutT<float> savedFloatCubes[3] = {floatCubes[0], floatCubes[1], floatCubes[2]};
    const C3DLutT<short> savedShortCubes[3] = {shortCubes[0], shortCubes[1], shortCubes[2]};
    // Scaling by 1 / NFactor and later by NFactor need not give back the exact floats, and an
    // exception can fall between the two, so the saved tables are restored on both paths.
    const auto restore = [&]() {
      noiseTable = floats;
      shortNoiseTable = shorts;
      for (std::int32_t c = 0; c < 3; ++c) {
        floatCubes[c] = savedFloatCubes[c];
        shortCubes[c] = savedShortCubes[c];
      }
    };
    std::int32_t iLoc = 2;
    try {
      result = computeWhole(iLoc);
    } catch (...) {
      restore();
      // The caught error's own text is not passed on; iLoc, updated by reference during the
      // computation, names the step reached. For example, 11 stands for the enlargement in
      // ReConstructPyramid.
      throw ImaError(10, "ImaPnrOp::genRect::iLoc EXCEPTION = " + std::to_string(iLoc) + " - " + modeText,
                     kImaPnrOpBaseFile, __LINE__);
    }
    restore();
  }
  ima_pnr_op_base::copySamples(*result, outTile);
}

ImaPnrOpBase::Level ImaPnrOpBase::computeWhole(std::int32_t &iLoc) {
  using ima_pnr_op_base::kImaPnrOpBaseFile;
  iLoc = 2;
  const ImaRect whole = input->imageRect();
  const std::int32_t bands = input->dataOrg()->numBands;
  Level levels[kMaxLevels];
  levels[0] = makeLevel(whole.width, whole.height, bands);
  if (!input->fillRWBuffer(levels[0], true))
    throw ImaError(4, "The input image could not be read.", kImaPnrOpBaseFile, __LINE__);
  Level unfiltered;
  // Mode 2 needs the input's samples again after filtering, when the pyramid has already replaced
  // levels[0].
  if (settings.mode == 2) {
    unfiltered = makeLevel(whole.width, whole.height, bands);
    unfiltered->copyFrom(*levels[0], whole);
  }
  iLoc = 3;
  Level filtered = levels[0];
  if (settings.pyrLevels == 1) {
    filtered = filterLevel(levels[0], *shortNoiseTable);
    iLoc = 4;
  } else if (settings.pyrLevels >= 2) {
    // Building leaves differences in the finer levels and scales the sigmas down once per
    // reduction. Rebuilding filters from the coarsest level to level 1 and scales them back up, so
    // the two calls belong together in this order.
    ConstructPyramid(levels);
    iLoc = 5;
    ReConstructPyramid(levels, iLoc);
    iLoc = 6;
    filtered = levels[0];
    // The rebuild does not filter level 0 itself. With skipLevels of 1 or more the finest level
    // therefore stays as rebuilt.
    if (settings.skipLevels < 1) {
      try {
        filtered = filterLevel(levels[0], *shortNoiseTable);
      } catch (...) {
        throw ImaError(10, "EXCEPTION in Pnr Snowflake function", kImaPnrOpBaseFile, __LINE__);
      }
      iLoc = 7;
    }
  }
  if (settings.mode == 2) {
    // The scrubbing step takes this blend as its input, not the plain filtered image.
    filtered = AddBackScaledResidual(unfiltered, filtered, iLoc);
    iLoc = 94;
    filtered = ApplyScrubbingMode(unfiltered, filtered, iLoc);
    iLoc = 8;
  }
  return filtered;
}
