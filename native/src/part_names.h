// The names of the files an export writes before they are put in place:
// ".<name>.<12 random letters and digits>.korvel-part" beside the file they
// become. Hidden, random and with an ending of our own, such a name is one
// no user gives a file, so the next export may take any file named so in its
// folder for the remains of an export that was stopped.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// A fresh temporary name for the file `final_name` (a name, not a path). A
// long name is cut short, so that the temporary name stays within the 255
// bytes a file name may have.
std::string part_name(std::string_view final_name);

// True when `name` has the form part_name gives.
bool is_part_name(std::string_view name);

}  // namespace korvel
