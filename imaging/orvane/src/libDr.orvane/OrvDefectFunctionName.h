// "<class>::<method>" for the errors of the defect classes, made without
// allocating so that an error can still be named when memory has run out.
#pragma once

#include <cstddef>

class OrvDefectFunctionName {
 public:
  OrvDefectFunctionName(const char *className, const char *method, const char *more = "") {
    std::size_t at = 0;
    for (const char *part : {className, method, more})
      for (const char *p = part; *p != '\0' && at + 1 < sizeof text; ++p) text[at++] = *p;
    text[at] = '\0';
  }
  const char *c_str() const { return text; }

 private:
  char text[96];
};
