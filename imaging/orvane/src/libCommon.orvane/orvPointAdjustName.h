// Texts of the point-adjustment classes: "Orv" + word + rest
// ("OrvBlackPrintingDPI::readAscii"), and the source module a class's
// errors name ("src\libBlackPrinting.orvane\OrvBlackPrintingDPI").
#pragma once

#include <string>

template <class Member>
std::string orvPointAdjustName(const char *rest) {
  return std::string("Orv") + Member::word + rest;
}

template <class Member>
std::string orvPointAdjustSource(const char *rest) {
  return std::string("src\\lib") + Member::word + ".orvane\\Orv" + Member::word + rest;
}
