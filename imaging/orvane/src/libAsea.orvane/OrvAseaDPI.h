// Asea's parameter file as the cache keeps it: one `OrvAseaParams`, whose
// 120 bytes are the byte image. It has no text form.
#pragma once

#include <cstdint>
#include <ostream>

#include "OrvAseaParams.h"
#include "OrvDPI.h"

class OrvAseaDPI : public OrvDPI {
 public:
  OrvAseaDPI();
  // The record and the other's status.
  OrvAseaDPI(const OrvAseaDPI &other);
  ~OrvAseaDPI() override;

  // "OrvAseaDPI " and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  // The record's fields at their offsets, the gaps as zeros.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override { return OrvAseaParams::kByteSize; }

  OrvAseaParams params;
};
