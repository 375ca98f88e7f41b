/*
 * Holds the key and flag that parameter-file objects share, with their copying and access.
 */
#include "OrvDPI.h"

OrvDPI::OrvDPI() = default;

OrvDPI::OrvDPI(const OrvDPI &other) : OrvObject(other), key(other.key), flag(other.flag) {}

// Only key and flag are taken over; the OrvObject part is not assigned.
OrvDPI &OrvDPI::operator=(const OrvDPI &other) {
  if (this != &other) {
    key = other.key;
    flag = other.flag;
  }
  return *this;
}

OrvDPI::~OrvDPI() = default;

void OrvDPI::setKey(const std::string &value) { key = value; }
const std::string &OrvDPI::getKey() { return key; }
bool OrvDPI::getFlag() { return flag; }
void OrvDPI::setFlag(bool value) { flag = value; }
