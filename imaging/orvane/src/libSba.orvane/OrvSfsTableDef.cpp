/*
 * Reads the whole file into memory and parses it through operator>>, so a failed open and a failed
 * parse both end as code 301 in the status.
 */
#include "OrvSfsTableDef.h"

#include <sstream>

#include "DroskPlatform.h"

namespace orv_sfs_table_def {

const char *const kOrvSfsTableDefFile = "src/libSba.orvane/OrvSfsTableDef";

}  // namespace orv_sfs_table_def

using orv_sfs_table_def::kOrvSfsTableDefFile;

OrvSfsTableDef::OrvSfsTableDef(const std::string &path) {
  drosk_platform::File file;
  if (!file.open(path, "rb")) {
    setStatus(OrvError::createFromString(301, "OrvSfsTableDef::OrvSfsTableDef",
                                         "Can't open '" + path + "' for reading.", kOrvSfsTableDefFile, __LINE__));
    return;
  }
  std::string text;
  char buffer[512];
  for (std::size_t count; (count = file.read(buffer, sizeof buffer)) > 0;) text.append(buffer, count);
  file.close();
  std::istringstream stream(text);
  stream >> *this;
}

OrvSfsTableDef::~OrvSfsTableDef() = default;

std::istream &operator>>(std::istream &is, OrvSfsTableDef &st) {
  for (std::int16_t &value : st.sectors) {
    // A number outside 16 bits, such as 40000, fails like missing text.
    if (!(is >> value)) break;
  }
  // Testing fail() and not eof() accepts a file that ends right after its 24th number.
  if (is.fail())
    st.setStatus(OrvError::create(301, "operator>>(istream &is, OrvSfsTableDef &st)", "Error reading file",
                                  kOrvSfsTableDefFile, __LINE__));
  return is;
}
