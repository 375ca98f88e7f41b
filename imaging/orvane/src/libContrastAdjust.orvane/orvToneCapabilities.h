// What the ten tone capabilities' facades share and where they differ: one
// row each, read by the facade template (OrvToneCapability) for the class
// names, the version and the print block's wording, and by the static
// installers for the data folder and the mapping file.
#pragma once

#include <cstdint>
#include <string>

#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"

struct OrvToneCapabilityRow {
  const char *facade;
  const char *implementation;
  const char *parameterFile;
  // The word of the folder under "dataPathItems" and the key prefix.
  const char *folder;
  // The mapping file, or null for a capability that installs its own way.
  const char *mapping;
  const char *version;
  // The print block's first line, with "<facade>" and "<version>" where the
  // names go (one capability glues "Version" to its class name).
  const char *beginLine;
  // The lines that end the block when a record cannot be read.
  const char *paramsErrorLine;
  const char *resultsErrorLine;
  // The class's constant flag (true for lens falloff alone).
  bool classFlag;
  // How the constructor catches exceptions while it makes the
  // implementation (Dei knows only a catch-all).
  OrvFacadeCatch construction;
  // The code of an allocation failure thrown while the facade makes its
  // implementation.
  std::uint32_t badAllocCode = 202;
};

// The row of a facade class, by name; null when there is none.
const OrvToneCapabilityRow *orvToneCapability(const std::string &facade);

// How the facade's acquire answers a thrown allocation failure: code
// `badAllocCode` naming the facade (Dei has a form of its own).
OrvAcquireForm orvToneAcquireForm(const char *facade);

// The print block's first line of a row.
std::string orvToneBeginLine(const OrvToneCapabilityRow &row);
