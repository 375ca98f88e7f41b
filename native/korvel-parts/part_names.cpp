/*
 * Builds temporary names and recognizes them by the same lengths and ending, so a change to the
 * form must reach all three functions.
 */
#include "part_names.h"

#include "random_letters.h"

namespace korvel {
namespace {

constexpr std::string_view kEnding = ".korvel-part";
constexpr std::size_t kRandomLength = 12;
// 255 bytes less the dots, the random part and the ending.
constexpr std::size_t kLongestKeptName = 200;

}  // namespace

std::string part_name(std::string_view final_name) {
  std::string name = ".";
  name += final_name.substr(0, kLongestKeptName);
  name += '.';
  name += random_letters(kRandomLength);
  name += kEnding;
  return name;
}

bool is_part_name(std::string_view name) {
  // At least 27 bytes: two dots, one byte of the name, 12 random characters and the ending's 12.
  // This also keeps the offsets below in range.
  if (name.size() < 1 + 1 + 1 + kRandomLength + kEnding.size() || name.front() != '.' || !name.ends_with(kEnding))
    return false;
  const std::string_view rest = name.substr(0, name.size() - kEnding.size());
  return are_random_letters(rest.substr(rest.size() - kRandomLength)) && rest[rest.size() - kRandomLength - 1] == '.';
}

bool is_part_of(std::string_view name, std::string_view final_name) {
  const std::string_view kept = final_name.substr(0, kLongestKeptName);
  // For "a.tif" the size must be 1 + 5 + 1 + 12 + 12 = 31.
  return is_part_name(name) && name.size() == 1 + kept.size() + 1 + kRandomLength + kEnding.size() &&
         name.substr(1, kept.size()) == kept;
}

}  // namespace korvel
