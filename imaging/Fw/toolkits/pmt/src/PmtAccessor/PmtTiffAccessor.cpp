/*
 * Maps metadata nodes to TIFF tags and back by way of the "TIFF" entries of the translation table.
 * For a single leaf, the node's path finds an entry, whose location gives the directory path and
 * whose translator converts the values, with PmtStoredValues in between. readMetadata goes the
 * other way: it walks the table and makes nodes for the tags the file has. Audio entries bypass
 * the translators and move bytes directly between node and directory. mOpen separates a file
 * opened here, which close deletes, from one the caller passed in.
 */
#include "PmtTiffAccessor.h"

#include <cstring>
#include <memory>
#include <vector>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "PmtMetadataT.h"
#include "PmtStoredValues.h"
#include "PmtTranslationTable.h"
#include "TiffDirectory.h"
#include "TiffError.h"
#include "TiffIO.h"
#include "TiffImageFile.h"
#include "pmtCreateMetadataTree.h"
#include "pmtCreateTranslator.h"
#include "pmtLoadTranslationTables.h"
#include "pmtTagNumber.h"
#include "pmtTiffTagValues.h"

namespace pmt_tiff_accessor {

struct Location {
  const char *name;
  DirPath path;
};

// The position is the meaning: index plus one is the TIFF field type code, so "ubyte" is 1,
// "undefined" is 7 and "double" is 12. Reordering the names would change the types written to
// files.
const char *const kTypeNames[] = {"ubyte", "ascii", "ushort", "ulong", "urational", "byte",
                                  "undefined", "short", "long", "rational", "float", "double"};

// Gives null when the node holds another value type; the audio methods turn that into false.
PmtMetadataT<std::vector<unsigned char>> *bytesNode(PmtMetadata *node) {
  return dynamic_cast<PmtMetadataT<std::vector<unsigned char>> *>(node);
}

// Replaces the first "%s" with the text; the format must contain one, as the two characters at the
// match are skipped.
ptstring<char> formatted(const char *format, const char *text) {
  const char *at = std::strstr(format, "%s");
  return ptstring<char>(format, static_cast<ptstring<char>::size_type>(at - format)) + text + (at + 2);
}

ptstring<char> formatted(const char *format, std::int32_t number) {
  const char *at = std::strstr(format, "%d");
  std::string digits;
  PmtValueTraits<std::int32_t>::write(digits, number);
  return ptstring<char>(format, static_cast<ptstring<char>::size_type>(at - format)) + digits.c_str() + (at + 2);
}

}  // namespace pmt_tiff_accessor

PmtTiffAccessor::PmtTiffAccessor() : PmtAccessor(3) {}

// mOpen stays false here, so close returns early and the caller's file is left open and undeleted.
PmtTiffAccessor::PmtTiffAccessor(TiffImageFile *file) : PmtAccessor(3), mTiffFile(file) {}

PmtTiffAccessor::~PmtTiffAccessor() {
  try {
    close();
  } catch (...) {
    // Nothing leaves a destructor; callers who care close first.
  }
}

// "audio" is not a TIFF type name, so it is mapped ahead of the table to 7, the code of
// "undefined".
std::uint16_t PmtTiffAccessor::getType(const ptstring<char> &name) {
  if (name.equals("audio")) return 7;
  for (std::uint16_t code = 1; code <= 12; ++code)
    if (name.equals(pmt_tiff_accessor::kTypeNames[code - 1])) return code;
  throw PmtError(3203, ptstring<char>("PmtTiffAccessor::getType: invalid TIFF type for ") + name, __FILE__, __LINE__);
}

// Each path starts at the main directory and adds one step per pointer tag. IFD_EXIF_INTER, for
// example, has three steps: the main directory, 34665 inside it, then 40965 inside that one.
DirPath PmtTiffAccessor::getDirPath(const ptstring<char> &location) {
  static const pmt_tiff_accessor::Location kLocations[] = {
      {"IFD_MAIN", {{0, 0}}},
      {"IFD_SUB", {{0, 0}, {330, 0}}},
      {"IFD_EXIF", {{0, 0}, {34665, 0}}},
      {"IFD_SOUND", {{0, 0}, {33426, 0}}},
      {"IFD_GPS", {{0, 0}, {34853, 0}}},
      {"IFD_EXIF_INTER", {{0, 0}, {34665, 0}, {40965, 0}}},
      {"IFD_TPRO", {{0, 0}, {33424, 0}}},
  };
  for (const auto &known : kLocations)
    if (location.equals(known.name)) return known.path;
  throw PmtError(3202, ptstring<char>("PmtTiffAccessor::getDirPath: Unrecognized TIFF location ") + location, __FILE__,
                 __LINE__);
}

// The path is taken without occurrence indexes, as the table's keys are, so repeated nodes of one
// key share an entry.
bool PmtTiffAccessor::findTranslation(PmtMetadata *node, PmtTranslationEntry &entry) const {
  return pmtFindTranslation("TIFF", node->getPath(false), entry);
}

// The location is resolved before the file is checked, so an unknown name raises error 3202 even
// with no file attached. The number is cut to the 16 bits of a TIFF tag.
TiffTagEntry *PmtTiffAccessor::readTag(const ptstring<char> &location, std::uint32_t tag) const {
  const DirPath path = getDirPath(location);
  if (mTiffFile == nullptr) return nullptr;
  return mTiffFile->getTag(tag & 0xFFFFu, path);
}

// Errors from setting the tag become false, but an unknown location still throws, because it is
// resolved outside the try block.
bool PmtTiffAccessor::writeTag(const ptstring<char> &location, const TiffTagEntry &entry) {
  const DirPath path = getDirPath(location);
  if (mTiffFile == nullptr) return false;
  try {
    mTiffFile->setTag(entry, path);
    return true;
  } catch (...) {
    return false;
  }
}

bool PmtTiffAccessor::readAudio(const ptstring<char> &location, PmtMetadata *node) {
  const DirPath path = getDirPath(location);
  if (mTiffFile == nullptr) return false;
  TiffDirectory *directory = mTiffFile->findDirectory(path);
  if (directory == nullptr) return false;
  // A sound directory whose byte counts overflow is unreadable, not fatal.
  std::uint32_t size = 0;
  try {
    size = directory->getAudioSize();
  } catch (const TiffError &) {
    return false;
  }
  // Byte counts that add up to more than the file holds are not believed.
  if (size == 0 || directory->io() == nullptr || size > directory->io()->readLimit()) return false;
  // The buffer is allocated only after the size has passed the limit above, so a bogus byte count
  // cannot force a huge allocation.
  std::vector<unsigned char> bytes(size);
  std::uint32_t read = 0;
  try {
    read = directory->readAudio(bytes.data(), size);
  } catch (...) {
    return false;
  }
  auto *typed = pmt_tiff_accessor::bytesNode(node);
  if (read < size || typed == nullptr) return false;
  // The node changes only after a complete read, so a short or failed one leaves its old value in
  // place. The swap avoids copying the audio.
  typed->mValue.swap(bytes);
  typed->mValueSet = true;
  return true;
}

bool PmtTiffAccessor::writeAudio(const ptstring<char> &location, PmtMetadata *node) {
  const DirPath path = getDirPath(location);
  if (mTiffFile == nullptr) return false;
  TiffDirectory *directory = mTiffFile->findDirectory(path);
  // A file without this directory gets it created first, then the lookup is repeated to obtain the
  // new object.
  if (directory == nullptr) {
    mTiffFile->setGenericTag(path);
    directory = mTiffFile->findDirectory(path);
  }
  auto *typed = pmt_tiff_accessor::bytesNode(node);
  if (directory == nullptr || typed == nullptr) return false;
  typed->mValueSet = true;
  try {
    directory->writeAudio(typed->mValue.data(), static_cast<std::uint32_t>(typed->mValue.size()));
  } catch (...) {
    return false;
  }
  return true;
}

bool PmtTiffAccessor::canOpen(const ptstring<char> &path) {
  drosk_platform::File file;
  if (!file.open(path.str(), "rb")) return false;
  unsigned char header[4] = {0, 0, 0, 0};
  const std::size_t read = file.read(header, 4);
  file.close();
  if (read != 4) return false;
  // Accepts both byte orders of the TIFF header: "II" with 42 stored low byte first, or "MM" with
  // 42 stored high byte first ('*' is 42). A file shorter than four bytes has already been
  // refused.
  return (header[0] == 'I' && header[1] == 'I' && header[2] == '*' && header[3] == 0) ||
         (header[0] == 'M' && header[1] == 'M' && header[2] == 0 && header[3] == '*');
}

bool PmtTiffAccessor::open(const char *path, std::int32_t mode) {
  // Any file opened earlier is closed first, even if the mode is then refused or the new file
  // fails to open. An error from that close passes to the caller.
  close();
  if (mode != PMT_READ && mode != PMT_WRITE)
    throw PmtError(1, "PmtTiffAccessor::open -- PMT_READWRITE mode not supported", __FILE__, __LINE__);
  std::unique_ptr<TiffImageFile> file(new TiffImageFile());
  try {
    file->open(path == nullptr ? std::string() : std::string(path), mode == PMT_READ ? "r" : "w");
  } catch (const TiffError &error) {
    drosk_platform::writeStandardOutput(std::string("TiffError: ") + error.getMessage() + "\n\n");
    return false;
  } catch (...) {
    drosk_platform::writeStandardOutputLine("******Some exception caught");
    return false;
  }
  // Ownership moves to the accessor only after a successful open; until then the unique_ptr
  // deletes the file on each failure path.
  mTiffFile = file.release();
  mFileName = path == nullptr ? ptstring<char>() : ptstring<char>(path);
  mOpen = true;
  return true;
}

void PmtTiffAccessor::close() {
  if (!mOpen || mClosing) {
    mClosing = false;
    return;
  }
  mClosing = true;
  // The accessor gives up the file and marks itself closed before the toolkit's close runs. If
  // that throws, the file object is still deleted and a later close does not touch it again.
  std::unique_ptr<TiffImageFile> file(mTiffFile);
  mTiffFile = nullptr;
  mOpen = false;
  try {
    file->close();
  } catch (...) {
    mClosing = false;
    throw;
  }
  mClosing = false;
}

ZnSmartPtr<PmtAccessor> PmtTiffAccessor::create() { return ZnSmartPtr<PmtAccessor>(new PmtTiffAccessor()); }

// A missing entry, tag or translator, or values that do not fit, gives false. An error thrown by
// the translator itself passes to the caller, whereas readMetadata reports a PmtError and goes on
// to the next entry.
bool PmtTiffAccessor::readLeaf(PmtMetadata *node) {
  PmtTranslationEntry entry;
  if (!findTranslation(node, entry)) return false;
  if (entry.type.equals("audio")) return readAudio(entry.location, node);
  const TiffTagEntry *tag = readTag(entry.location, pmtTagNumber(entry.tag));
  if (tag == nullptr) return false;
  const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(entry.translator);
  if (translator.isNull() || tag->type() < 1 || tag->type() > 12) return false;
  PmtStoredValues values;
  if (!pmtTiffTagValues(*tag, values)) return false;
  return values.translateInto(*translator, node);
}

bool PmtTiffAccessor::writeLeaf(PmtMetadata *node) {
  PmtTranslationEntry entry;
  if (!findTranslation(node, entry)) return false;
  if (entry.type.equals("audio")) return writeAudio(entry.location, node);
  const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(entry.translator);
  if (translator.isNull()) return false;
  const PmtStoredValues values = PmtStoredValues::translateFrom(*translator, node);
  std::uint16_t type = 0;
  // An unknown type name is an ordinary false here, while an unknown location still throws from
  // writeTag.
  try {
    type = getType(entry.type);
  } catch (const PmtError &) {
    return false;
  }
  // Text comes only from a translator that exports text or bytes; numbers
  // would be written as an empty text, losing the value.
  if (type == 2 && !pmtExportsText(*translator)) return false;
  const std::unique_ptr<TiffTagEntry> tag =
      pmtMakeTiffTag(static_cast<std::uint16_t>(pmtTagNumber(entry.tag) & 0xFFFFu), type, values);
  return writeTag(entry.location, *tag);
}

void PmtTiffAccessor::removeLeaf(PmtMetadata *node) {
  PmtTranslationEntry entry;
  findTranslation(node, entry);
  getDirPath(entry.location);
}

// Ignores its argument and starts from a tree created with an empty name. Entries whose tag the
// file lacks are skipped.
ZnSmartPtr<PmtMetadata> PmtTiffAccessor::readMetadata(const ptstring<char> &) {
  using pmt_tiff_accessor::formatted;
  pmtLoadTranslationTables();
  const ZnSmartPtr<PmtMetadata> root = pmtCreateMetadataTree(ptstring<char>());
  if (root.isNull()) return root;
  // The lock is held for the whole walk, because entries points into the shared table and a load
  // on another thread could reallocate the list.
  DroskMutexLock hold(&pmtTranslationTableLock());
  const PmtTranslationTable::Entries *entries = pmtTranslationTable().getEntries("TIFF");
  if (entries == nullptr) return root;
  for (const auto &held : *entries) {
    const PmtTranslationEntry &entry = *held;
    if (entry.type.equals("audio")) {
      const ZnSmartPtr<PmtMetadata> node = root->getMetadata(entry.key, true);
      // The audio reader needs a node to fill, so the node is made first and taken out again if
      // nothing could be read.
      if (!node.isNull() && !readAudio(entry.location, node.get())) root->removeMetadata(entry.key, 0);
      continue;
    }
    const TiffTagEntry *tag = readTag(entry.location, pmtTagNumber(entry.tag));
    if (tag == nullptr) continue;
    const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(entry.translator);
    if (translator.isNull()) {
      report(PmtError(1101, formatted("PmtTiffAccessor::readMetadata Can't create translator for %s",
                                      entry.translator.c_str()), __FILE__, __LINE__));
      continue;
    }
    if (tag->type() < 1 || tag->type() > 12) {
      // Recording stops at the cap, so a file with many bad tags cannot grow the error list
      // without bound; the tags are skipped either way.
      if (mErrors.size() < kPmtMaxRecordedErrors)
        mErrors.push_back(PmtError(1, formatted("PmtTiffAccessor::getMdValue: invalid TIFF type %d", tag->type()),
                                   __FILE__, __LINE__));
      continue;
    }
    PmtStoredValues values;
    // The fit is tested before the node is created, so a mismatched tag leaves no empty node in
    // the tree.
    if (!pmtTiffTagValues(*tag, values) || !values.fits(PmtStoredValues::kindOf(*translator))) continue;
    const ZnSmartPtr<PmtMetadata> node = root->getMetadata(entry.key, true);
    if (node.isNull()) continue;
    // Only a PmtError is caught, so that one bad tag need not cost the rest of the tree; other
    // exceptions end the read.
    try {
      values.translateInto(*translator, node.get());
    } catch (const PmtError &error) {
      report(error);
    }
  }
  return root;
}
