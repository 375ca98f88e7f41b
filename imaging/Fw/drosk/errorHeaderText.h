// The first line that an error of the library builds for itself:
// "<kind> - <component>:<code>, <file> line <line>  <time>", the time as the
// classic 24-character calendar text.
#pragma once

#include <cstdint>
#include <string>

std::string errorHeaderText(const char *kind, const std::string &component, std::int32_t code,
                            const std::string &file, std::int32_t line, std::int64_t time);
