// What Asea exports: its three colour tables, the optional flare and
// contrast tables (one shared length) and its settings, for the render
// builder's block-average operation.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "OrvAseaParams.h"
#include "OrvNamedOperand.h"

class ImaTransform;

class OrvAseaOperand : public OrvNamedOperand<OrvAseaOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 936;

  // Copies the record (or takes the defaults) and each table in the order
  // red, green, blue, flare, contrast; the first table refused is the
  // status. Without tables (as a pack being read makes it) the status says
  // so until the tags fill them.
  OrvAseaOperand(std::int32_t size = 0, const std::int16_t *red = nullptr, const std::int16_t *green = nullptr,
                 const std::int16_t *blue = nullptr, const std::int16_t *flare = nullptr,
                 const std::int16_t *contrast = nullptr, const OrvAseaParams *record = nullptr);

  // The render builder's aggregate for the operand (OrvImaAseaAggregate, made
  // by the render builder's module), with the builder's texts: 102 for an
  // operand of another class, 202 when it cannot be made, 1 for anything else
  // thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  OrvErrorPtr dup(OrvOperand *&copy) override;
  // A tag form that reads whole clears the status of the blank operand.
  std::int32_t extractTags(TagPacker &packer) override;

  // A channel table of `size` entries (105 for none or a size below 1);
  // another size becomes the shared one.
  OrvErrorPtr setRedAseaLut(std::int32_t size, const std::int16_t *table);
  OrvErrorPtr setGreenAseaLut(std::int32_t size, const std::int16_t *table);
  OrvErrorPtr setBlueAseaLut(std::int32_t size, const std::int16_t *table);
  // The optional tables: none drops the one held.
  OrvErrorPtr setFlareAseaLut(std::int32_t size, const std::int16_t *table);
  OrvErrorPtr setContrastAseaLut(std::int32_t size, const std::int16_t *table);

  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(3, lutSize);
    visitor.i16Array(4, red);
    visitor.i16Array(5, green);
    visitor.i16Array(6, blue);
    visitor.i16Array(7, flare);
    visitor.i16Array(8, contrast);
    params.fields(visitor);
  }
  // Every channel table, and each optional table present, has the length.
  bool fieldsAgree() const;

  std::int32_t lutSize = 0;
  std::vector<std::int16_t> red;
  std::vector<std::int16_t> green;
  std::vector<std::int16_t> blue;
  std::vector<std::int16_t> flare;
  std::vector<std::int16_t> contrast;
  OrvAseaParams params;

 private:
  OrvErrorPtr setChannel(std::vector<std::int16_t> &channel, std::int32_t size, const std::int16_t *table,
                         const char *function);
  OrvErrorPtr setOptional(std::vector<std::int16_t> &optional, std::int32_t size, const std::int16_t *table,
                          const char *function);
};
