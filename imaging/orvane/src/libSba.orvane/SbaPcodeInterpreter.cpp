/*
 * Evaluates pcode programs on a stack of 32-bit integers. The loop in run fetches one 16-bit word
 * at a time and hands it to execute, which does the short operations itself and passes the longer
 * ones to a helper. Operands that follow an opcode come from the word stream, the other arguments
 * from the stack with the last one on top. The steps share the position, the stack depth and the
 * program record, through which a stored result reaches later loads. The first code other than
 * kSbaOk travels back through run to its caller.
 */
#include "SbaPcodeInterpreter.h"

#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaHistogramQuery.h"
#include "SbaMath.h"
#include "SbaRunNetwork.h"

namespace sba_pcode_interpreter {

constexpr std::int32_t kMarker = 254;
constexpr std::int32_t kSkipMarker = 9191;
constexpr std::int32_t kStopMarker = 9292;
// Bounds the two fixed arrays in network(), so it limits the inputs and the outputs separately.
constexpr std::int32_t kMostNetworkValues = 256;

// 32-bit wrapping arithmetic, as the machine words of the programs behave.
std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// A count of 0 refuses each index, so an empty table is never dereferenced.
bool inside(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

}  // namespace sba_pcode_interpreter

using namespace sba_pcode_interpreter;

// Returns from the enclosing method, not just the block. Nothing is rolled back: values popped
// before the failing step stay popped.
#define SBA_TRY(step)                      \
  do {                                     \
    const std::int32_t code_ = (step);     \
    if (code_ != kSbaOk) return code_;     \
  } while (0)

std::int32_t SbaPcodeInterpreter::push(std::int32_t value) {
  // With 400 words the push that brings the depth to 398 succeeds and the next one is refused.
  if (depth_ >= kStackWords - 2) return kPcodeStackFull;
  stack_[depth_++] = value;
  return kSbaOk;
}

std::int32_t SbaPcodeInterpreter::pop(std::int32_t &value) {
  if (depth_ == 0) return kPcodeStackEmpty;
  value = stack_[--depth_];
  return kSbaOk;
}

std::int32_t SbaPcodeInterpreter::pop2(std::int32_t &a, std::int32_t &b) {
  // The top of the stack is the right-hand operand: after pushing 7 and then 2, a is 7 and b is 2,
  // so opcode 4 gives 5.
  SBA_TRY(pop(b));
  return pop(a);
}

std::int32_t SbaPcodeInterpreter::operand(std::int32_t &value) {
  if (at_ >= end_) return kPcodePastEnd;
  // Words are signed, so an operand of -1 arrives as -1 and not as 65535.
  value = *at_++;
  return kSbaOk;
}

// Moves past `markers` skip markers; a stop marker met first leaves the
// position on its 9292, which then ends the program as an unknown opcode.
std::int32_t SbaPcodeInterpreter::skipMarkers(std::int32_t markers) {
  while (markers > 0) {
    if (end_ - at_ < 3) return kPcodePastEnd;
    // The scan compares raw words without decoding instructions, so operands that happen to spell
    // 254 9191 254 count as a marker too. It only moves forward.
    if (at_[0] == kMarker && at_[2] == kMarker && (at_[1] == kSkipMarker || at_[1] == kStopMarker)) {
      if (at_[1] == kStopMarker) {
        ++at_;
        return kSbaOk;
      }
      at_ += 3;
      --markers;
    } else {
      ++at_;
    }
  }
  return kSbaOk;
}

std::int32_t SbaPcodeInterpreter::load() {
  std::int32_t source = 0, index = 0;
  SBA_TRY(operand(source));
  // Both operands are consumed before the source is checked; source 4 reads a third one.
  SBA_TRY(operand(index));
  switch (source) {
    case 0:
    case 1:
    case 2:
      if (!inside(index, p_.itemCount)) return kPcodeBadIndex;
      return push(p_.items[index].accumulator[source]);
    case 3:
      if (!inside(index, p_.programCount)) return kPcodeBadIndex;
      return push(p_.programs[index].result);
    case 4: {
      std::int32_t low = 0;
      SBA_TRY(operand(low));
      // A 32-bit literal, high word first. The low word must lose its sign or it would overwrite
      // the high half: 1 and -1 give 65536 + 65535 = 131071.
      return push(static_cast<std::int32_t>(static_cast<std::uint32_t>(index) << 16 | static_cast<std::uint16_t>(low)));
    }
    case 5:
      if (!inside(index, p_.zoneCount)) return kPcodeBadIndex;
      return push(p_.zones[index].value);
    case 6:
      if (!inside(index, p_.featureCount) || p_.features == nullptr) return kPcodeBadIndex;
      return push(p_.features[index]);
    default: return kPcodeBadSource;
  }
}

std::int32_t SbaPcodeInterpreter::aggregate(std::int32_t opcode) {
  std::int32_t n = 0, value = 0;
  // The count lies on top of its values. One larger than the stack holds ends in kPcodeStackEmpty,
  // not in a partial result.
  SBA_TRY(pop(n));
  if (n < 1) return kPcodeBadCount;
  std::int64_t sum = 0;
  std::int32_t most = 0, least = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    SBA_TRY(pop(value));
    sum = wrap(sum + value);
    if (i == 0 || value > most) most = value;
    if (i == 0 || value < least) least = value;
  }
  switch (opcode) {
    case 27: return push(wrap(sum));
    // The division truncates toward zero: 3 and 4 average to 3, -3 and -4 to -3.
    case 28: return push(wrap(sum) / n);
    case 29: return push(most);
    default: return push(least);
  }
}

std::int32_t SbaPcodeInterpreter::choose(std::int32_t opcode) {
  std::int32_t a = 0, b = 0, x = 0, y = 0;
  // The stack holds a, b, x, y with y on top. For 5, 3, 10, 20 opcode 31 tests 5 > 3 and leaves
  // 10.
  SBA_TRY(pop2(x, y));
  SBA_TRY(pop2(a, b));
  bool holds = false;
  switch (opcode) {
    case 31: holds = a > b; break;
    case 32: holds = a < b; break;
    case 33: holds = a == b; break;
    case 34: holds = a >= b; break;
    case 35: holds = a <= b; break;
    default: holds = a != b; break;
  }
  return push(holds ? x : y);
}

std::int32_t SbaPcodeInterpreter::histogramQuery(std::int32_t opcode) {
  std::int32_t number = 0, first = 0, second = 0;
  // The histogram number is on top, with the query's own arguments beneath it.
  SBA_TRY(pop(number));
  if (!inside(number, p_.histogramCount) || p_.histograms[number].bins == nullptr) return kPcodeBadIndex;
  const SbaHistogram &h = p_.histograms[number];
  const SbaHistogramQuery query(h);
  switch (opcode) {
    case 37: return push(query.firstNonzero());
    case 38: return push(query.lastNonzero());
    case 39: SBA_TRY(pop(first)); return push(query.percentile(first));
    case 40: SBA_TRY(pop(first)); return push(query.meanOfStrongBins(first));
    case 41:
      SBA_TRY(pop(second));
      SBA_TRY(pop(first));
      return push(query.centroid(first, second));
    // Opcodes 51 and 52 convert between a value and its bin. With first 100 and width 10, value
    // 125 gives bin 2, and bin 2 gives back 120, the bin's start. Neither clamps to the existing
    // bins.
    case 51: SBA_TRY(pop(first)); return push(wrap(static_cast<std::int64_t>(first) - h.first) / h.width);
    case 52: SBA_TRY(pop(first)); return push(wrap(static_cast<std::int64_t>(first) * h.width + h.first));
    case 53: return push(query.mean());
    default: return push(query.mode());
  }
}

std::int32_t SbaPcodeInterpreter::toAxes() {
  std::int32_t r = 0, g = 0, b = 0;
  SBA_TRY(pop(b));
  SBA_TRY(pop2(r, g));
  // Pushed in this order, n ends on top. toChannels expects ill on top, so a program must reorder
  // the three values before converting them back.
  SBA_TRY(push(SbaAxes::ill(r, b)));
  SBA_TRY(push(SbaAxes::gm(r, g, b)));
  return push(SbaAxes::n(r, g, b));
}

std::int32_t SbaPcodeInterpreter::toChannels() {
  std::int32_t n = 0, gm = 0, ill = 0, rgb[3];
  SBA_TRY(pop(ill));
  SBA_TRY(pop2(n, gm));
  SbaAxes::channels(n, gm, ill, rgb);
  SBA_TRY(push(rgb[2]));
  SBA_TRY(push(rgb[1]));
  return push(rgb[0]);
}

std::int32_t SbaPcodeInterpreter::network() {
  std::int32_t number = 0;
  SBA_TRY(pop(number));
  if (!inside(number, p_.networkCount) || p_.networks[number].layers == 0) return kPcodeBadIndex;
  const SbaNetwork &net = p_.networks[number];
  const std::int32_t inputs = net.sizes[0], outputs = net.sizes[net.layers - 1];
  // Checked before anything is popped, because the loops below fill the fixed arrays up to these
  // sizes.
  if (inputs > kMostNetworkValues || outputs > kMostNetworkValues) return kPcodeNetworkMismatch;
  std::int32_t in[kMostNetworkValues], out[kMostNetworkValues];
  // The last input is on top, so filling from the end puts the deepest value in in[0]. The outputs
  // are pushed last first, which leaves out[0] on top.
  for (std::int32_t i = inputs - 1; i >= 0; --i) SBA_TRY(pop(in[i]));
  SBA_TRY(SbaRunNetwork(net, inputs, in, outputs, out));
  for (std::int32_t o = outputs - 1; o >= 0; --o) SBA_TRY(push(out[o]));
  return kSbaOk;
}

std::int32_t SbaPcodeInterpreter::lookup() {
  std::int32_t table = 0, value = 0;
  SBA_TRY(pop(table));
  SBA_TRY(pop(value));
  if (!inside(table, p_.lookupTableCount) || p_.lookupTables[table].length == 0) return kPcodeBadIndex;
  const SbaLookupTable &t = p_.lookupTables[table];
  // The entries come from the run's external tables, which the pcode
  // names by number; a run without them has nothing to look up.
  if (p_.externalTables == nullptr || t.external < 0 || p_.externalTables[t.external] == nullptr)
    return kPcodeBadIndex;
  std::int32_t k = wrap(static_cast<std::int64_t>(value) - t.offset) / t.divisor;
  // Values outside the table take its nearest end. With offset 100, divisor 10 and length 5, value
  // 175 gives 7 and reads entry 4; value 50 gives -5 and reads entry 0.
  k = k < 0 ? 0 : k >= t.length ? t.length - 1 : k;
  return push(p_.externalTables[t.external][k]);
}

std::int32_t SbaPcodeInterpreter::coarseHue() {
  std::int32_t r = 0, g = 0, b = 0, base = 0, q = 0;
  SBA_TRY(pop(b));
  SBA_TRY(pop2(r, g));
  // Greys must leave here: with three equal channels the first branch below would divide by zero.
  if (r == g && g == b) return push(1);
  if (r >= g && g >= b) {
    // Integer division makes q 0 unless the two lower channels are equal, when it is 1. So 10, 5,
    // 4 gives 5 / 6 = 0 and hue 1, while 10, 4, 4 gives 6 / 6 = 1 and hue 21.
    base = 1, q = (r - g) / (r - b);
  } else if (r > b && b > g) {
    base = 21, q = (b - g) / (r - g);
  } else if (b >= r && r >= g) {
    base = 41, q = (b - r) / (b - g);
  } else if (b > g && g > r) {
    base = 61, q = (g - r) / (b - r);
  } else if (g >= b && b >= r) {
    base = 81, q = (g - b) / (g - r);
  } else {
    base = 101, q = (r - b) / (g - b);
  }
  const std::int32_t hue = base + 20 * q;
  return push(hue >= 121 ? 1 : hue);
}

std::int32_t SbaPcodeInterpreter::execute(std::int32_t opcode) {
  std::int32_t a = 0, b = 0, index = 0;
  switch (opcode) {
    case 1: return load();
    case 2:
      SBA_TRY(operand(index));
      if (!inside(index, p_.programCount)) return kPcodeBadIndex;
      // Pops straight into the record, where load source 3 finds it. If the stack is empty the old
      // result stays.
      return pop(p_.programs[index].result);
    case 3: SBA_TRY(pop2(a, b)); return push(wrap(static_cast<std::int64_t>(a) + b));
    case 4: SBA_TRY(pop2(a, b)); return push(wrap(static_cast<std::int64_t>(a) - b));
    case 5: SBA_TRY(pop2(a, b)); return push(wrap(static_cast<std::int64_t>(a) * b));
    case 6:
      SBA_TRY(pop2(a, b));
      if (b == 0) return kPcodeDivideByZero;
      // Dividing the lowest 32-bit value by -1 overflows, so that divisor is handled as a wrapping
      // negation.
      return push(b == -1 ? wrap(-static_cast<std::int64_t>(a)) : a / b);
    case 7: SBA_TRY(pop(a)); return push(wrap(-static_cast<std::int64_t>(a)));
    case 16: {
      SBA_TRY(pop(a));
      // Fixed point in thousandths: 1000 stands for 1.0 and gives tanh(1) * 1000, about 761.6
      // before conversion to an integer.
      const float scaled = static_cast<float>(a) * 0.001f;
      return push(SbaAxes::truncated(SbaMath::tanh(static_cast<double>(scaled)) * 1000.0));
    }
    case 27:
    case 28:
    case 29:
    case 30: return aggregate(opcode);
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36: return choose(opcode);
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 51:
    case 52:
    case 53:
    case 67: return histogramQuery(opcode);
    case 42: return toAxes();
    case 43: return toChannels();
    case 44: return network();
    case 45: return lookup();
    case 46: return coarseHue();
    case 47: {
      SBA_TRY(pop2(a, b));
      // Length of the vector (a, b): 3 and 4 give 25 and then 5. The sum is cut to 32 bits before
      // the root.
      const std::int32_t sum = wrap(static_cast<std::int64_t>(a) * a + static_cast<std::int64_t>(b) * b);
      return push(SbaAxes::truncated(SbaMath::sqrt(static_cast<double>(sum))));
    }
    // Minus the absolute value: 5 and -5 both give -5. Only positive values are negated, so this
    // cannot overflow.
    case 48: SBA_TRY(pop(a)); return push(a > 0 ? -a : a);
    case 49:
      SBA_TRY(pop(a));
      SBA_TRY(push(a));
      return push(a);
    case 50:
      SBA_TRY(pop2(a, b));
      SBA_TRY(push(b));
      return push(a);
    case 54:
      SBA_TRY(pop(a));
      // A computed forward jump: 0 resumes after the next marker, 2 after the third, and a
      // negative value carries on with the next word.
      return a >= 0 ? skipMarkers(a + 1) : kSbaOk;
    // A two-way branch: nonzero resumes after the first marker, zero after the second. The first
    // part has to jump away before it reaches the second marker, whose 9191 is no opcode.
    case 55: SBA_TRY(pop(a)); return skipMarkers(a != 0 ? 1 : 2);
    case 56: SBA_TRY(pop2(a, b)); return push(a > b);
    case 57: SBA_TRY(pop2(a, b)); return push(a < b);
    case 58: SBA_TRY(pop2(a, b)); return push(a == b);
    case 59: SBA_TRY(pop2(a, b)); return push(a >= b);
    case 60: SBA_TRY(pop2(a, b)); return push(a <= b);
    case 61: SBA_TRY(pop2(a, b)); return push(a != b);
    // Both operands are already popped, so there is no short circuit.
    case 62: SBA_TRY(pop2(a, b)); return push(a != 0 && b != 0);
    case 63: SBA_TRY(pop2(a, b)); return push(a != 0 || b != 0);
    case 64: SBA_TRY(pop(a)); return push(a == 0);
    case 68: SBA_TRY(pop2(a, b)); return push(a & b);
    case 69: SBA_TRY(pop2(a, b)); return push(a | b);
    case 253:
    case 254: return kSbaOk;
    default: return kPcodeBadOpcode;
  }
}

std::int32_t SbaPcodeInterpreter::run(const SbaProgramCode &code) {
  // Only the position is reset. The depth carries over, so values one program leaves are on the
  // stack for the next run of the same interpreter.
  at_ = code.words;
  end_ = code.words + code.length;
  for (;;) {
    std::int32_t opcode = 0;
    if (operand(opcode) != kSbaOk) return kPcodePastEnd;
    if (opcode == 255) return kSbaOk;
    SBA_TRY(execute(opcode));
  }
}
