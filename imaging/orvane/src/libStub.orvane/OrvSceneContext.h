// The named values of one scene: settings that the exported interface puts
// in for a frame, the path's name, and the results that capabilities store
// for later steps. Every context of the process shares one recursive lock,
// so contexts may be used from several threads.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "OrvContextItem.h"
#include "OrvObject.h"

class OrvSceneContext : public OrvObject {
 public:
  OrvSceneContext();
  OrvSceneContext(const OrvSceneContext &source);
  // Deep copies of the source's values; a source whose status is an error
  // is refused and the refusal recorded in this context's status.
  OrvSceneContext &operator=(const OrvSceneContext &source);
  ~OrvSceneContext() override;

  OrvErrorPtr insert(const std::string &name, std::uint32_t size, const void *data, bool replace);
  // *buffer: the caller's buffer of `size` bytes, or null to receive a new
  // array (delete[]) of the stored size. On return it points to the bytes,
  // or is null when the name is absent or the call failed. exactSize asks
  // for a buffer of exactly the stored size, else of at least that size.
  OrvErrorPtr find(const std::string &name, void **buffer, std::uint32_t size, bool exactSize);
  OrvErrorPtr getSize(const std::string &name, std::uint32_t *size);
  OrvErrorPtr remove(const std::string &name);
  std::ostream &dump(std::ostream &stream);

 private:
  std::map<std::string, OrvContextItem> values;
};

using OrvSceneContextPtr = DroskSmartPtr<OrvSceneContext>;
