// The names of the temporary parts that a write of the program (an exported
// picture, the session file) fills before it puts them in place:
// ".<name>.<12 random letters and digits>.korvel-part" beside the file they
// become. Hidden, random and with an ending of our own, such a name is one
// no user is likely to give a file; still, a file is only taken for a
// stopped write's part by the clean-up (stale_parts.h), which asks more of
// it than its name.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// A fresh temporary name for the file `final_name` (a name, not a path). A
// long name is cut short, so that the temporary name stays within the 255
// bytes a file name may have.
std::string part_name(std::string_view final_name);

// True when `name` has the form part_name gives, for any file.
bool is_part_name(std::string_view name);

// True when `name` has the form part_name gives for `final_name`.
bool is_part_of(std::string_view name, std::string_view final_name);

}  // namespace korvel
