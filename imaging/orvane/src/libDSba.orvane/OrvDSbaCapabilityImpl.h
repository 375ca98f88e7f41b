// The digital scene balance of one scene: reduces the analysis image to a
// small "pax" image of block averages in the rendering's exposure values,
// finds its edges, estimates the neutral level and the green-magenta and
// illuminant casts, and turns them, through the preference of the selected
// parameter set, into red, green and blue shifts, exported as the "dsba"
// offset table.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "OrvCapabilityParameterPack.h"
#include "OrvDSbaParams.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvDSbaCapabilityImpl : public OrvObject {
 public:
  enum Plane { kRed, kGreen, kBlue, kNeu, kGm, kIll, kMask, kPlanes };

  // The scene must belong to an order and have a context; a failure is the
  // status.
  explicit OrvDSbaCapabilityImpl(const OrvScenePtr &scene);
  ~OrvDSbaCapabilityImpl() override;

  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  // The preference over the current balance, then the neutral clamp; the
  // preferred values before the clamp are kept for the dump.
  void getConstrainedBalance(double &neutral, double &greenMagenta, double &illuminant);
  OrvErrorPtr getShifts(std::int16_t shifts[3]);
  // A new "dsba" pack with one 4096 x 3 offset table of the shifts.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  void clearSelectedSet();
  std::ostream &print(std::ostream &stream);

  // The steps of the analysis, on the current parameters.
  OrvErrorPtr initializeFromCache(const std::string &fwdLutKey, const std::string &dataKey, std::string &message);
  OrvErrorPtr calcSizeOfPaxImage(std::int32_t width, std::int32_t height);
  OrvErrorPtr buildPaxImage(const OrvImageData &image);
  void findEdges(std::int32_t threshold);
  OrvErrorPtr computeDSBA(double &neutral, double &greenMagenta, double &illuminant);
  // N', M', I' of the preference for the balance (N, M, I).
  void applyPreference(double neutral, double greenMagenta, double illuminant, double &preferredNeutral,
                       double &preferredGreenMagenta, double &preferredIlluminant) const;
  // The first three bands as consecutive planes of width x height samples.
  static OrvErrorPtr convertInterleaveToPlanar(const OrvImageData &image, std::vector<std::int16_t> &planar);

  // Sample (row, column) of a pax plane.
  std::int16_t &pax(int plane, std::int32_t row, std::int32_t column) {
    return paxImage[(static_cast<std::size_t>(plane) * nPaxRows + static_cast<std::size_t>(row)) * nPaxCols +
                    static_cast<std::size_t>(column)];
  }

  std::int16_t nPaxCols = 0, nPaxRows = 0;
  double m_neu = 0, m_gm = 0, m_ill = 0;
  double m_postPrefNeu = 0, m_postPrefGm = 0, m_postPrefIll = 0;
  std::int16_t m_efreq = 0;
  double m_Evalue = 0, m_EvalueRaw = 0, m_Svalue = 0, m_SvalueRaw = 0;
  std::int32_t m_min[6] = {}, m_max[6] = {}, m_ave[6] = {};
  std::int32_t m_stripMax[4] = {}, m_edgestripMax[4] = {};
  std::int16_t dsbaShifts[3] = {};
  // Seven planes of nPaxCols x nPaxRows: empty until an analysis reaches
  // the pax stage.
  std::vector<std::int16_t> paxImage;
  std::unique_ptr<OrvDSbaParams> m_pDSbaParams;

 private:
  void resetStatistics();
  OrvErrorPtr calcNeutSBA(double edgeCoef, double stripOffset, double edgeOffset, double &neutral);
  void estimateColorBalance(double neutral, double &greenMagenta, double &illuminant);
};
