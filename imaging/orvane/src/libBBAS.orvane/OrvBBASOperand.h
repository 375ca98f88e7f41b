// Everything the belief-map sharpening operation needs, carried through a
// parameter pack: the filter's tuning, a noise table of knots (code values
// and the three bands' sigmas, four columns), the belief maps with their
// gains and the debug settings. No capability makes one from a scene: it
// arrives inside a pack and the render builder turns it into the operation.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "BBASParameters.h"
#include "BBASSharpenBelief.h"
#include "DroskSmartPtr.h"
#include "OrvNoiseTable.h"
#include "OrvOperand.h"

class ImaTransform;

class OrvBBASOperand : public OrvOperand {
 public:
  static constexpr std::int32_t kGroupCode = 947;

  // Null parameters take the record's defaults, null texts stay empty; the
  // noise table is shared, the belief records copied (their planes shared).
  OrvBBASOperand(const BBASParameters *parameters = nullptr, const OrvNoiseTablePtr &noiseTable = OrvNoiseTablePtr(),
                 const std::vector<BBASSharpenBelief> &beliefs = {}, const char *debugDir = nullptr,
                 const char *debugName = nullptr, std::int32_t debugLevel = 0);
  // Copies every field and the status; the noise table stays shared.
  OrvBBASOperand(const OrvBBASOperand &other);
  OrvBBASOperand &operator=(const OrvBBASOperand &other);
  ~OrvBBASOperand() override;

  OrvErrorPtr dup(OrvOperand *&copy) override;
  // The render builder's aggregate for the operand (OrvImaBBASAggregate, made
  // by the render builder's module), with the builder's texts: 102 for an
  // operand of another class, 202 when it cannot be made, 1 for anything else
  // thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  std::int32_t getType() const override { return type; }
  void setType(std::int32_t value) override { type = value; }
  std::string getName() const override { return name; }
  void setName(std::string value) override { name = std::move(value); }
  // The tuning, the noise table, "noise table = NULL" without one; the
  // beliefs and debug settings are not printed.
  std::ostream &print(std::ostream &stream) override;
  virtual std::string getDebugDir() const { return debugDir; }
  virtual void setDebugDir(const std::string &value) { debugDir = value; }
  virtual std::string getDebugName() const { return debugName; }
  virtual void setDebugName(const std::string &value) { debugName = value; }
  virtual std::int32_t getDebugLevel() const { return debugLevel; }
  virtual void setDebugLevel(std::int32_t value) { debugLevel = value; }

  // Without a noise table the group carries no noise tags and reads back
  // without one.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override;
  // 0 when as many beliefs came back as the group announced.
  std::int32_t extractTags(TagPacker &packer) override;

  std::string name = "BBAS";
  std::int32_t type = 822;
  BBASParameters parameters;
  OrvNoiseTablePtr noiseTable;
  std::string debugDir;
  std::string debugName;
  std::int32_t debugLevel = 0;
  std::vector<BBASSharpenBelief> beliefs;
};
