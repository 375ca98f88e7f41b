// The text of the shipped red-eye parameter file: every key the engine
// reads, in the groups of its printout, names relative to the AREA folder.
#pragma once

#include <string>

std::string redeyeParameterText();
