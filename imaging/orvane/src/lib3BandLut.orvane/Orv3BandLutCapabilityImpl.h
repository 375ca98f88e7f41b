// The implementation behind the three-band table facades: a table copied
// out of the cache by key (or the identity when the key is not there),
// applied to a frame's analysis image and exported for rendering. The
// scanner and film table implementations derive from it.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "Orv3BandLutParams.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvCommon3BandLutDPI.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class Orv3BandLutCapabilityImpl : public OrvObject {
 public:
  // No record: the derived implementations make their own.
  Orv3BandLutCapabilityImpl();
  // The identity record, then the table cached under `key`.
  Orv3BandLutCapabilityImpl(OrvScenePtr scene, const std::string &key);
  ~Orv3BandLutCapabilityImpl() override;

  // The file's table, counts and name in place of the record's (an empty
  // name becomes "No_Name"); the result is also the status.
  OrvErrorPtr initLutParams(OrvCommon3BandLutDPI &dpi);
  // The three bands' tables on the image's three planes, in place. Only a
  // table of 3 bands of at least 4096 entries covers every 12-bit sample.
  OrvErrorPtr apply(OrvImageData &image);
  // `export` is a reserved word: a pack named after the table holding it
  // as one look-up-table operand.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  std::ostream &print(std::ostream &stream) const;

  std::unique_ptr<Orv3BandLutParams> m_pLutParams;

 protected:
  // For the implementations that pick a frame's table by its scene context:
  // the identity record (code 202 when it cannot be made) and the context
  // (code 1 "Can't get scene context."), in the name of `function` of
  // `file`.
  OrvErrorPtr startFrameTable(const OrvScenePtr &scene, const char *function, const char *file,
                              OrvSceneContextPtr &context);
};
