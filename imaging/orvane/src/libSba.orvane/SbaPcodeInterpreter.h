// The stack machine that evaluates pcode programs. Its stack is the run's
// own (400 words, at most 398 held); a pop from the empty stack or a push
// onto a full one ends the whole run with its code, carried back as the
// result of every step rather than by a jump, so runs share no state.
#pragma once

#include <cstdint>

#include "SbaPcode.h"

class SbaPcodeInterpreter {
 public:
  static constexpr std::int32_t kStackWords = 400;

  SbaPcodeInterpreter(SbaPcodeProgram &program, std::int32_t *stack) : p_(program), stack_(stack) {}

  // Executes one program up to its word 255; 0 or the code that ended it.
  std::int32_t run(const SbaProgramCode &code);
  std::int32_t depth() const { return depth_; }

 private:
  std::int32_t push(std::int32_t value);
  std::int32_t pop(std::int32_t &value);
  std::int32_t pop2(std::int32_t &a, std::int32_t &b);
  std::int32_t operand(std::int32_t &value);
  std::int32_t skipMarkers(std::int32_t markers);
  std::int32_t load();
  std::int32_t aggregate(std::int32_t opcode);
  std::int32_t choose(std::int32_t opcode);
  std::int32_t histogramQuery(std::int32_t opcode);
  std::int32_t toAxes();
  std::int32_t toChannels();
  std::int32_t network();
  std::int32_t lookup();
  std::int32_t coarseHue();
  std::int32_t execute(std::int32_t opcode);

  SbaPcodeProgram &p_;
  std::int32_t *stack_;
  std::int32_t depth_ = 0;
  const std::int16_t *at_ = nullptr;
  const std::int16_t *end_ = nullptr;
};
