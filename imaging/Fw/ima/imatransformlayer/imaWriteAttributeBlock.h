// The attribute block of a transform in the graph text format: the label
// line, one "\t<name> = <value> ;" line per attribute in declaration order,
// and the closing brace. The line of the attribute named `ownName` (none
// when null) is left to `ownLine`, which may write nothing: the form of a
// value that cannot always be saved (a function address) is its owner's.
#pragma once

#include <functional>
#include <ostream>

class ImaTransform;

void imaWriteAttributeBlock(const ImaTransform &transform, std::ostream &stream, const char *ownName = nullptr,
                            const std::function<void(std::ostream &)> &ownLine = {});
