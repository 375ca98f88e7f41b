// The XML library's platform, initialised once per process and kept until
// the process ends. Classes derived from the library's types list this
// first among their bases, since the library allocates through a memory
// manager that exists only after initialisation.
#pragma once

struct PmtXmlPlatform {
  PmtXmlPlatform();
};
