/*
 * Opens a named file or wraps a caller's output stream, and keeps either behind one stream pointer
 * with a flag for who frees it.
 */
#include "IemDataFile.h"

#include <fstream>
#include <memory>

#include "DroskFileInputStream.h"
#include "IemError.h"
#include "iemFormat.h"

IemDataFile::IemDataFile(const std::string &fileName_, std::int32_t accessMode_)
    : fileName(fileName_), accessMode(accessMode_) {
  if (accessMode == kWrite) {
    // The smart pointer frees the stream if the open check below throws.
    std::unique_ptr<std::ofstream> file(new std::ofstream(fileName, std::ios::out | std::ios::trunc));
    if (!file->is_open())
      throw IemError(IemErrIO, iemFormat("Unable to open file: %s for writing.", fileName.c_str()), "IemDataFile",
                     __LINE__);
    stream = file.release();
  } else if (accessMode == kRead) {
    std::unique_ptr<drosk_platform::FileInputStream> file(new drosk_platform::FileInputStream(fileName));
    if (!file->is_open())
      throw IemError(IemErrIO, iemFormat("Unable to open file: %s for reading.", fileName.c_str()), "IemDataFile",
                     __LINE__);
    stream = file.release();
  } else {
    throw IemError(IemErrIO, iemFormat("Unknown file access mode: %d", accessMode), "IemDataFile", __LINE__);
  }
  // Reached only with an open stream of our own; the wrapping constructor leaves the flag false.
  ownsStream = true;
}

IemDataFile::IemDataFile(std::ostream &stream_) : accessMode(kWrite), stream(&stream_) {}

IemDataFile::~IemDataFile() {
  // Deleting through std::ios is sound because its destructor is virtual; an output file is
  // flushed and closed here.
  if (ownsStream) delete stream;
  stream = nullptr;
}
