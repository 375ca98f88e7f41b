// Two of the facades' dumps. The implementation dump: "#Begin <Class>
// Version = <version>", an empty line, the implementation's dump and a line
// end, "#End <Class>". The status dump: the "#Begin" line, then the
// facade's error ("Error in <Word> Capability: '<message>'"), or "<Word>
// Capability implementation is NULL", or the implementation's dump, then
// "#End <Class>". Dumps go to the caller's stream only: no file is written.
#pragma once

#include <ostream>

#include "OrvCapability.h"
#include "orvNoError.h"

struct OrvFacadeDumpSite {
  const char *className;
  const char *version;
};

// `dump` (stream) writes the implementation's dump.
template <class Dump>
std::ostream &orvPrintImplementationDump(std::ostream &stream, const OrvFacadeDumpSite &site, Dump &&dump) {
  stream << "#Begin " << site.className << " Version = " << site.version << "\n\n";
  dump(stream);
  return stream << "\n#End " << site.className << "\n";
}

template <class Dump>
std::ostream &orvPrintStatusDump(std::ostream &stream, const OrvFacadeDumpSite &site, const char *word,
                                 const OrvCapability &facade, Dump &&dump) {
  stream << "#Begin " << site.className << " Version = " << site.version << "\n";
  if (const OrvErrorPtr status = facade.getError(); status != orvNoError)
    stream << "Error in " << word << " Capability: '" << status->getMessage() << "'\n";
  else if (facade.impl == nullptr)
    stream << word << " Capability implementation is NULL\n";
  else
    dump(stream);
  return stream << "#End " << site.className << "\n";
}
