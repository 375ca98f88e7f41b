// The film-contrast table of one scene. At construction it reads the film
// (DX product and generation code, or film speed) from the scene context,
// takes the film's parameter file and mapping and loads the table file the
// mapping gives the film; an analysis slides that table to the frame's
// base density (one neutral table, with a colour table, in NEUTRAL mode;
// three channel tables in RGB mode) and measures its work on the analysis
// image. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvFugcLutDpi.h"
#include "OrvFugcMapping.h"
#include "OrvFugcParams.h"
#include "OrvFugcResults.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvFugcCapabilityImpl : public OrvObject {
 public:
  using Params = OrvFugcParams;
  using Results = OrvFugcResults;

  // With a record: that record, the identity table and no contrast. Else
  // the film's files from the cache; the outcome is the status.
  OrvFugcCapabilityImpl(OrvScenePtr scene, const std::string &name, const OrvFugcParams *params);
  ~OrvFugcCapabilityImpl() override;

  // The files of "<install>\dataPathItems\fugc" into the cache: tables,
  // then mappings (checked, their tables present, the default mapping
  // "fugc-lutMap.map" among them), then parameter files.
  static OrvErrorPtr initialize();
  // Stores a file read from `fileName` under `key` (its name from "fugc"
  // on when empty); a file that did not read is refused with its error.
  static OrvErrorPtr installDpi(OrvDPI &dpi, std::string key, const std::string &fileName);
  static OrvErrorPtr generateKey(const std::string &fileName, std::string &key);

  // `mode` 0 takes the parameters' mode, 2 is NEUTRAL, any other RGB.
  OrvErrorPtr analyze(OrvScenePtr scene, const OrvImageData *imageData, const std::int16_t *aShiftValue,
                      const std::int16_t *frameDmin, std::int32_t mode);
  // The work metrics again for another image and shift.
  OrvErrorPtr calcFugcMetrics(const OrvImageData *imageData, const std::int16_t *aShiftValue);
  // The weighted sum of the three works after recomputing them (their
  // failure ignored).
  OrvErrorPtr getWorkTotal(const OrvImageData *imageData, const std::int16_t *aShiftValue, float &total);
  // A new pack "fugc": NEUTRAL's tone and colour tables as "fugc-ast", or
  // the three channel tables as "fugc-lut".
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  // The output table applied to the image's samples in place: NEUTRAL's
  // tone table with its colour gains through the Ast pixel kernel, else
  // the red channel's table to every band.
  OrvErrorPtr applyLut(OrvImageData &imageData);
  OrvErrorPtr getParams(OrvFugcParams &out) const;
  OrvErrorPtr getResults(OrvFugcResults &out) const;
  const std::int16_t *getOutputLut() const { return results.aOutputLut.data(); }

  // Snaps a wanted contrast to one with a table in the mapping, from the
  // film's contrast towards it, and loads that table; `contrast` becomes
  // the choice (-1.0 on failure).
  OrvErrorPtr setContrast(float &contrast);
  OrvErrorPtr setLutInfo(float contrast, const std::string &lutKey);
  // The mode's mapping file, else the default one.
  OrvErrorPtr loadMapping(std::int32_t mode);

  // The analysis steps, exposed for their own checks.
  void computeBalancedDmin();
  void buildNeutralLut();
  void buildChannelLuts();
  void buildColorLut();
  // The adjusted work ranges fitted to the histogram's value range.
  void fitWorkRanges();

  OrvFugcParams params;
  OrvFugcMapping mapping;
  OrvFugcLutDpi lut;
  OrvFugcResults results;
  // Set by a successful analysis: the tables hold its output.
  bool analysed = false;

 private:
  OrvErrorPtr construct(const OrvScenePtr &scene);
  OrvErrorPtr allocateMemory(std::int32_t width, std::int32_t height);
  OrvErrorPtr generateHistogram(const OrvImageData &imageData);
  OrvErrorPtr calcWorkMetrics();
  void freeMetricBuffers();
};
