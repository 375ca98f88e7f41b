#include "PmtExifAccessor.h"

#include <cstring>
#include <string>
#include <vector>

#include "DroskMutexLock.h"
#include "NIFExif.h"
#include "PmtMetadataT.h"
#include "PmtTranslationTable.h"
#include "pmtCreateMetadataTree.h"
#include "pmtCreateTranslator.h"
#include "pmtLoadTranslationTables.h"
#include "pmtTagNumber.h"

namespace pmt_exif_accessor {

struct Code {
  const char *name;
  std::uint16_t code;
};

const Code kTypes[] = {{"ubyte", 1},     {"ascii", 2},      {"ushort", 3}, {"ulong", 4},  {"urational", 5},
                       {"byte", 6},      {"undefined", 7},  {"short", 8},  {"long", 9},   {"rational", 10},
                       {"float", 11},    {"double", 12},    {"audio", 7}};

const Code kLocations[] = {
    {"APP1_IFD0", 0},         {"APP1_IFD0.EXIF_IFD", 1}, {"APP1_IFD0.EXIF_IFD.INTEROP_IFD", 3},
    {"APP1_IFD0.GPSINFO_IFD", 4}, {"APP1_IFD1", 5},      {"APP3_IFD0", 6},
    {"APP3_IFD0:ERIMM", 9},   {"APP3_IFD0:ROMM8", 10},   {"APP3_IFD0:ROMM12", 11},
    {"APP4_IFD0", 12},        {"APP4_IFD0:ERIMM", 13},   {"APP4_IFD0:ROMM8", 14},
    {"APP4_IFD0:ROMM12", 15}, {"APP5_1_IFD0", 16},       {"APP5_2_IFD0", 17},
    // No table names it and the Exif library addresses no such directory.
    {"APP3_AUTHENTICATIONIFD", 15},
};

// A pseudo tag of one frame value.
void frameValue(PmtExifTagEntry &entry, std::uint16_t type, std::uint32_t value) {
  entry.type = type;
  entry.count = 1;
  entry.location = 19;
  entry.values = PmtStoredValues::ofNumbers(&value, 1);
}

PmtMetadataT<std::uint32_t> *sizeNode(PmtMetadata *node) {
  return dynamic_cast<PmtMetadataT<std::uint32_t> *>(node);
}

void setSize(PmtMetadata *node, std::uint32_t value) {
  if (PmtMetadataT<std::uint32_t> *typed = sizeNode(node)) {
    typed->mValue = value;
    typed->mValueSet = true;
  }
}

ptstring<char> withText(const char *format, const ptstring<char> &text) {
  const char *at = std::strstr(format, "%s");
  return ptstring<char>(format, static_cast<ptstring<char>::size_type>(at - format)) + text + (at + 2);
}

}  // namespace pmt_exif_accessor

PmtExifAccessor::PmtExifAccessor() : PmtAccessor(1) {}

PmtExifAccessor::PmtExifAccessor(PmtExifFile *file) : PmtAccessor(1), mExifHandle(file) {}

PmtExifAccessor::PmtExifAccessor(NIFExifHandle *handle)
    : PmtAccessor(1), mHandleFile(handle == nullptr ? nullptr : new PmtNifExifFile(handle)) {
  mExifHandle = mHandleFile.get();
}

PmtExifAccessor::~PmtExifAccessor() { close(); }

std::uint16_t PmtExifAccessor::getType(const ptstring<char> &name) {
  for (const auto &known : pmt_exif_accessor::kTypes)
    if (name.equals(known.name)) return known.code;
  throw PmtError(3102, ptstring<char>("PmtExifAccessor::getType: invalid exif type for ") + name, __FILE__, __LINE__);
}

std::uint16_t PmtExifAccessor::getLocation(const ptstring<char> &name) {
  for (const auto &known : pmt_exif_accessor::kLocations)
    if (name.equals(known.name)) return known.code;
  throw PmtError(3101, ptstring<char>("PmtExifAccessor::getLocation: invalid exif location for ") + name, __FILE__,
                 __LINE__);
}

bool PmtExifAccessor::findTranslation(PmtMetadata *node, PmtTranslationEntry &entry) const {
  return pmtFindTranslation("EXIF", node->getPath(false), entry);
}

bool PmtExifAccessor::canOpen(const ptstring<char> &path) {
  return NIFEXIF_IsExifFile(path.c_str(), nullptr, nullptr);
}

bool PmtExifAccessor::open(const char *path, std::int32_t mode) {
  close();
  if (path == nullptr) return false;
  NIFImageInfo info;
  info.width = 0;
  info.height = 0;
  info.components = 3;
  info.bitsPerSample = 8;
  info.colorKind = 1;
  std::unique_ptr<NIFExifHandle> handle(new NIFExifHandle());
  int opened = 0;
  const int status = mode == PMT_WRITE ? NIFEXIF_Create(path, 1, &info, handle.get(), 0, 0)
                                       : NIFEXIF_OpenByFileName(path, &opened, &info, mode == PMT_READWRITE ? 1 : 0,
                                                                handle.get());
  if (status != 0) {
    // A failed open leaves no object behind; one that got this far is closed.
    if (handle->object != nullptr) NIFEXIF_Close(handle.get(), nullptr);
    return false;
  }
  mFileName = path;
  mOwnedHandle = std::move(handle);
  mHandleFile.reset(new PmtNifExifFile(mOwnedHandle.get()));
  mExifHandle = mHandleFile.get();
  mFrameWidth = info.width;
  mFrameHeight = info.height;
  mComponents = info.components;
  mPrecision = info.bitsPerSample;
  mOpen = true;
  return true;
}

void PmtExifAccessor::close() {
  if (mOpen && !mClosing) {
    mClosing = true;
    // Closing a created file writes it; its status is the library's to
    // report, and the accessor has no caller to report it to.
    NIFEXIF_Close(mOwnedHandle.get(), nullptr);
    mExifHandle = nullptr;
    mHandleFile.reset();
    mOwnedHandle.reset();
    mOpen = false;
  }
  mClosing = false;
}

ZnSmartPtr<PmtAccessor> PmtExifAccessor::create() { return ZnSmartPtr<PmtAccessor>(new PmtExifAccessor()); }

bool PmtExifAccessor::readTag(std::int32_t location, std::uint32_t tag, PmtExifTagEntry &entry) {
  return mExifHandle != nullptr && mExifHandle->getTag(location, tag, entry) == 0;
}

bool PmtExifAccessor::writeTag(PmtExifTagEntry &entry) {
  entry.writeMode = 3;
  return mExifHandle != nullptr && mExifHandle->setTag(entry) == 0;
}

bool PmtExifAccessor::readPseudoTag(const ptstring<char> &type, const ptstring<char> &tag, PmtExifTagEntry &entry) {
  using pmt_exif_accessor::frameValue;
  if (type.equals("audio")) return readAudio(entry);
  if (tag.equals("70001") || tag.equals("70002") || tag.equals("70003") || tag.equals("70004"))
    return readQuantTable(tag, entry);
  switch (pmtTagNumber(tag)) {
    case 70007: frameValue(entry, 3, mComponents); return true;
    case 70010: frameValue(entry, 4, mFrameHeight); return true;
    case 70011: frameValue(entry, 3, mPrecision); return true;
    case 70012: frameValue(entry, 4, mFrameWidth); return true;
    default: return false;
  }
}

bool PmtExifAccessor::readQuantTable(const ptstring<char> &tag, PmtExifTagEntry &entry) {
  if (mExifHandle == nullptr) return false;
  std::array<std::vector<std::uint16_t>, 4> tables;
  if (mExifHandle->getQuantTables(tables) != 0) return false;
  const std::size_t index = tag.equals("70004") ? 0 : tag.equals("70002") ? 1 : tag.equals("70003") ? 2 : 3;
  const std::vector<std::uint16_t> &table = tables[index];
  if (table.size() < 65) return false;
  unsigned char low[64];
  for (std::size_t i = 0; i < 64; ++i) low[i] = static_cast<unsigned char>(table[i + 1] & 0xFF);
  entry.type = 1;
  entry.count = 64;
  entry.location = 19;
  entry.values = PmtStoredValues::ofNumbers(low, 64);
  return true;
}

bool PmtExifAccessor::readAudio(PmtExifTagEntry &entry) {
  if (mExifHandle == nullptr) return false;
  bool present = false;
  std::int32_t size = 0;
  if (mExifHandle->hasAudio(present) != 0 || !present || mExifHandle->getAudioSize(size) != 0 || size < 0)
    return false;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::int32_t read = 0;
  while (read < size) {
    std::int32_t done = 0;
    // A call that delivers nothing ends the read rather than waiting.
    if (mExifHandle->readAudio(bytes.data() + read, size - read, done) != 0 || done <= 0 || done > size - read)
      return false;
    read += done;
  }
  entry.type = 7;
  entry.count = static_cast<std::uint32_t>(size);
  entry.location = 19;
  entry.values = PmtStoredValues::ofNumbers(bytes.data(), bytes.size());
  return true;
}

bool PmtExifAccessor::writeAudio(const PmtExifTagEntry &entry) {
  if (mExifHandle == nullptr) return false;
  const std::vector<unsigned char> bytes = entry.values.as<unsigned char>();
  const auto size = static_cast<std::int32_t>(bytes.size());
  std::int32_t written = 0;
  while (written < size) {
    std::int32_t done = 0;
    if (mExifHandle->writeAudio(bytes.data() + written, size - written, done) != 0 || done <= 0 ||
        done > size - written)
      return false;
    written += done;
  }
  return true;
}

bool PmtExifAccessor::readEntryData(const PmtTranslationEntry &translation, PmtExifTagEntry &entry) {
  const std::uint32_t tag = pmtTagNumber(translation.tag);
  if (tag < 70000) return readTag(getLocation(translation.location), tag, entry);
  return readPseudoTag(translation.type, translation.tag, entry);
}

bool PmtExifAccessor::readFrameSize(PmtMetadata *node, std::uint32_t mainTag, std::uint32_t exifTag,
                                    std::uint32_t frame, PmtExifTagEntry &entry) {
  if (readTag(0, mainTag, entry) || readTag(1, exifTag, entry)) return true;
  pmt_exif_accessor::setSize(node, frame);
  return false;
}

bool PmtExifAccessor::readLeaf(PmtMetadata *node) {
  PmtTranslationEntry translation;
  if (!findTranslation(node, translation)) return false;
  PmtExifTagEntry entry;
  const std::uint32_t tag = pmtTagNumber(translation.tag);
  const ptstring<char> path = node->getPath(true);
  if (tag >= 70000) {
    if (!readPseudoTag(translation.type, translation.tag, entry)) return false;
  } else if (path.equals("ImageContainer.Height")) {
    if (!readFrameSize(node, 257, 40963, mFrameHeight, entry)) return false;
  } else if (path.equals("ImageContainer.Width")) {
    if (!readFrameSize(node, 256, 40962, mFrameWidth, entry)) return false;
  } else if (!readTag(getLocation(translation.location), tag, entry)) {
    return false;
  }
  const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(translation.translator);
  if (translator.isNull()) return false;
  return entry.values.translateInto(*translator, node);
}

bool PmtExifAccessor::writeLeaf(PmtMetadata *node) {
  PmtTranslationEntry translation;
  if (!findTranslation(node, translation)) return false;
  const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(translation.translator);
  if (translator.isNull()) return false;
  const std::uint32_t tag = pmtTagNumber(translation.tag);
  if (tag >= 70000) return false;
  PmtExifTagEntry entry;
  entry.values = PmtStoredValues::translateFrom(*translator, node);
  if (translation.type.equals("audio")) return writeAudio(entry);
  entry.type = getType(translation.type);
  entry.count = static_cast<std::uint32_t>(entry.values.size());
  // Numbers exported for a text tag would be written as an empty text.
  if (entry.type == 2 && !pmtExportsText(*translator)) return false;
  if (entry.type == 2) {
    // The stored text with its terminating NUL.
    const std::string text = entry.values.text().substr(0, std::strlen(entry.values.text().c_str()));
    entry.values = PmtStoredValues::ofText(text);
    entry.count = static_cast<std::uint32_t>(text.size()) + 1;
  }
  entry.tag = static_cast<std::uint16_t>(tag);
  entry.location = getLocation(translation.location);
  return writeTag(entry);
}

void PmtExifAccessor::removeLeaf(PmtMetadata *node) {
  PmtTranslationEntry translation;
  findTranslation(node, translation);
}

ZnSmartPtr<PmtMetadata> PmtExifAccessor::readMetadata(const ptstring<char> &definitionName) {
  using pmt_exif_accessor::withText;
  pmtLoadTranslationTables();
  const ZnSmartPtr<PmtMetadata> root = pmtCreateMetadataTree(definitionName);
  if (root.isNull()) return root;
  {
    DroskMutexLock hold(&pmtTranslationTableLock());
    if (const PmtTranslationTable::Entries *entries = pmtTranslationTable().getEntries("EXIF")) {
      for (const auto &held : *entries) {
        const PmtTranslationEntry &translation = *held;
        PmtExifTagEntry entry;
        if (!readEntryData(translation, entry)) continue;
        const ZnSmartPtr<PmtTranslator> translator = pmtCreateTranslator(translation.translator);
        if (translator.isNull()) {
          report(PmtError(1101, withText("PmtExifAccessor::readMetadata Can't create translator for %s",
                                         translation.translator), __FILE__, __LINE__));
          continue;
        }
        if (!entry.values.fits(PmtStoredValues::kindOf(*translator))) continue;
        const ZnSmartPtr<PmtMetadata> node = root->getMetadata(translation.key, true);
        if (node.isNull()) {
          report(PmtError(1103, ptstring<char>("PmtExifAccessor::readMetadata Could not get metadata object: ") +
                                    translation.key, __FILE__, __LINE__));
          continue;
        }
        try {
          entry.values.translateInto(*translator, node.get());
        } catch (const PmtError &error) {
          report(error);
        }
      }
    }
  }
  if (root->getMetadata("ImageContainer.Height", false).isNull())
    pmt_exif_accessor::setSize(root->getMetadata("ImageContainer.Height", true).get(), mFrameHeight);
  if (root->getMetadata("ImageContainer.Width", false).isNull())
    pmt_exif_accessor::setSize(root->getMetadata("ImageContainer.Width", true).get(), mFrameWidth);
  return root;
}
