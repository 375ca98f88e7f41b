/*
 * Takes an image through the first correction stage. The constructor copies it to float planes,
 * calculatePreProcessor then runs autoGo, the curve fit and the table rewrite in this order, and
 * copyResults reports the figures. The steps talk through members: gains, offsets, levels and
 * curves left by the earlier ones are what the tables are built from. The float planes are
 * released after a run, so an object serves one analysis and a second call ends in an error.
 */
#include "OrvDyefadePreProcessor.h"

#include <algorithm>
#include <cmath>

#include "OrvImageData.h"
#include "orvNoError.h"

namespace orv_dyefade_pre_processor {

const char *const kOrvDyefadePreProcessorFile = "src\\libDyefade.orvane\\OrvDyefadePreProcessor";

OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrvDyefadePreProcessorFile, line);
}

// Mean and standard deviation of count values spaced step apart, the
// deviation from the two single-precision means (held at 0 where rounding
// would make the variance negative).
void lineStatistics(const float *first, std::size_t step, std::int32_t count, float &mean, float &deviation) {
  // The count must be above 0 because of the reciprocal. A step of 1 walks along a row, a step of
  // the width down a column. For 10, 10, 14, 14 the mean is 12, the mean square 148, the variance
  // 148 - 144 = 4 and the deviation 2.
  float sum = 0.0f;
  float squares = 0.0f;
  for (std::int32_t i = 0; i < count; ++i) {
    const float v = first[static_cast<std::size_t>(i) * step];
    sum += v;
    squares += v * v;
  }
  const float reciprocal = 1.0f / static_cast<float>(count);
  mean = sum * reciprocal;
  const float variance = squares * reciprocal - mean * mean;
  deviation = variance > 0.0f ? std::sqrt(variance) : 0.0f;
}

}  // namespace orv_dyefade_pre_processor

OrvDyefadePreProcessor::OrvDyefadePreProcessor(OrvImageData &source) : status(orvNoError) {
  try {
    image = &source;
    width = source.width;
    height = source.height;
    bands = source.nBands;
    bitsPerPixel = source.bitsPerPixel;
    // The later steps index bands 0 to 2 without checking. The text thrown here is not passed on;
    // the handler below reports "Caught exception." in its place.
    if (width <= 0 || height <= 0 || bands < 3 || source.image == nullptr) throw "Input image not valid.";
    pixelCount = height * width;
    cropHeight = height;
    cropWidth = width;
    cropCount = pixelCount;
    mxbFlag = 0;
    // Brings 12-bit samples to the 8-bit scale and keeps the fraction: 2056 / 16 = 128.5.
    const float divisor = bitsPerPixel == 8 ? 1.0f : 16.0f;
    if (!analysisPlanes.allocate(bands, static_cast<std::size_t>(pixelCount))) {
      status = orv_dyefade_pre_processor::fail(1, "calculateXvalue", "Can't allocate pAnalysisImg", __LINE__);
      return;
    }
    for (std::int32_t b = 0; b < bands; ++b) {
      orvPixel_t *samples = nullptr;
      source.getPixelAddress(0, 0, b, samples);
      if (samples == nullptr) throw "Input image not valid.";
      float *plane = analysisPlanes[b];
      // Reads a band as one unbroken run of height * width samples from its first address, so the
      // image must store each band whole, without padding between rows.
      for (std::int32_t i = 0; i < pixelCount; ++i) plane[i] = static_cast<float>(samples[i]) / divisor;
    }
  } catch (...) {
    analysisPlanes.release();
    status = orv_dyefade_pre_processor::fail(1, "OrvDyefadeCapability::OrvDyefadeCapability", "Caught exception.",
                                             __LINE__);
  }
}

OrvErrorPtr OrvDyefadePreProcessor::calculatePreProcessor() {
  OrvErrorPtr result = orvNoError;
  try {
    // Thrown rather than returned so that the planes are released below as in the other cases. A
    // failed construction therefore shows here as the general code 1; its own error stays in
    // getStatus.
    if (status != orvNoError || analysisPlanes.empty()) throw "not usable";
    result = calculateAutoGo();
    if (result == orvNoError) result = calculateVariCurve();
    // The image is rewritten only after both analysis steps have succeeded.
    if (result == orvNoError) result = applyAnalysisTooOriginalImage();
  } catch (...) {
    result = orv_dyefade_pre_processor::fail(1, "calculatePreProcessor", "Exception occurred!", __LINE__);
  }
  analysisPlanes.release();
  return result;
}

void OrvDyefadePreProcessor::findMinMax(const float *values, std::size_t count, float &largest, float &smallest) {
  // An empty range gives 0 for both outputs.
  largest = count > 0 ? values[0] : 0.0f;
  smallest = largest;
  for (std::size_t i = 1; i < count; ++i) {
    largest = std::max(largest, values[i]);
    smallest = std::min(smallest, values[i]);
  }
}

void OrvDyefadePreProcessor::copyCropRegion(const OrvDyefadePlaneSet &source, OrvDyefadePlaneSet &crop,
                                            std::int32_t top, std::int32_t left, std::int32_t rows,
                                            std::int32_t columns) {
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t r = 0; r < rows; ++r) {
      // Source rows lie a full picture width apart, while crop rows are packed, so each crop plane
      // needs room for exactly rows * columns values.
      const float *from = source[b] + static_cast<std::size_t>(top + r) * width + left;
      std::copy(from, from + columns, crop[b] + static_cast<std::size_t>(r) * columns);
    }
  // Set together with the copy because the later steps take the number of crop pixels from
  // cropCount.
  cropHeight = rows;
  cropWidth = columns;
  cropCount = rows * columns;
}

void OrvDyefadePreProcessor::excludeCropExtremes() {
  float *crop[3] = {cropPlanes[0], cropPlanes[1], cropPlanes[2]};
  const std::size_t count = static_cast<std::size_t>(cropCount);
  float lower[3];
  float upper[3];
  for (std::int32_t c = 0; c < 3; ++c) {
    findMinMax(crop[c], count, upper[c], lower[c]);
    // Truncation with the strict test below treats the two ends differently. A largest value of
    // 254.6 gives the bound 254, so pixels from 254 up drop out; a smallest value of 3.7 gives 3,
    // so that pixel stays. A channel whose extremes share a whole part, such as 80.2 and 80.9,
    // excludes the whole crop.
    upper[c] = std::trunc(upper[c]);
    lower[c] = std::trunc(lower[c]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    bool inside = true;
    for (std::int32_t c = 0; c < 3; ++c) inside = inside && lower[c] < crop[c][i] && crop[c][i] < upper[c];
    // All three channels are marked together, so a later step can tell an excluded pixel from one
    // channel.
    if (!inside)
      for (std::int32_t c = 0; c < 3; ++c) crop[c][i] = -100.0f;
  }
}

OrvErrorPtr OrvDyefadePreProcessor::autoCrop(const OrvDyefadePlaneSet &planes) {
  using orv_dyefade_pre_processor::lineStatistics;
  try {
    // The thrown text only leads to the handler below, which reports its own message.
    if (planes.bands() < 3 || pixelCount <= 0) throw "no planes";
    OrvDyefadePlaneSet work;
    if (!work.allocate(1, static_cast<std::size_t>(pixelCount)))
      return orv_dyefade_pre_processor::fail(202, "autoCrop", "Can't allocate pTmpImg_w image", __LINE__);
    float *m = work[0];
    for (std::int32_t i = 0; i < pixelCount; ++i) m[i] = (planes[0][i] + planes[1][i] + planes[2][i]) * 0.33333334f;

    float largest = 0.0f;
    float smallest = 0.0f;
    findMinMax(m, static_cast<std::size_t>(pixelCount), largest, smallest);
    float sum = 0.0f;
    for (std::int32_t i = 0; i < pixelCount; ++i) sum += m[i];
    const float mean = sum / static_cast<float>(pixelCount);
    float squares = 0.0f;
    for (std::int32_t i = 0; i < pixelCount; ++i) squares += (m[i] - mean) * (m[i] - mean);
    // One pixel has no spread: nothing then counts as border.
    const float limit = pixelCount > 1 ? 0.3f * std::sqrt(squares / static_cast<float>(pixelCount - 1)) : 0.0f;
    // With levels from 0 to 250 the band is 20: a row or column is a border candidate when its
    // mean is below 20 or above 230.
    const float band = 0.08f * (largest - smallest);

    const auto isBorder = [&](const float *first, std::size_t step, std::int32_t count) {
      float lineMean = 0.0f;
      float lineDeviation = 0.0f;
      lineStatistics(first, step, count, lineMean, lineDeviation);
      // Lying near an extreme is not enough: the line must also be even, with less than 0.3 of the
      // picture's own deviation. A dark but textured edge of the picture therefore stays in.
      return (lineMean < smallest + band || lineMean > largest - band) && lineDeviation < limit;
    };
    std::int32_t top = 0;
    std::int32_t bottom = height - 1;
    for (std::int32_t k = 0; k < height / 5; ++k) {
      // The border grows inwards without gaps and takes at most a fifth of the height. If rows 0
      // to 4 are border and row 5 is not, top stays 4 and row 6 is no longer tested, since 6 - 4 =
      // 2. Only row 0 may fail without ending the search, as row 1 is still within reach.
      if (k - top < 2 && isBorder(m + static_cast<std::size_t>(k) * width, 1, width)) top = k;
      const std::int32_t far = height - 1 - k;
      if (bottom - far <= 1 && isBorder(m + static_cast<std::size_t>(far) * width, 1, width)) bottom = far;
    }
    std::int32_t left = 0;
    std::int32_t right = width - 1;
    for (std::int32_t k = 0; k < width / 5; ++k) {
      // Columns are judged over the full height, border rows included.
      if (k - left < 2 && isBorder(m + k, static_cast<std::size_t>(width), height)) left = k;
      const std::int32_t far = width - 1 - k;
      if (right - far <= 1 && isBorder(m + far, static_cast<std::size_t>(width), height)) right = far;
    }
    // One per cent of width plus height is cut from each side beyond the border. A picture 600
    // wide and 400 high without border has a margin of 10: rows 11 to 388 remain, 378 in all.
    const std::int32_t margin = static_cast<std::int32_t>((width + height) * 0.01);
    std::int32_t firstRow = top + 1 + margin;
    std::int32_t rows = (bottom - 1 - margin) - firstRow + 1;
    std::int32_t firstColumn = left + 1 + margin;
    std::int32_t columns = (right - 1 - margin) - firstColumn + 1;
    // A picture too small for its border and margin is measured whole.
    if (rows <= 0 || columns <= 0) {
      firstRow = 0;
      firstColumn = 0;
      rows = height;
      columns = width;
    }
    cropPlanes.release();
    if (!cropPlanes.allocate(3, static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)))
      return orv_dyefade_pre_processor::fail(202, "autoCrop", "Can't allocate pAoutImg image", __LINE__);
    copyCropRegion(planes, cropPlanes, firstRow, firstColumn, rows, columns);
    return orvNoError;
  } catch (...) {
    return orv_dyefade_pre_processor::fail(1, "autoCrop", "Can't AutoCrop Image", __LINE__);
  }
}

float OrvDyefadePreProcessor::gain(std::int32_t channel) const {
  return channel == 0 ? redGain : channel == 1 ? greenGain : blueGain;
}

float OrvDyefadePreProcessor::offset(std::int32_t channel) const {
  return channel == 0 ? redOffset : channel == 1 ? greenOffset : blueOffset;
}

void OrvDyefadePreProcessor::buildLut(std::int32_t k, std::int16_t *entries) const {
  const float *c = curve[k];
  for (std::int32_t i = 0; i < kLutSize; ++i) {
    // The index is a 12-bit sample, and the factor 0.0625 brings it to the 8-bit scale of the
    // gains, offsets and levels. With gain 1.2, offset -10 and no curve, entry 1600 is 100, then
    // 110, and is stored as 1760.
    const float x = static_cast<float>(static_cast<double>(i) * 0.0625 * gain(k) + offset(k));
    float y = x;
    // The curve is fitted between the black and white levels and meets the
    // linear map at both; above the white level a cubic runs off, so the
    // linear map stands there, as in the restoration operation.
    if (variCurveOn > 0.0f && !(x < loLevel[k]) && !(x > hiLevel[k]))
      y = c[0] + c[1] * x + c[2] * x * x + c[3] * x * x * x;
    // Values over 255 go to the top code 4095, while 255 itself gives 16 * 255 = 4080.
    if (y > 255.0f)
      entries[i] = 4095;
    else if (y < 0.0f)
      entries[i] = 0;
    else
      entries[i] = static_cast<std::int16_t>(std::trunc(16.0f * y + 0.5f));
  }
}

OrvErrorPtr OrvDyefadePreProcessor::applyAnalysisTooOriginalImage() {
  try {
    std::int16_t tables[3][kLutSize];
    for (std::int32_t k = 0; k < 3; ++k) buildLut(k, tables[k]);
    // The tables go over the image's own samples, not over the corrected float planes, so
    // correction and curve are rounded once, together. Bands after the third stay as they are.
    for (std::int32_t b = 0; b < 3; ++b) {
      orvPixel_t *samples = nullptr;
      image->getPixelAddress(0, 0, b, samples);
      if (samples == nullptr) throw "no band";
      for (std::int32_t i = 0; i < pixelCount; ++i) {
        const std::int32_t v = samples[i];
        // Samples outside the table are held to its ends: negative ones read entry 0, those above
        // 4095 the last entry.
        samples[i] = tables[b][v > 0 ? std::min(v, kLutSize - 1) : 0];
      }
    }
    return orvNoError;
  } catch (...) {
    return orv_dyefade_pre_processor::fail(1, "applyAnalysisTooOriginalImage", "Can't create and apply LUT", __LINE__);
  }
}

OrvErrorPtr OrvDyefadePreProcessor::copyResults(OrvDyefadeResults &r) const {
  r.autoGoRedLo = loLevel[0];
  r.autoGoGrnLo = loLevel[1];
  r.autoGoBluLo = loLevel[2];
  r.autoGoRedHi = hiLevel[0];
  r.autoGoGrnHi = hiLevel[1];
  r.autoGoBluHi = hiLevel[2];
  float *const curves[3][4] = {{&r.variCurveR0, &r.variCurveR1, &r.variCurveR2, &r.variCurveR3},
                               {&r.variCurveG0, &r.variCurveG1, &r.variCurveG2, &r.variCurveG3},
                               {&r.variCurveB0, &r.variCurveB1, &r.variCurveB2, &r.variCurveB3}};
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t i = 0; i < 4; ++i) *curves[k][i] = curve[k][i];
  r.mxbModifierValue = static_cast<float>(mxbFlag);
  // The order is the layout of opParams: gains at 0 to 2, offsets at 3 to 5, the curve switch at
  // 6, black levels at 7 to 9, then four coefficients a channel, with blue at 18 to 21. The white
  // levels are not part of it and go only to the autoGo fields.
  const float operation[10] = {redGain, greenGain, blueGain, redOffset, greenOffset, blueOffset,
                               variCurveOn, loLevel[0], loLevel[1], loLevel[2]};
  std::copy(operation, operation + 10, r.opParams);
  for (std::int32_t k = 0; k < 3; ++k) std::copy(curve[k], curve[k] + 4, r.opParams + 10 + 4 * k);
  // Without the Mxb fit nothing else here sets these fields, so they are cleared lest a reused
  // record show the figures of an earlier picture.
  if (mxbFlag == 0) {
    r.redSlope = r.redIntercept = r.greenSlope = r.greenIntercept = r.blueSlope = r.blueIntercept = 0.0f;
    r.saturationMask = r.gof = r.gofRatio = r.percentageCorrection = r.numberOfPixels = 0.0f;
  }
  return orvNoError;
}
