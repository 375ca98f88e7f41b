// One entry of the path configuration: a path to initialise at start-up and
// the capabilities it leaves out.
#pragma once

#include <list>
#include <string>

struct OrvPathConfigEntry {
  std::string pathName;
  std::list<std::string> excludedNames;
};
