// What the flare estimation finds: the flare as a (negative) percentage of
// nominal white, the darkest and mean levels it was measured from, and the
// table that removes it (one whole output code value a code value, held as
// floats). Copies share the table's body.
#pragma once

#include <cstdint>

#include "IemLUT.h"
#include "IemTLUTData.h"

struct FlareResults {
  double m_flarePercent = 0.0;
  std::int32_t m_minCodeValue = 0;
  double m_flareExposureValue = 0.0;
  double m_meanExposureValue = 0.0;
  std::int32_t m_meanCodeValue = 0;
  IemLUT m_flareLut;

  // The address of the table's entry for a code value; null while the
  // table is empty or for a code value outside it.
  float *lutEntry(std::int32_t codeValue) const {
    if (!m_flareLut.isValid()) return nullptr;
    IemTLUTData<float> *table = m_flareLut.getTable();
    const std::int32_t index = codeValue - table->getOffset();
    if (index < 0 || index >= table->getSize()) return nullptr;
    return &table->at(codeValue);
  }
};
