/*
 * Walks argv with one shared index, so value() consumes what next() would otherwise return.
 */
#include "command_options.h"

#include <stdexcept>

namespace korvel::synthetic {

// Starts one before `first` because next() increments before it reads.
CommandOptions::CommandOptions(int argc, char **argv, int first) : argc_(argc), argv_(argv), index_(first - 1) {}

bool CommandOptions::next() {
  if (index_ + 1 >= argc_) return false;
  argument_ = argv_[++index_];
  return true;
}

std::string CommandOptions::value() {
  if (index_ + 1 >= argc_) throw std::invalid_argument(argument_ + " needs a value");
  return argv_[++index_];
}

}  // namespace korvel::synthetic
