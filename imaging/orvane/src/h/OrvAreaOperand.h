// The area capability's corrections and detection settings. The handle
// and the data pointer stay in the process; the tag form carries the
// paths, the key, the detection settings and the corrections.
#pragma once

#include <string>
#include <vector>

#include "OrvAreaDefect.h"
#include "OrvNamedOperand.h"
#include "OrvRecordList.h"

class OrvAreaOperand : public OrvNamedOperand<OrvAreaOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 935;

  // The pack reader's blank: no handle, no corrections, detection on, no
  // data, detection size -1 x -1, four empty texts.
  OrvAreaOperand() : OrvAreaOperand(OrvObjectPtr(), {}, true, nullptr, -1, -1, "", "", "", "") {}
  OrvAreaOperand(OrvObjectPtr handleValue, const std::vector<OrvAreaDefect> &list, bool detection, void *data,
                 std::int32_t width, std::int32_t height, const std::string &parameterFile,
                 const std::string &dpiDirectory, const std::string &keyText, const std::string &extra)
      : OrvNamedOperand("area", 829), extraText(extra), corrections(list), handle(std::move(handleValue)),
        detectWidth(width), detectHeight(height), exportDetection(detection ? 1 : 0), dataPointer(data),
        parameterFilePath(parameterFile), dpiDirectoryPath(dpiDirectory), key(keyText) {}

  void fields(OrvFieldVisitor &visitor) {
    visitor.text(100, parameterFilePath);
    visitor.i32(101, detectWidth);
    visitor.i32(102, detectHeight);
    visitor.byte(103, exportDetection);
    visitor.text(104, key);
    visitor.text(105, dpiDirectoryPath);
    std::int32_t count = static_cast<std::int32_t>(corrections.size());
    visitor.i32(200, count);
    if (const TagEntry *entry = visitor.entryBeingRead(); entry != nullptr && entry->getTag() == 200)
      declaredCount = count;
    orvRecordListFields(visitor, corrections, 201);
  }
  // The count read back names as many corrections as came.
  bool fieldsAgree() const { return declaredCount < 0 || static_cast<std::size_t>(declaredCount) == corrections.size(); }

  std::string extraText;
  std::vector<OrvAreaDefect> corrections;
  OrvObjectPtr handle;
  std::int32_t detectWidth;
  std::int32_t detectHeight;
  std::uint8_t exportDetection;
  void *dataPointer;
  std::string parameterFilePath;
  std::string dpiDirectoryPath;
  std::string key;

 private:
  // The count field of a read, -1 before one.
  std::int32_t declaredCount = -1;
};
