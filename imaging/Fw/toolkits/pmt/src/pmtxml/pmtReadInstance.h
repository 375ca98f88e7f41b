// Reads one instance document from the stream. A null tree receives the
// tree read; a given root tree is replaced by it; a given sub-tree takes
// the values read at its paths. A document without a "PmtRootElement"
// read into a tree fails: the tree stays as it was and the stream's fail
// flag is set (after a successful read it is clear). A document that is not well-formed raises PmtError, the
// tree unchanged.
#pragma once

#include <istream>

#include "PmtMetadata.h"

std::istream &pmtReadInstance(std::istream &input, ZnSmartPtr<PmtMetadata> &tree);
