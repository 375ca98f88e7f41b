// The red-eye parameter set as the advanced red-eye operations keep it in
// their "parameters" attribute: written as the two names it was loaded
// from, read back by loading a new set from them, and copied for a copy of
// an operation the same way.
//
// Trust: the names are paths read from the graph's text, and loading opens
// them and the data files they name. Graph texts are taken from the
// resource folder only.
#pragma once

#include <istream>
#include <ostream>

class RE_Parameters;

// "\"<parameter file>\" \"<root folder>\"", "null" for a name the set does
// not have (both for no set).
void writeAttributeValue(std::ostream &stream, RE_Parameters *const &value);
// A new set, which the caller then owns: loaded from the file (and root
// folder) when a file is named, else with the engine's defaults. A load
// that fails throws ImaError 0 "Error: ImaRedEyeParameters object failed to
// initialize from file <file>\nerror is <error>\n"; the value is the new
// set all the same.
void readAttributeValue(std::istream &stream, RE_Parameters *&value);

// A new set loaded from the source's names (errors ignored), or with the
// defaults when the source names no file; null for no source.
RE_Parameters *imaCopyRedEyeParameters(const RE_Parameters *source);
