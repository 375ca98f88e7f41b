// One walk over a tool's command line: each argument in turn, and the value
// that follows an option which takes one, so that every roll tool reads its
// options the same way and says the same when a value is missing.
#pragma once

#include <string>

namespace korvel::synthetic {

class CommandOptions {
 public:
  // `first` is the first argument read as an option (after any the tool
  // takes by position).
  CommandOptions(int argc, char **argv, int first = 1);

  // Moves to the next argument; false once past the last.
  bool next();
  const std::string &argument() const { return argument_; }
  // The argument after the current one, taken as its value; throws
  // std::invalid_argument "<option> needs a value" at the end of the line.
  std::string value();

 private:
  int argc_;
  char **argv_;
  int index_;
  std::string argument_;
};

}  // namespace korvel::synthetic
