// Installs scene balance's parameter files from its folder
// (<install>\dataPathItems\sba\, with the trailing separator): the sector
// tables of Sfs (names beginning "sfsTable"), the pcodes of Pcode (names
// beginning "pcode", each decoded once to prove it) under their file
// names, then the parameter files and mapping file of SbaDPI through the
// mapping installation, whose rules go to the scene-balance key selector.
// Last, every parameter file the rules name must find its pcode and its
// sector table in the cache. The first failure stops the installation;
// what was put in before it stays.
#pragma once

#include <string>

#include "OrvError.h"

OrvErrorPtr orvInstallSbaFiles(const std::string &folder);
