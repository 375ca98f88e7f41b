// The red-eye parameter sets of operands read back from tag streams, one
// per AREA key, kept for the rest of the process: the red-eye operations
// borrow them without counting. Only files of the installed AREA folder
// that make no templates are read, and the number of keys is bounded, so
// that no stream can make the process write files or grow without end.
#pragma once

#include <cstdint>
#include <string>

#include "OrvObject.h"
#include "RE_Parameters.h"

class OrvAreaOperandEntry : public OrvObject {
 public:
  // Distinct keys the cache takes before it refuses new ones.
  static constexpr std::size_t kMaxEntries = 32;

  OrvAreaOperandEntry() = default;
  ~OrvAreaOperandEntry() override;

  // The set of `key`, made from `parameterFilePath` on first use (the first
  // entry fully, later ones sharing the templates of the entry with the
  // smallest key): 0 with `set`, or -1 for a path outside the installed
  // AREA folder, a file that makes templates, a full cache or a failed
  // initialisation.
  static std::int32_t find(const std::string &key, const std::string &parameterFilePath,
                           const std::string &dpiDirectoryPath, RE_Parameters *&set);
  // Entries made since the process began.
  static std::int32_t createdCount();

  RE_Parameters reParameters;
};
