// Whether a window could save a roll's session in its folder: the session
// folder "inversion" of the roll folder, or the roll folder it would be made
// in, asked as the program's user may write it (file_calls.h). Asked of the
// roll a window opens, and of the folder that edits kept elsewhere were made
// in: edits that can never be saved there are a copy's to take.
#pragma once

#include <QString>

namespace korvel {

struct SessionWriteError {
  int error = 0;      // the system's error number; 0 when it can be written
  bool made = false;  // the session folder is there, and was the one asked
};

// Of the open roll folder `roll`. A link in the session folder's place is
// not asked (nothing is written through it, which the open tells): 0.
SessionWriteError sessionWriteError(int roll);
// Of the roll folder at `folder`; ENOENT when it cannot be opened.
SessionWriteError sessionWriteError(const QString &folder);

}  // namespace korvel
