// The items of a comma-separated command-line value ("a,b,c"), empty items
// left out; what the roll tools take their lists of scenes, rolls, roads and
// angles from.
#pragma once

#include <string>
#include <vector>

namespace korvel::synthetic {

std::vector<std::string> comma_list(const std::string &text);

}  // namespace korvel::synthetic
