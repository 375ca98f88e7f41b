/*
 * Holds the eyes and red-eye settings passed to rendering, and moves them through a tag stream. An
 * operand made from an analysis borrows its parameter set and keeps the set's owner alive through
 * a holder. One read from a stream collects its defects record by record, checks their number, and
 * then gets its set from the entry cache by key. Reading therefore has to finish before
 * reParameters can be used.
 */
#include "OrvAreaOperand.h"

#include "OrvAreaOperandEntry.h"
#include "orvAreaDefects.h"

OrvAreaOperand::OrvAreaOperand(OrvObjectPtr results, OrvObjectPtr holder, const std::vector<OrvAreaDefect> &defects,
                               bool exportDetectionFlag, RE_Parameters *parameters, std::int32_t detectWidth,
                               std::int32_t detectHeight, const std::string &parameterFilePath,
                               const std::string &dpiDirectoryPath, const std::string &key,
                               const std::string &imageName)
    : OrvNamedOperand("area", 829),
      imageName(imageName),
      defects(defects),
      results(std::move(results)),
      parametersHolder(std::move(holder)),
      detectImageWidth(detectWidth),
      detectImageHeight(detectHeight),
      exportDetectionFlag(exportDetectionFlag ? 1 : 0),
      reParameters(parameters),
      parameterFilePath(parameterFilePath),
      dpiDirectoryPath(dpiDirectoryPath),
      key(key) {}

// Turns the corrections into defect records first and then delegates, so both ways of construction
// fill the members in one place.
OrvAreaOperand::OrvAreaOperand(OrvObjectPtr results, OrvObjectPtr holder,
                               const std::vector<OrvAreaCorrectionPtr> &corrections, bool exportDetectionFlag,
                               RE_Parameters *parameters, std::int32_t detectWidth, std::int32_t detectHeight,
                               const std::string &parameterFilePath, const std::string &dpiDirectoryPath,
                               const std::string &key, const std::string &imageName)
    : OrvAreaOperand(std::move(results), std::move(holder), orvAreaDefects(corrections), exportDetectionFlag,
                     parameters, detectWidth, detectHeight, parameterFilePath, dpiDirectoryPath, key, imageName) {}

// The holder is copied along with the bare reParameters pointer; without it the copy could outlive
// the set it points to. results stays null, so a copy does not keep the analysis's regions in
// memory.
OrvAreaOperand::OrvAreaOperand(const OrvAreaOperand &other)
    : OrvNamedOperand(other),
      imageName(other.imageName),
      defects(other.defects),
      parametersHolder(other.parametersHolder),
      detectImageWidth(other.detectImageWidth),
      detectImageHeight(other.detectImageHeight),
      exportDetectionFlag(other.exportDetectionFlag),
      reParameters(other.reParameters),
      parameterFilePath(other.parameterFilePath),
      dpiDirectoryPath(other.dpiDirectoryPath),
      key(other.key) {}

OrvErrorPtr OrvAreaOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvAreaOperand::dup", "Failed in 'new OrvAreaOperand'.",
                      "src\\libAREA.orvane\\OrvAreaOperand");
}

void OrvAreaOperand::fields(OrvFieldVisitor &visitor) {
  visitor.text(100, parameterFilePath);
  visitor.i32(101, detectImageWidth);
  visitor.i32(102, detectImageHeight);
  visitor.byte(103, exportDetectionFlag);
  visitor.text(104, key);
  visitor.text(105, dpiDirectoryPath);
  // A null entry means the operand is being written: the count goes out first, then 25 tags for
  // each defect. Two defects give tag 200 with value 2, followed by 201 to 225 twice.
  const TagEntry *entry = visitor.entryBeingRead();
  if (entry == nullptr) {
    std::int32_t count = static_cast<std::int32_t>(defects.size());
    visitor.i32(200, count);
    for (OrvAreaDefect &defect : defects) defect.fields(visitor);
    return;
  }
  visitor.i32(200, expectedCount);
  const std::int32_t tag = entry->getTag();
  // When reading, a call deals with the one current entry, so entries outside the defect range
  // must stop here and not touch the working record.
  if (tag < 201 || tag > 225) return;
  working.fields(visitor);
  // Only tag 225 completes a defect. A record that breaks off earlier is never stored, and the
  // count check in extractTags then notices the difference.
  if (tag != 225) return;
  // A type outside the known range is stored as -1, not set, and the defect itself is kept.
  if (working.defectType < -1 || working.defectType > 2) working.defectType = -1;
  defects.push_back(working);
}

std::int32_t OrvAreaOperand::extractTags(TagPacker &packer) {
  // Defects are appended while reading, so what an earlier read left behind must go first, or the
  // count would not match.
  defects.clear();
  expectedCount = 0;
  working = OrvAreaDefect();
  if (OrvNamedOperand::extractTags(packer) != 0) return -1;
  // A stream that declares 3 defects but completes 2 is refused here, as is one without a key,
  // before the cache is asked for anything.
  if (key.empty() || static_cast<std::size_t>(expectedCount) != defects.size() || expectedCount < 0) return -1;
  return OrvAreaOperandEntry::find(key, parameterFilePath, dpiDirectoryPath, reParameters);
}

std::ostream &OrvAreaOperand::print(std::ostream &stream) {
  stream << "OrvAreaOperand\n"
         << "  name = '" << name << "'\n"
         << "  type = ORV_AREA_OPERAND\n"
         << "  parameter file path = '" << parameterFilePath << "'\n"
         << "  dpi directory path = '" << dpiDirectoryPath << "'\n"
         << "  key = '" << key << "'\n"
         << "  export detection flag = " << (exportDetectionFlag != 0 ? 1 : 0) << "\n"
         << "  detect image width, height = (" << detectImageWidth << "," << detectImageHeight << ")\n"
         << "  Number of corrections = " << defects.size() << "\n";
  for (const OrvAreaDefect &defect : defects) stream << defect;
  return stream;
}
