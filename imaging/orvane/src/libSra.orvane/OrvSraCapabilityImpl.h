// The rendering look-up tables of one scene: three 4096-entry tables, red,
// green, blue one after the other, that carry the frame's tone rendering
// (a nine-point curve that puts the frame's neutral level on the gray
// point), a sigmoid contrast set by the gamma, and the frame's colour
// shifts. The curves act in the logarithmic exposure domain: the forward
// table takes each input code there, the backward table takes the result
// back. With the scene's switch `_useDP2LutBuilding_` on, the tables are
// then rebuilt as a plain gamma about the gray point with the shifts added,
// the gamma following the user's density changes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSraParams.h"

class OrvSraCapabilityImpl : public OrvObject {
 public:
  // Reads the scene's metric and the four parameter files it selects from
  // the cache; a failure is the status.
  explicit OrvSraCapabilityImpl(OrvScenePtr scene);
  // With a tuning of the caller's (taken over), as the emulated checks and
  // the benchmark build tables without a scene.
  explicit OrvSraCapabilityImpl(std::unique_ptr<OrvSraParams> tuning);
  ~OrvSraCapabilityImpl() override;

  // `shifts`: red, green, blue. Reads the DP2 switch from the scene, then
  // buildTables.
  OrvErrorPtr analyze(OrvScenePtr scene, const std::int16_t *shifts, double neuValue, double gmValue,
                      double illValue, float neutralStep);
  // The analysis once the switch is known: the table from the identity on.
  OrvErrorPtr buildTables(const std::int16_t *shifts, double neuValue, double gmValue, double illValue,
                          float neutralStep, bool useDp2);
  // `export` is a reserved word: a new pack "sra" with the table.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  // The frame's shifts on the capability's axes, and the tuning's gray
  // point.
  void convertRgbToNeuGmIll(double &neuValue, double &gmValue, double &illValue, double &grayPoint,
                            const std::int16_t *rgb) const;
  std::ostream &print(std::ostream &stream) const;

  bool bWasGammaSet = false;
  double baseGamma = 1.0;
  double gamma = 1.0;
  double gammaDAdj = 0.0;
  double neu = 0.0;
  double gm = 0.0;
  double ill = 0.0;
  std::int16_t redShift = 0;
  std::int16_t grnShift = 0;
  std::int16_t bluShift = 0;
  std::int16_t lutRows = 4096;
  std::int16_t lutCols = 3;
  std::unique_ptr<std::int16_t[]> lut;
  std::unique_ptr<OrvSraParams> params;

 private:
  OrvErrorPtr initializeFromCache(const std::string &sraKey, const std::string &forwardKey,
                                  const std::string &backwardKey, const std::string &dataKey);
  // The tables must fit the output table and each other: they index one
  // another.
  OrvErrorPtr checkTables() const;
  OrvErrorPtr createIdentityLut();
  bool allocatLut();
  OrvErrorPtr initToIdentityLut();
  OrvErrorPtr makeSRALUTS(double neuValue, double gmValue, double illValue, double contrast, std::int16_t *red,
                          std::int16_t *green, std::int16_t *blue) const;
  OrvErrorPtr ninePointRendering(std::int32_t n, double black, double neuValue, double white, double gray,
                                 double halfWidth, double slopeLimit, double yMin, double yMax, double alpha,
                                 double beta, double *out) const;
  OrvErrorPtr sigmoidContrast(std::int32_t n, double gray, double halfWidth, double contrast, std::int32_t m,
                              double *out) const;
  void applyForwardBackward(const std::int16_t *const curves[3]);
  void computeDp2Gamma(const std::int16_t *shifts, float neutralStep);
  void setGamma(double value);
  void buildDp2Lut(std::int16_t red, std::int16_t green, std::int16_t blue, double contrast);
};
