/*
 * Carries the tuning, noise table, belief maps and debug settings of the sharpening operation into
 * and out of a tagged group. writeTags lays the fields down in a set order and counts their bytes;
 * extractTags takes entries one at a time and rebuilds the same state. Both pass the tuning
 * through one shared field list, so its tags are stated once. Sizes and gains must come before the
 * arrays they describe, since the reader remembers them until the array arrives. Copies made
 * through dup share the noise table and belief planes with their source.
 */
#include "OrvBBASOperand.h"

#include <cstring>
#include <new>

#include "OrvNamedOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_bbas_operand {

// Named as the source in the errors raised here; the tests compare this text exactly.
const char *const kOrvBBASOperandFile = "src\\libBBAS.orvane\\OrvBBASOperand";
// Noise floats and belief samples both travel under this kind, so the length given with either is
// a count of bytes.
constexpr std::int32_t kBytesKind = 11;

// The tuning's tags, in the order the group carries them.
void parameterFields(BBASParameters &p, OrvFieldVisitor &visitor) {
  // One list serves both directions: writeTags runs it with a writer, extractTags with a reader. A
  // tag added here must not reuse a number that the switch in extractTags handles itself, such as
  // 130 or 301, because that case would take the entry before this list saw it.
  visitor.text(98, p.key);
  visitor.text(99, p.version);
  visitor.f32(101, p.backGroundGain);
  visitor.f32(102, p.noisyGain);
  visitor.boolean(103, p.bBetterSNR);
  visitor.f32(104, p.gaussianFilterSize);
  visitor.boolean(105, p.bSharpenMaxBelief);
  visitor.i16(106, p.minEdgeValue);
  visitor.f32(107, p.core);
  visitor.boolean(108, p.bApplySqrt);
  visitor.boolean(109, p.bAmosOnly);
  visitor.boolean(110, p.bNoAmos);
  visitor.i16(111, p.amosWindowSize);
  visitor.f32(112, p.amosSlope);
  visitor.f32(113, p.noisySNRHigh);
  visitor.f32(114, p.noisySNRLow);
  visitor.boolean(115, p.bBetterEdge);
  visitor.i16(116, p.hpAttenuate);
  visitor.i16(117, p.noiseAverageDown);
  visitor.i16(118, p.noiseBlur);
  visitor.f32(119, p.noiseAverageDownScale);
  visitor.f32(120, p.minNoiseTableValue);
}

// The state of a read in progress: sizes and gains remembered from tags
// that come before the arrays they describe.
struct Reading {
  // Minus one means that no size has been read yet, which the noise array's case refuses.
  std::int16_t noiseRows = -1;
  std::int16_t noiseColumns = -1;
  // Zero lets a group without tag 140 and without beliefs pass the final count check.
  std::int32_t expectedBeliefs = 0;
  float gain = 0.0f;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
};

}  // namespace orv_bbas_operand

using orv_bbas_operand::kOrvBBASOperandFile;

// The name and type are not set here and keep the header's initial values, BBAS and 822. A
// std::string must not be built from a null pointer, hence the tests on both texts.
OrvBBASOperand::OrvBBASOperand(const BBASParameters *given, const OrvNoiseTablePtr &table,
                               const std::vector<BBASSharpenBelief> &beliefList, const char *dir, const char *prefix,
                               std::int32_t level)
    : parameters(given != nullptr ? *given : BBASParameters()),
      noiseTable(table),
      debugDir(dir != nullptr ? dir : ""),
      debugName(prefix != nullptr ? prefix : ""),
      debugLevel(level),
      beliefs(beliefList) {}

// The members are listed by hand, so a field added to the class must also be added here and in
// operator=, or dup would hand out copies without it.
OrvBBASOperand::OrvBBASOperand(const OrvBBASOperand &other)
    : OrvOperand(other),
      name(other.name),
      type(other.type),
      parameters(other.parameters),
      noiseTable(other.noiseTable),
      debugDir(other.debugDir),
      debugName(other.debugName),
      debugLevel(other.debugLevel),
      beliefs(other.beliefs) {
  setStatus(other.getError());
}

OrvBBASOperand &OrvBBASOperand::operator=(const OrvBBASOperand &other) {
  if (&other == this) return *this;
  name = other.name;
  type = other.type;
  parameters = other.parameters;
  noiseTable = other.noiseTable;
  debugDir = other.debugDir;
  debugName = other.debugName;
  debugLevel = other.debugLevel;
  beliefs = other.beliefs;
  setStatus(other.getError());
  return *this;
}

OrvBBASOperand::~OrvBBASOperand() = default;

OrvErrorPtr OrvBBASOperand::dup(OrvOperand *&copy) {
  return orvGuard({"OrvBBASOperand::dup", kOrvBBASOperandFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The nothrow form covers just the operand's own storage. Copying its strings and belief list
    // can still throw, which is why the work runs inside orvGuard.
    OrvBBASOperand *made = new (std::nothrow) OrvBBASOperand(*this);
    if (made == nullptr)
      return OrvError::create(202, "OrvBBASOperand::dup", "Failed in 'new OrvBBASOperand'.", kOrvBBASOperandFile,
                              __LINE__);
    // Set only once the copy exists, so a failed allocation leaves the caller's pointer as it was.
    copy = made;
    return orvNoError;
  });
}

std::ostream &OrvBBASOperand::print(std::ostream &stream) {
  // The type line is fixed text and does not follow the type member. The parameters end with their
  // own line break, so none is added after them.
  stream << "OrvBBASOperand:" << std::endl
         << "  name = " << name << std::endl
         << "  type = TAGIO_BBAS_OPERAND" << std::endl
         << parameters;
  if (!noiseTable) return stream << "noise table = NULL" << std::endl;
  stream << "noise table = ";
  return noiseTable->print(stream);
}

std::int32_t OrvBBASOperand::writeTags(TagPacker &packer, std::int32_t tag) {
  TagEntry *group = beginGroup(packer, tag, kGroupCode);
  if (group == nullptr) return 0;
  const std::int32_t head = putString(packer, 1, name.c_str());
  const std::int32_t typeBytes = head > 0 ? putLong(packer, 2, &type) : 0;
  if (typeBytes <= 0) return 0;
  // The writer starts from the bytes already written for name and type, so its sum covers the
  // group so far.
  OrvFieldWriter writer(packer, head + typeBytes);
  orv_bbas_operand::parameterFields(parameters, writer);
  std::int32_t sum = writer.sum;
  // A failed write turns the sum to 0 and later writes cannot raise it again, so one test at the
  // end covers them all.
  const auto add = [&sum](std::int32_t written) { sum = (sum <= 0 || written <= 0) ? 0 : sum + written; };

  if (noiseTable && noiseTable->getValues() != nullptr) {
    // Counted in 64 bits because two counts that each fit 16 bits can still be too much together:
    // 32767 by 32767 by 4 is 4294705156, above INT32_MAX. A table of 2 by 4 gives 32.
    const std::int64_t bytes = static_cast<std::int64_t>(noiseTable->getCodeCount()) * noiseTable->getBands() * 4;
    // The counts travel as 16-bit fields.
    if (noiseTable->getCodeCount() > INT16_MAX || noiseTable->getBands() > INT16_MAX || bytes > INT32_MAX) return 0;
    add(exchangeShort(packer, 130, static_cast<std::int16_t>(noiseTable->getCodeCount())));
    add(exchangeShort(packer, 131, static_cast<std::int16_t>(noiseTable->getBands())));
    add(putArray(packer, 132, noiseTable->getValues(), static_cast<std::int32_t>(bytes), orv_bbas_operand::kBytesKind));
  }
  if (!beliefs.empty()) {
    add(exchangeLong(packer, 140, static_cast<std::int32_t>(beliefs.size())));
    for (BBASSharpenBelief &belief : beliefs) {
      const bool hasPlane = belief.belief.getBody() != nullptr;
      const std::int32_t rows = hasPlane ? belief.belief.getRows() : 0;
      const std::int32_t columns = hasPlane ? belief.belief.getCols() : 0;
      // The samples row after row, whatever the plane's row stride.
      std::vector<unsigned char> samples(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
      for (std::int32_t row = 0; row < rows; ++row)
        std::memcpy(samples.data() + static_cast<std::size_t>(row) * columns, belief.belief.getRow(row),
                    static_cast<std::size_t>(columns));
      // Gain, rows and columns go before the samples because extractTags builds the belief as soon
      // as it meets tag 144.
      add(putFloat(packer, 141, &belief.weight));
      add(exchangeLong(packer, 142, rows));
      add(exchangeLong(packer, 143, columns));
      add(putArray(packer, 144, samples.data(), static_cast<std::int32_t>(samples.size()), orv_bbas_operand::kBytesKind));
    }
  }
  add(putString(packer, 301, debugDir.c_str()));
  add(putString(packer, 302, debugName.c_str()));
  add(putLong(packer, 303, &debugLevel));
  if (sum <= 0) return 0;
  // The group's length is known only after its last field, so it is filled in here.
  group->setByteCount(sum);
  return sum;
}

std::int32_t OrvBBASOperand::extractTags(TagPacker &packer) {
  beliefs.clear();
  orv_bbas_operand::Reading reading;
  // Records the error on the operand and yields the -1 that the field handler returns.
  const auto refuse = [this](std::uint32_t code, const char *message, std::int32_t line) {
    setStatus(OrvError::create(code, "OrvBBASOperand::extractTags", message, kOrvBBASOperandFile, line));
    return -1;
  };
  const std::int32_t result = readFields(packer, [&](const TagEntry &entry) -> std::int32_t {
    switch (entry.getTag()) {
      case 1:
        return readOperandName(entry, name);
      case 2:
        return getLong(&entry, &type);
      case 130:
        return getShort(&entry, &reading.noiseRows);
      case 131:
        return getShort(&entry, &reading.noiseColumns);
      case 132: {
        if (reading.noiseRows < 1 || reading.noiseColumns < 1)
          return refuse(202, "Rows or Columns for noise table not read back from tagio file", __LINE__);
        if (entry.getDataCount() != static_cast<std::int32_t>(reading.noiseRows) * reading.noiseColumns * 4)
          return refuse(105, "The noise table does not match its rows and columns.", __LINE__);
        OrvNoiseTablePtr table(new OrvNoiseTable(reading.noiseRows, reading.noiseColumns));
        // A table that could not get its storage has null values; its own error becomes the
        // operand's status.
        if (table->getValues() == nullptr) {
          setStatus(table->getError());
          return -1;
        }
        // A new table replaces the held one instead of being written over it, since copies of this
        // operand may share the old values.
        noiseTable = table;
        return getArray(&entry, noiseTable->getValues());
      }
      case 140:
        return getLong(&entry, &reading.expectedBeliefs);
      case 141:
        return getFloat(&entry, &reading.gain);
      case 142:
        return getLong(&entry, &reading.rows);
      case 143:
        return getLong(&entry, &reading.columns);
      case 144: {
        // The product is taken in 64 bits so that large sizes cannot wrap into a match. A 1 by 2
        // map with 3 bytes is refused before any plane is made.
        if (reading.rows < 1 || reading.columns < 1 ||
            static_cast<std::int64_t>(entry.getDataCount()) != static_cast<std::int64_t>(reading.rows) * reading.columns)
          return refuse(105, "A belief map does not match its rows and columns.", __LINE__);
        IemTPlane<unsigned char> plane(reading.rows, reading.columns);
        const auto *samples = static_cast<const unsigned char *>(entry.getData());
        for (std::int32_t row = 0; row < reading.rows; ++row)
          std::memcpy(plane.getRow(row), samples + static_cast<std::size_t>(row) * reading.columns,
                      static_cast<std::size_t>(reading.columns));
        // The gain stays in the reading state afterwards, so a belief without tag 141 takes the
        // previous one's, or 0 if none came.
        beliefs.emplace_back(plane, reading.gain);
        return 0;
      }
      case 301:
      case 302: {
        OrvFieldReader reader(entry);
        reader.text(entry.getTag(), entry.getTag() == 301 ? debugDir : debugName);
        return reader.failed ? -1 : 0;
      }
      case 303:
        return getLong(&entry, &debugLevel);
      default: {
        // The tuning's tags, and unknown tags passed over.
        OrvFieldReader reader(entry);
        orv_bbas_operand::parameterFields(parameters, reader);
        return reader.failed ? refuse(105, "A tuning field has the wrong size.", __LINE__) : 0;
      }
    }
  });
  if (result != 0) return -1;
  // A wrong count gives -1 without setting a status, and the beliefs already read stay: 2
  // announced and 1 carried leaves one.
  return static_cast<std::int32_t>(beliefs.size()) == reading.expectedBeliefs ? 0 : -1;
}
