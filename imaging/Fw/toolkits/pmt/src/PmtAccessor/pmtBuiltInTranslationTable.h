// The built-in translation table as constant data: (key, location list)
// pairs ended by a pair without key, each list ended by a record without
// accessor kind. Absent texts are null. Generated from a CSV (tools/pmt).
#pragma once

struct PmtBuiltInLocation {
  const char *kind;
  const char *tag;
  const char *type;
  const char *location;
  const char *translator;
};

struct PmtBuiltInTranslation {
  const char *key;
  const PmtBuiltInLocation *locations;
};

const PmtBuiltInTranslation *pmtBuiltInTranslationTable();
