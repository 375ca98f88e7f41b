// Texts of the de-render and re-render classes: "Orv" + word + rest
// ("OrvDeRenderDpi::readAscii"), and the source module a class's errors
// name.
#pragma once

#include <string>

template <class Names>
std::string orvRenderName(const char *rest) {
  return std::string("Orv") + Names::word + rest;
}

template <class Names>
std::string orvRenderSource(const char *rest) {
  return std::string(Names::sourceFolder) + "Orv" + Names::word + rest;
}
