// A new temporary part in the folder of the file it is to become, made so
// that no clean-up (stale_parts.h) can take it while its writer lives.
//
// It is made without a name (O_TMPFILE), locked, and only then linked under
// a fresh part name, so that its name never exists without the lock that
// tells a clean-up that a write is under way. A file system or kernel
// without unnamed files gets a part made under its name exclusively and then
// locked; a clean-up that took it in between can only have removed it, which
// the writer sees (the name no longer leads to its file, or the lock is
// another's), and it makes another. A file system without locks has none to
// give, and no clean-up there removes anything, since it cannot lock a part
// either; a lock call that fails for another reason fails the making.
#pragma once

#include <string>
#include <string_view>

#include "descriptor.h"
#include "part_calls.h"

namespace korvel {

struct NewPart {
  int fd = -1;       // open for writing; the writer closes it
  std::string name;  // its temporary name in the folder
  // The part's lock, held by a descriptor of its own: it stays held after
  // the writer's descriptor is closed (whose failure the writer must hear),
  // until the part is renamed into place or removed.
  Descriptor lock;
};

// Makes the part of the file `final_name` in the open folder `folder`.
// Returns 0, or the system's error number (the part untouched).
int make_part(int folder, std::string_view final_name, const PartCalls &calls, NewPart &part);

}  // namespace korvel
