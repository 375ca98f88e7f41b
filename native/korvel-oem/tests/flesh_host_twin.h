// The host build of the flesh analysis beside the flesh stage: the shipped
// parameter file and tables read by the library's own readers once, then
// any frame analysed the way the stage asks the emulated library to.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "OrvCondProbTableDPI.h"
#include "OrvFleshCapabilityImpl.h"
#include "OrvFleshDPI.h"
#include "flesh_stage.h"

namespace korvel::testing {

class FleshHostTwin {
 public:
  explicit FleshHostTwin(const std::filesystem::path &folder)
      : dpi((folder / "FleshDPI/flesh-srcType-metric-default-default.dpi").string()),
        l((folder / "CondProbTables" / dpi.model.params.lCondProbKey).string()),
        s((folder / "CondProbTables" / dpi.model.params.sCondProbKey).string()),
        t((folder / "CondProbTables" / dpi.model.params.tCondProbKey).string()) {}

  // The frame with the offsets, exposure 0.0, the offsets applied to the
  // detection image too and no belief map, as the stage passes them; the
  // analysis's error text, if any, in `error`.
  FleshResult analyze(const Array3<std::uint16_t> &frame, const PackedBalance &offsets, std::string &error) {
    OrvFleshCapabilityImpl flesh{OrvScenePtr()};
    flesh.model = dpi.model;
    FleshParams &params = flesh.model.params;
    params.lCondProb = l.getValues();
    params.sCondProb = s.getValues();
    params.tCondProb = t.getValues();
    std::vector<std::int16_t> samples(frame.samples.begin(), frame.samples.end());
    OrvImageData record;
    record.layout = ORV_PIXEL_INTERLEAVED;
    record.width = static_cast<std::int32_t>(frame.columns);
    record.height = static_cast<std::int32_t>(frame.rows);
    record.nBands = 3;
    record.image = samples.data();
    const OrvErrorPtr status = flesh.analyze(OrvScenePtr(), &record, &record, offsets.data(), 0.0f, true, false);
    error = status ? status->getMessage() : "";
    // The tables stay theirs.
    params.lCondProb = params.sCondProb = params.tCondProb = nullptr;
    const FleshResults &r = flesh.model.results;
    return {r.weightedAverage, r.sumOfWeights, r.percentFlesh, {r.fleshShift[0], r.fleshShift[1], r.fleshShift[2]}};
  }

 private:
  OrvFleshDPI dpi;
  OrvCondProbTableDPI l, s, t;
};

}  // namespace korvel::testing
