/*
 * Writes the XML declaration and then the element tree, after checking mode, stream type and
 * stream state.
 */
#include "IemPersistenceFile.h"

#include <fstream>

#include "IemError.h"

void IemPersistenceFile::write(const IemXMLNestedElement &element) {
  if (accessMode != kWrite) throw IemError(IemErrIO, "Invalid file access mode for writing.", "IemPersistenceFile", __LINE__);
  // A null stream also yields null here and ends in the same error as a stream of another type.
  auto *file = dynamic_cast<std::ofstream *>(stream);
  if (file == nullptr)
    throw IemError(IemErrIO, "Internal persistence error: Dynamic cast failed.", "IemPersistenceFile", __LINE__);
  if (!file->good())
    throw IemError(IemErrIO, "Internal persistence error: Output Stream Bad.", "IemPersistenceFile", __LINE__);
  *file << "<?xml version=\"1.0\"?>\n";
  element.write(*file);
}
