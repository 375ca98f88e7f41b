// The parts that a stopped write left (new_part.h), removed by the next write
// of the same files. Only what the write can know for its own goes: a file
// whose name is a part name of one of the files this write is about to put
// in the folder, a regular file reached without following a link, owned by
// the running user, and held by no running write (a writer holds its
// part's lock until the part is in place). Anything else stays: a part of
// another file, which another write may still finish, and a user's file or
// another user's, whatever its name.
//
// A part that is the very file under its final name, a second name of it,
// goes too, held or not and on a file system without locks as well: a
// write that put its part in place by a hard link (the fallback of a
// rename that must not replace) stopped before it let the part's name go;
// the name alone goes, and the file keeps its own.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// Removes from the open folder `folder` the stale parts of the files named
// `final_names` (names, not paths). Nothing fails: what cannot be looked at
// stays.
void remove_stale_parts(int folder, const std::vector<std::string> &final_names);

// The same for the parts of every file that a write which stopped before
// its end left: the stale parts of any name in `folder`, which must be a
// folder only writes of the program put parts in (an export's TIFF or JPEG
// folder whose export is known to have stopped).
void remove_stopped_parts(int folder);

}  // namespace korvel
