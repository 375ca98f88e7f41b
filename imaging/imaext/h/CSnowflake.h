// The edge-preserving sigma filter of the pyramid noise reduction over a
// star-shaped window: the two diagonals, the centre row and the centre
// column of a w x w square (4w - 3 samples). A window's result is the
// rounded mean of the samples within sigma of its centre and is written
// over the window's top-left sample, so filtering in raster order never
// reads a written sample and the picture comes out shifted up and left by
// w / 2.
//
// Two forms: the table form filters one plane, sigma looked up by the
// centre's value; the LCC form filters the L, GM and ILL planes with the
// sigmas three cubes give for the RGB value at the window centre.
// Failures are thrown as fixed character strings.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "C3DLutT.h"
#include "COptimize.h"

class CSnowflake : public COptimize {
 public:
  // Table form over the plane at `data`, samples `pixStride` apart in a row
  // and rows `lineStride` apart; sigma[v] for centre value v (indexes
  // below 0 read entry 0, beyond the table its last entry).
  CSnowflake(std::int16_t windowSize, std::int32_t pixStride, std::int32_t lineStride, const std::int16_t *sigma,
             std::int32_t sigmaCount, std::int16_t *data);
  // LCC form: rows of `width` samples; `height` window rows are filtered.
  CSnowflake(const std::int16_t *red, const std::int16_t *green, const std::int16_t *blue, std::int16_t *lum,
             std::int16_t *gm, std::int16_t *ill, std::int32_t width, std::int32_t height, std::int16_t windowSize,
             const C3DLutT<short> &lumSigma, const C3DLutT<short> &gmSigma, const C3DLutT<short> &illSigma,
             bool filterLum, bool filterChr);
  ~CSnowflake() override;

  // The first parameter problem, empty when none. A form with a problem
  // refuses to filter (throws the same text) rather than read through it.
  const std::string &error() const { return m_sError; }

  // Table form: one window at the data position, which then moves one
  // sample on.
  void filter8();
  // Table form: n windows in a row, as n calls of filter8.
  void filterRow(std::int32_t n);
  // Moves the data position by `samples` pixel strides.
  void advance(std::int32_t samples);
  // LCC form: every window of the planes.
  void LccMode();

  // The window offsets, in their order (the centre last).
  std::int32_t offsetCount() const { return m_nOffset; }
  std::int32_t offset(std::int32_t i) const { return m_aOffset[i]; }
  std::int32_t centerOffset() const { return m_centerOffset; }

  // "m_windowSize 5" and the other parameter lines, one per line. The table
  // form writes them over "release/Parameters.txt" of the working folder
  // when it is made, and goes on silently when that file cannot be opened.
  void writeParameters(std::ostream &stream) const;

 private:
  void checkParameters(bool tableForm, const void *sigma, std::int32_t sigmaCount, const void *data);
  void buildOffsets();
  void dumpParameters() const;
  void refuseWhenInvalid() const;
  // The windows of n positions in a row (top-left samples m_pixStride
  // apart), window x with sigma rowSigma[x]: each result is the rounded
  // mean of the window samples within sigma of its centre (the centre
  // itself for a sigma of 0 or less), written over its top-left sample.
  // No window of a row reads a sample another writes, so the row is
  // computed offset by offset over all its positions.
  void meanRow(std::int16_t *topLeft, std::int32_t n);
  // Room for rows of n positions.
  void reserveRow(std::int32_t n);

  std::int16_t m_windowSize;
  std::int32_t m_pixStride;
  std::int32_t m_lineStride;
  const std::int16_t *m_aSigma = nullptr;
  std::int32_t m_nSigma = 0;
  bool lccForm;
  std::int32_t m_centerOffset = 0;
  std::int16_t m_nOffset = 0;
  std::unique_ptr<std::int32_t[]> m_aOffset;
  std::int16_t *position = nullptr;
  std::string m_sError;
  const char *errorText = nullptr;
  C3DLutT<short> sigmaL, sigmaGM, sigmaILL;
  const std::int16_t *lookup[3] = {nullptr, nullptr, nullptr};
  std::int16_t *filtered[3] = {nullptr, nullptr, nullptr};
  std::int32_t m_iWidth = 0;
  std::int32_t m_iHeight = 0;
  bool m_bLum = false;
  bool m_bChr = false;
  // Per-position work of a row; kept between rows.
  std::vector<std::int32_t> rowSigma, rowSum, rowCount;
  std::vector<std::int16_t> rowCentre;
  std::vector<std::int32_t> lccSigmas[3];
};
