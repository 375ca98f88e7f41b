/*
 * Writes an Exif tag list as text and reads it back, so that it can serve as a transform
 * attribute. The text starts with the number of entries; each entry then gives tag, type, count,
 * location and its values. Both directions choose the element type by the entry's type number, so
 * their switches must agree.
 */
#include "declareExifTagListAttribute.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

#include "declareAttribute.h"

namespace declare_exif_tag_list_attribute {

// Shown is the type handed to the stream: bytes go out as unsigned, since a stream would print a
// std::uint8_t as a character. A byte of 65 is written as 65, not as A.
template <class T, class Shown>
void writeValues(std::ostream &stream, const void *buffer, std::uint32_t count) {
  const auto *values = static_cast<const T *>(buffer);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i > 0) stream << ' ';
    stream << static_cast<Shown>(values[i]);
  }
}

// An entry without a buffer, or of a type not listed, writes no values; its line still holds the
// four leading numbers.
void writeEntryValues(std::ostream &stream, const ExifTagEntry &entry) {
  if (entry.value == nullptr) return;
  switch (entry.type) {
    case 2: {
      // The count may include the terminator or not: stop at whichever
      // comes first.
      const auto *text = static_cast<const char *>(entry.value);
      stream.write(text, static_cast<std::streamsize>(strnlen(text, entry.count)));
      break;
    }
    case 3: case 8: writeValues<std::uint16_t, unsigned>(stream, entry.value, entry.count); break;
    case 4: case 9: writeValues<std::uint32_t, std::uint32_t>(stream, entry.value, entry.count); break;
    case 5: case 10: writeValues<float, float>(stream, entry.value, entry.count); break;
    case 7: writeValues<std::uint8_t, unsigned>(stream, entry.value, entry.count); break;
    default: break;
  }
}

// Read is the type parsed from the text: bytes are read as unsigned, or "65" would be taken as the
// single character 6. Values stored before a failure stay in the buffer.
template <class T, class Read>
bool readValues(std::istream &stream, void *buffer, std::uint32_t count) {
  auto *values = static_cast<T *>(buffer);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i > 0) stream >> std::ws;
    Read value{};
    if (!(stream >> value)) return false;
    values[i] = static_cast<T>(value);
  }
  return true;
}

// The value buffer of a new entry; false when the text ran out.
bool readEntryValues(std::istream &stream, ExifTagEntry &entry) {
  std::size_t size = 0;
  switch (entry.type) {
    case 2: case 3: case 8: case 4: case 9: case 5: case 10: case 7: break;
    // A type without a text form has no values to read, so the entry counts as complete.
    default: return true;
  }
  // The count comes from the text, so a size that cannot be worked out or allocated ends the
  // reading here.
  if (!ExifTagEntry::valueBufferSize(entry.type, entry.count, size)) return false;
  entry.value = ExifTagEntry::allocateValue(size);
  if (entry.value == nullptr) return false;
  // Zeroed so that values missing from a short text read as 0.
  std::memset(entry.value, 0, size == 0 ? 1 : size);
  switch (entry.type) {
    case 2: {
      // The written line ends with its newline where the terminator stood;
      // an empty text still gets its terminator (the buffer holds one byte).
      if (entry.count == 0) return true;
      auto *text = static_cast<char *>(entry.value);
      // For "hello" with count 6 this takes the five letters and the newline, which the next line
      // replaces with the terminator.
      stream.read(text, entry.count);
      text[entry.count - 1] = 0;
      return static_cast<bool>(stream);
    }
    case 3: case 8: return readValues<std::uint16_t, std::uint16_t>(stream, entry.value, entry.count);
    case 4: case 9: return readValues<std::uint32_t, std::uint32_t>(stream, entry.value, entry.count);
    case 5: case 10: return readValues<float, float>(stream, entry.value, entry.count);
    default: return readValues<std::uint8_t, unsigned>(stream, entry.value, entry.count);
  }
}

}  // namespace declare_exif_tag_list_attribute

void writeAttributeValue(std::ostream &stream, const ExifTagList &value) {
  stream << value.count << '\n';
  for (const ExifTagEntry *entry = value.getFirstTagEntry(); entry != nullptr; entry = value.getNextTagEntry(entry)) {
    stream << entry->tag << ' ' << entry->type << ' ' << entry->count << ' '
           << static_cast<std::uint16_t>(entry->location) << ' ';
    declare_exif_tag_list_attribute::writeEntryValues(stream, *entry);
    stream << '\n';
  }
}

void readAttributeValue(std::istream &stream, ExifTagList &value) {
  std::int32_t count = 0;
  // Without a readable count the list is left as it was, and the stream's failed state tells the
  // caller.
  if (!(stream >> count)) return;
  ExifTagEntry *previous = value.head;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint16_t tag = 0, type = 0, location = 0;
    std::uint32_t entryCount = 0;
    if (!(stream >> tag >> type >> entryCount >> location)) return;
    stream >> std::ws;
    ExifTagEntry *entry = new ExifTagEntry;
    entry->tag = tag;
    entry->type = type;
    entry->count = entryCount;
    entry->location = static_cast<ExifTagLocation>(location);
    entry->operation = 1;
    const bool complete = declare_exif_tag_list_attribute::readEntryValues(stream, *entry);
    // Inserted before completeness is tested, so a partly read entry belongs to the list too
    // instead of being lost. Moving previous along keeps the entries in the order of the text.
    value.insertTagEntryAfter(entry, previous);
    previous = entry;
    if (!complete) return;
  }
}

ImaExifTagListAttribute *declareExifTagListAttribute(const std::string &name, const ExifTagList &initial,
                                                     ImaTransform *transform, bool) {
  return declareAttribute<ExifTagList>(name, initial, transform);
}
