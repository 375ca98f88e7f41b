// Writing a directory, its sub-directories and its entries' values.
#include <cmath>
#include <cstring>

#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"
#include "TiffTags.h"

using namespace tiff_tags;

namespace tiff_directory_write {

// The values of an entry as elements of E: the entry's own, or those of its
// 32-bit long twin (which the metadata toolkit's accessors make).
template <class E>
bool valuesAs(const TiffTagEntry &entry, std::vector<E> &out) {
  if (const auto *single = dynamic_cast<const TiffTagEntryT<E> *>(&entry)) {
    out.assign(1, single->value());
    return true;
  }
  if (const auto *many = dynamic_cast<const TiffTagEntryT<std::vector<E>> *>(&entry)) {
    out = many->value();
    return true;
  }
  return false;
}

template <class E, class L>
bool longValuesAs(const TiffTagEntry &entry, std::vector<E> &out) {
  if (valuesAs<E>(entry, out)) return true;
  std::vector<L> wide;
  if (!valuesAs<L>(entry, wide)) return false;
  out.clear();
  for (const L value : wide) {
    if (static_cast<L>(static_cast<E>(value)) != value) return false;
    out.push_back(static_cast<E>(value));
  }
  return true;
}

[[noreturn]] void cannotWrite(const TiffTagEntry &entry) {
  TIFF_THROW(1, "Tag %u cannot be written as field type %u with count %u.", static_cast<unsigned>(entry.tag()),
             static_cast<unsigned>(entry.type()), static_cast<unsigned>(entry.count()));
}

template <class E>
std::vector<E> elementsOf(const TiffTagEntry &entry) {
  std::vector<E> values;
  if (!valuesAs<E>(entry, values) || values.size() != entry.count()) cannotWrite(entry);
  return values;
}

template <class E, class L>
std::vector<E> longElementsOf(const TiffTagEntry &entry) {
  std::vector<E> values;
  if (!longValuesAs<E, L>(entry, values) || values.size() != entry.count()) cannotWrite(entry);
  return values;
}

template <class E>
std::vector<unsigned char> bytesOf(const std::vector<E> &values) {
  std::vector<unsigned char> bytes(values.size() * sizeof(E));
  if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// Numerators and denominators of the floats, in host order.
std::vector<std::uint32_t> rationalsOf(const TiffTagEntry &entry, bool isSigned) {
  const std::vector<float> values = elementsOf<float>(entry);
  std::vector<std::uint32_t> pairs;
  for (const float value : values) {
    std::uint32_t num = 0;
    std::uint32_t den = 0;
    TiffDirectory::toRational(std::fabs(static_cast<double>(value)), 1e-10, num, den);
    if (isSigned && value < 0) num = 0u - num;
    pairs.push_back(num);
    pairs.push_back(den);
  }
  return pairs;
}

void writeAt(TiffIO &io, std::uint64_t position, const void *data, std::uint32_t count) {
  if (!io.seekTo(position) || io.write(data, count) != count)
    TIFF_THROW(4003, "%s: Write of directory at offset %u failed", io.name().c_str(), static_cast<unsigned>(position));
}

std::uint32_t endOfFile(TiffIO &io) {
  const std::int64_t end = io.seek(0, 2);
  if (end < 0 || end > 0xFFFFFFFFll) TIFF_THROW(4004, "%s: Seek to the end of the file failed", io.name().c_str());
  return static_cast<std::uint32_t>(end);
}

}  // namespace tiff_directory_write

void TiffDirectory::toRational(double x, double tolerance, std::uint32_t &numerator, std::uint32_t &denominator) {
  if ((x != 0 && (x < 3e-10 || x > 4e10)) || tolerance < 0)
    TIFF_THROW(3002, "Cannot convert floating point number to rational: %e", x);
  // Above the 32-bit range the nearest value a numerator can hold.
  if (x > 4294967295.0) {
    numerator = 0xFFFFFFFFu;
    denominator = 1;
    return;
  }
  std::uint32_t den = 1;
  std::uint32_t den2 = 1;
  std::uint32_t num = static_cast<std::uint32_t>(x);
  std::uint32_t num2 = num + 1;
  numerator = num;
  denominator = den;
  if (static_cast<double>(num) == x * den) return;
  for (int guard = 0; guard < 64; ++guard) {
    const double t = (num2 - x * den2) / (x * den - num);
    if (t <= 1) {
      std::swap(num, num2);
      std::swap(den, den2);
    }
    numerator = num;
    denominator = den;
    const double e = std::fabs(1 - num / (x * den));
    if (e <= tolerance) return;
    double a = 10;
    while (a * e < 1) a *= 10;
    const double b = static_cast<double>(static_cast<std::int64_t>(a * e + 0.5));
    if (b / a <= tolerance) return;
    const double f = t < 1 ? 1 / t : t;
    const auto factor = static_cast<std::uint32_t>(static_cast<std::uint64_t>(f));
    num2 = num2 + factor * num;
    den2 = den2 + factor * den;
    num = num + num2;
    den = den + den2;
    numerator = num;
    denominator = den;
    if (static_cast<double>(num) == x * den) return;
  }
}

void TiffDirectory::writeEntry(TiffTagEntry &entry) {
  TiffIO &io = *io_;
  const std::uint16_t type = entry.type();
  std::vector<unsigned char> bytes;
  if (entry.count() != 0) {
    switch (type) {
      case kByte:
        bytes = tiff_directory_write::bytesOf(tiff_directory_write::elementsOf<unsigned char>(entry));
        break;
      case kSByte:
      case kUndefined:
        bytes = tiff_directory_write::bytesOf(tiff_directory_write::elementsOf<char>(entry));
        break;
      case kAscii: {
        const auto *text = dynamic_cast<const TiffTagEntryT<std::string> *>(&entry);
        if (text == nullptr || text->value().size() > entry.count()) tiff_directory_write::cannotWrite(entry);
        bytes.assign(entry.count(), 0);
        std::memcpy(bytes.data(), text->value().data(), std::min<std::size_t>(text->value().size(), entry.count() - 1));
        break;
      }
      case kShort: {
        std::vector<unsigned short> v = tiff_directory_write::elementsOf<unsigned short>(entry);
        io.swabArray(v.data(), static_cast<std::uint32_t>(v.size()));
        bytes = tiff_directory_write::bytesOf(v);
        break;
      }
      case kSShort: {
        std::vector<short> v = tiff_directory_write::elementsOf<short>(entry);
        io.swabArray(reinterpret_cast<std::uint16_t *>(v.data()), static_cast<std::uint32_t>(v.size()));
        bytes = tiff_directory_write::bytesOf(v);
        break;
      }
      case kLong:
      case kSLong:
      case kFloat:
      case kRational:
      case kSRational: {
        std::vector<std::uint32_t> v;
        if (type == kLong) v = tiff_directory_write::longElementsOf<unsigned int, unsigned long>(entry);
        if (type == kSLong) {
          const std::vector<int> s = tiff_directory_write::longElementsOf<int, long>(entry);
          v.assign(s.begin(), s.end());
        }
        if (type == kFloat) {
          const std::vector<float> f = tiff_directory_write::elementsOf<float>(entry);
          v.resize(f.size());
          if (!f.empty()) std::memcpy(v.data(), f.data(), 4 * f.size());
        }
        if (type == kRational || type == kSRational) v = tiff_directory_write::rationalsOf(entry, type == kSRational);
        io.swabArray(v.data(), static_cast<std::uint32_t>(v.size()));
        bytes = tiff_directory_write::bytesOf(v);
        break;
      }
      case kDouble: {
        std::vector<double> v = tiff_directory_write::elementsOf<double>(entry);
        io.swabArray(v.data(), static_cast<std::uint32_t>(v.size()));
        bytes = tiff_directory_write::bytesOf(v);
        break;
      }
      default: break;
    }
  }
  unsigned char field[4] = {0, 0, 0, 0};
  const bool inlineValue = bytes.size() <= 4 && type != kDouble && type != kRational && type != kSRational;
  if (inlineValue) {
    if (!bytes.empty()) std::memcpy(field, bytes.data(), bytes.size());
  } else {
    tiff_directory_write::writeAt(io, dataPosition_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::uint32_t where = dataPosition_;
    io.swab(where);
    std::memcpy(field, &where, 4);
    dataPosition_ = tiff_directory_write::endOfFile(io);
  }
  unsigned char record[12];
  std::uint16_t tag = static_cast<std::uint16_t>(entry.tag());
  std::uint16_t fieldType = type;
  std::uint32_t count = entry.count();
  io.swab(tag);
  io.swab(fieldType);
  io.swab(count);
  std::memcpy(record, &tag, 2);
  std::memcpy(record + 2, &fieldType, 2);
  std::memcpy(record + 4, &count, 4);
  std::memcpy(record + 8, field, 4);
  tiff_directory_write::writeAt(io, entryPosition_, record, 12);
  entryPosition_ += 12;
}

void TiffDirectory::writeIFD() {
  TiffIO &io = *io_;
  const auto n = static_cast<std::uint32_t>(tags_.size());
  if (n == 0) {
    offset_ = 0;
    return;
  }
  if (n > 0xFFFF) TIFF_THROW(1, "Too many entries in one directory: %u", static_cast<unsigned>(n));
  const std::uint32_t p = tiff_directory_write::endOfFile(io);
  offset_ = p;
  entryPosition_ = p;
  dataPosition_ = p + 12 * n + 6;
  std::uint16_t count16 = static_cast<std::uint16_t>(n);
  io.swab(count16);
  tiff_directory_write::writeAt(io, p, &count16, 2);
  entryPosition_ = p + 2;
  for (auto &tagged : tags_) {
    TiffTagEntry &entry = *tagged.second;
    const auto list = subDirectories_.find(tagged.first);
    if (list != subDirectories_.end()) {
      if (auto *single = dynamic_cast<TiffTagEntryT<unsigned int> *>(&entry)) {
        if (!list->second.empty()) single->value() = list->second[0]->offset();
      } else if (auto *many = dynamic_cast<TiffTagEntryT<std::vector<unsigned int>> *>(&entry)) {
        for (std::size_t i = 0; i < many->value().size() && i < list->second.size(); ++i)
          many->value()[i] = list->second[i]->offset();
      }
    }
    writeEntry(entry);
  }
  const std::uint32_t nextField = p + 2 + 12 * n;
  if (parentTag_ == 0) {
    std::uint32_t link = p;
    io.swab(link);
    tiff_directory_write::writeAt(io, io.lastLink(), &link, 4);
    io.setLastLink(nextField);
  }
  const std::uint32_t zero = 0;
  tiff_directory_write::writeAt(io, nextField, &zero, 4);
}

void TiffDirectory::writeDirectory() {
  for (auto &list : subDirectories_)
    for (auto &directory : list.second) directory->writeDirectory();
  writeIFD();
}
