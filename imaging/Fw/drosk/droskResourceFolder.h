// The folder of the running engine's installation (its parameter data,
// profiles and tables). Files that stored data names, a graph text above
// all, are read only from inside it (`droskPathWithin`), so a saved graph
// cannot make the library open whatever file it names. Empty before the
// first start: then stored data may name no file at all.
#pragma once

#include <string>

std::string &droskResourceFolder();
