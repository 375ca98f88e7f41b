// The built-in metadata definition (root "PmtRootElement") as the table the
// loader reads: composites, their sequence groups, leaves, and end records
// (code -1) closing each group and composite. The table is generated from
// a CSV (tools/pmt) and never changes.
#pragma once

#include <cstddef>
#include <cstdint>

struct PmtBuiltInRecord {
  const char *name;  // element name, or "xsd:sequence" / "xsd:choice"
  const char *type;  // none in group and end records
  std::int32_t code;  // 1 composite or group start, -1 end, else a leaf's type code
  const char *brief;
  const char *detail;
};

const PmtBuiltInRecord *pmtBuiltInDefinition();
std::size_t pmtBuiltInDefinitionSize();
