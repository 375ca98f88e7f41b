/*
 * Splits text at commas in one pass, keeping order, duplicates and spaces.
 */
#include "comma_list.h"

namespace korvel::synthetic {

std::vector<std::string> comma_list(const std::string &text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) items.push_back(text.substr(start, comma - start));
    // After the last item this passes size(), which ends the loop.
    start = comma + 1;
  }
  return items;
}

}  // namespace korvel::synthetic
