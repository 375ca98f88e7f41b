// A profile name that a graph text gives (an ICC transform's text form, the
// profile attributes of the ICC operations). Such a name opens a file, and
// a graph text is stored data that anyone may have written, so the name
// counts only when it lies inside the engine's install folder
// (`droskResourceFolder`, under the rules of `droskPathWithin`): no "..",
// device, UNC or drive name, no link out. Before an engine has started no
// name counts. Names a caller sets on the attributes are the caller's own
// and are not checked.
#pragma once

#include <string>

bool imaProfileNameFromTextIsInside(const std::u16string &name);

// For an attribute just read from a graph text: an empty name is no name;
// one outside throws what the graph reader throws for an attribute it
// cannot read (ImaError 13, "Exception on reading attribute <name>: ...").
void imaRefuseProfileAttributeOutside(const std::string &attribute, const std::u16string &name);
