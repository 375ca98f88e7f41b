// The red-eye utility library's version record: its name, version and
// authors, one per process.
#pragma once

struct RE_Version {
  const char *library = "RavaRuduv";
  const char *version = "1.3";
  const char *authors = "Korvel Invert imaging team";

  // Made on first use rather than by a static constructor: the library's
  // emulated copy runs no start-up code.
  static const RE_Version &get();
};
