/*
 * Deletes the shared file and nulls the pointer, so later users of the holder find null.
 */
#include "TiffFileHolder.h"

#include "TiffImageFile.h"

void TiffFileHolder::deleteFile() {
  delete file;
  file = nullptr;
}
