/*
 * Keeps the name and specified flag that the typed values share; their parse methods call the one
 * here first to set the flag, then read their own value.
 */
#include "OrvKSValue.h"

#include <iomanip>

OrvKSValue::~OrvKSValue() = default;

const std::string &OrvKSValue::getName() const { return name; }
void OrvKSValue::setName(const std::string &value) { name = value; }
bool OrvKSValue::isSpecified() const { return specified; }
void OrvKSValue::setSpecified(bool value) { specified = value; }
void OrvKSValue::clear() { specified = false; }

bool OrvKSValue::isAny(const std::string &token) {
  // Exact length keeps the loop within the token and makes "anything" an ordinary value.
  if (token.size() != 3) return false;
  const char *any = "any";
  for (std::size_t i = 0; i < 3; ++i)
    if ((token[i] | 0x20) != any[i]) return false;
  return true;
}

void OrvKSValue::parse(const std::string &token) { specified = !isAny(token); }

// Unspecified only: the typed values print their own.
void OrvKSValue::print(std::ostream &stream, int width) const { stream << std::setw(fieldWidth(width)) << "any"; }
