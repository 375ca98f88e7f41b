/*
 * Builds look-up tables from a type name and reads them from text. The reader takes the name
 * between the angle brackets, has makeLut create a one-entry table of that type, and lets the
 * table's own read replace the entry with the bracketed part. The overload for constant pointers
 * and the attribute reader both go through the same path.
 */
#include "Tsc1DLut.h"

#include "Tsc1DLutT.h"
#include "TscError.h"

Tsc1DLut::~Tsc1DLut() = default;

DroskSmartPtr<Tsc1DLut> Tsc1DLut::makeLut(const std::string &typeName) {
  if (typeName == "short" || typeName == "s") {
    // The zeroed entry is adopted as a one-channel block, so the table frees it.
    short *entry = new short[1]();
    return DroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(entry, 1, 1, Tsc1DLutT<short>::adopt));
  }
  if (typeName == "float" || typeName == "f") {
    float *entry = new float[1]();
    return DroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<float>(entry, 1, 1, Tsc1DLutT<float>::adopt));
  }
  if (typeName == "double" || typeName == "d") {
    double *entry = new double[1]();
    return DroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<double>(entry, 1, 1, Tsc1DLutT<double>::adopt));
  }
  const char *const known[] = {"unsigned char", "Uc", "long", "l", "char", "c", "unsigned short", "Us"};
  for (const char *name : known)
    if (typeName == name)
      throw TscError(0, "Invalid or unkown TscDataTypes::precision",
                     "Tables of type `" + typeName + "' are not built into this library yet", "Tsc1DLut", __LINE__);
  throw TscError(0, "Invalid or unkown TscDataTypes::precision",
                 "Invalid type: `" + typeName + "' for template Tsc1DLut", "Tsc1DLut", 112);
}

void readTsc1DLut(std::istream &stream, DroskSmartPtr<Tsc1DLut> &pointer) {
  // No table text starts with N, so this letter alone selects the empty pointer, and four
  // characters are consumed for the word.
  if (stream.peek() == 'N') {
    char word[4];
    stream.read(word, 4);
    pointer = DroskSmartPtr<Tsc1DLut>();
    return;
  }
  stream.ignore(255, '<');
  stream >> std::ws;
  std::string name;
  std::getline(stream, name, '>');
  if (name.size() > 255) name.resize(255);
  // An unknown name throws here, before the pointer is assigned, so the caller's old table stays.
  // Malformed numbers do not throw: the pointer then gets the table and the stream is left failed.
  DroskSmartPtr<Tsc1DLut> table = Tsc1DLut::makeLut(name);
  table->read(stream);
  pointer = table;
}

void readTsc1DLut(std::istream &stream, ConstDroskSmartPtr<Tsc1DLut> &pointer) {
  DroskSmartPtr<Tsc1DLut> read;
  readTsc1DLut(stream, read);
  pointer = read;
}

void readAttributeValue(std::istream &stream, ConstDroskSmartPtr<Tsc1DLut> &value) { readTsc1DLut(stream, value); }
