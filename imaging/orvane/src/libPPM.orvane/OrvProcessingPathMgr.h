// The engine's registry of processing paths by name. It holds the only
// lasting references to the paths: deleting it ends every path that no
// caller still holds.
#pragma once

#include <list>
#include <map>
#include <string>

#include "DroskMutex.h"
#include "OrvObject.h"
#include "OrvProcessingPath.h"

class OrvProcessingPathMgr : public OrvObject {
 public:
  OrvProcessingPathMgr();
  ~OrvProcessingPathMgr() override;

  // The first registration of a name wins; an empty handle is stored too.
  OrvErrorPtr registerPath(const std::string &name, OrvProcessingPathPtr path);
  // The path under `name`, or the empty handle; absence is not an error.
  OrvErrorPtr findPath(const std::string &name, OrvProcessingPathPtr &path);
  // Every registered name in ascending byte order (the list is emptied first).
  OrvErrorPtr getRegisteredPathNames(std::list<std::string> &names);

 private:
  DroskMutex lock;
  std::map<std::string, OrvProcessingPathPtr> paths;
};
