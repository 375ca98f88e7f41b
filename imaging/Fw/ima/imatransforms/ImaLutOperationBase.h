// What the look-up-table operations ("LUT", "LUTByte") share: the "lut"
// and "colorSpace" attributes, the "lut" value input, the band checks of
// the set-up and the table prepared for the output's element type.
//
// One table for every band, one per band, or one per output band from a
// one-band input (a grey image made several-band). A table from the "lut"
// input is fetched at render time and never prepared; without any table
// the image passes through.
#pragma once

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleValueOp.h"
#include "Tsc1DLut.h"

class ImaLutOperationBase : public ImaPointOperation {
 public:
  using LutPointer = ConstDroskSmartPtr<Tsc1DLut>;

  ~ImaLutOperationBase() override;

  void setupTransform() override;

  void setLut(const LutPointer &table) { lutAttribute->setValue(table); }
  LutPointer getLut() const { return lutAttribute->getValue(); }
  // The table the last set-up prepared (empty with none, or from the input).
  LutPointer getPreparedLut() const { return preparedLut; }
  bool isLutFromInput() const { return lutFromInput; }

 protected:
  ImaLutOperationBase(const DroskSmartPtr<ImaTransform> &input, const LutPointer &table);
  ImaLutOperationBase(const ImaLutOperationBase &other);

  // preparedLut := the attribute's table converted to the output's
  // element type; status 600 when that type has no table type.
  void convertLut();
  // The kernel's table source for a render: the input's value op, the
  // prepared table, or null for a pass-through.
  DroskSmartPtr<ImaValueOp<LutPointer>> valueOp();

  ImaSimpleAttribute<LutPointer> *lutAttribute = nullptr;
  ImaSimpleInputCP<LutPointer> *lutInput = nullptr;
  bool lutFromInput = false;
  LutPointer preparedLut;
  // Kernels of one operation rendering on several threads fetch the
  // input's table one at a time.
  DroskMutex lutFetchLock;
};
