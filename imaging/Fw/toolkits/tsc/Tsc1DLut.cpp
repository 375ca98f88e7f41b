#include "Tsc1DLut.h"

#include <iterator>

#include "Tsc1DLutT.h"
#include "TscError.h"
#include "tscTableElement.h"

namespace tsc_1d_lut {

// The names a text form may give each precision: the written name, then
// the short one. "unsigned long" is written but never read back.
struct TypeNames {
  const char *written;
  const char *shortName;
};
const TypeNames kReadableNames[] = {{"unsigned char", "Uc"}, {"short", "s"},  {"long", "l"},
                                    {"float", "f"},          {"double", "d"}, {"char", "c"},
                                    {"unsigned short", "Us"}};

}  // namespace tsc_1d_lut

Tsc1DLut::~Tsc1DLut() = default;

DroskSmartPtr<Tsc1DLut> Tsc1DLut::makeLut(const std::string &typeName) {
  std::int32_t precision = -1;
  for (std::int32_t p = 0; p < static_cast<std::int32_t>(std::size(tsc_1d_lut::kReadableNames)); ++p)
    if (typeName == tsc_1d_lut::kReadableNames[p].written || typeName == tsc_1d_lut::kReadableNames[p].shortName)
      precision = p;
  DroskSmartPtr<Tsc1DLut> made;
  tscWithTableElement(precision, [&](auto sample) {
    using T = decltype(sample);
    made = DroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<T>(new T[1](), 1, Tsc1DLutT<T>::adopt));
  });
  if (made.isNull())
    throw TscError(0, "Invalid or unkown TscDataTypes::precision",
                   "Invalid type: `" + typeName + "' for template Tsc1DLut", "Tsc1DLut", 112);
  return made;
}

DroskSmartPtr<Tsc1DLut> Tsc1DLut::makeConverted(const Tsc1DLut &source, std::int32_t precision) {
  DroskSmartPtr<Tsc1DLut> made;
  tscWithTableElement(precision, [&](auto sample) {
    made = DroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<decltype(sample)>(source));
  });
  return made;
}

void readTsc1DLut(std::istream &stream, DroskSmartPtr<Tsc1DLut> &pointer) {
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
