// The pixel kernel of the TIFF source: every main directory the toolkit can
// decode is one resolution; strips and tiles are decoded straight into the
// caller's buffer when its layout matches the file's. The kernel and the
// copies made for other resolutions share one open file through a holder,
// and every use of that file happens under the holder's lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaFile.h"
#include "ImaImageSourceOp.h"
#include "TiffFileHolder.h"

class TiffDirectory;
class TiffImageFile;
class TiffTagEntry;

class ImaTiffImageSourceOp : public ImaFile, public ImaImageSourceOp {
 public:
  // Opens the file, collects its resolutions and selects the first; closes
  // the file again unless keepOpen. Failures become the kernel's status.
  ImaTiffImageSourceOp(const std::u16string &name, bool keepOpen);
  // Shares the holder and so the open file.
  ImaTiffImageSourceOp(const ImaTiffImageSourceOp &other);
  ~ImaTiffImageSourceOp() override;

  virtual void initialize();
  bool open() override;
  // Closes the file only when no copy or accessor shares it; never throws.
  void close() override;
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  ConstDroskSmartPtr<ImaColorSpace> getColorSpace() override;
  void collectResolutions() override;

  // The current directory's entry (owned by the directory), or null.
  TiffTagEntry *getTag(std::uint32_t tag);
  DroskSmartPtr<TiffFileHolder> getFileHolder() const { return holder; }
  // Makes the resolution of that index current: directories of one size
  // cannot be told apart by size.
  bool selectResolutionIndex(std::int32_t index);
  // Records the error as the kernel's status and answers a copy of it;
  // throws nothing.
  DroskError setError(std::uint32_t code, const std::string &message, const char *sourceFile, std::int32_t line,
                      bool withSystemText);
  // The kernel's status error (set by a failed open or description).
  const DroskError &statusError() const { return status; }
  bool isValidFile() const { return validFile; }
  std::int32_t getStripsPerTile() const { return stripsPerTile; }
  std::int32_t getRowsPerTile() const { return rowsPerTile; }

  // Tag readers: 0 taken, 1 missing, 2 another element class, 3 values
  // that differ (lists read with check).
  static std::int32_t getUIntTag(const TiffDirectory &directory, std::uint32_t tag, std::uint32_t &value);
  static std::int32_t getUShortTag(const TiffDirectory &directory, std::uint32_t tag, std::uint16_t &value);
  static std::int32_t getUShortListTag(const TiffDirectory &directory, std::uint32_t tag,
                                       std::vector<std::uint16_t> &values, bool check);
  // The first value of a numeric entry; false for another field type.
  static bool getTagAsDouble(const TiffTagEntry &entry, double &value);
  // The name of a Compression value, "UNKNOWN" for any other.
  static const char *compressionName(std::uint32_t compression);

 private:
  TiffDirectory *currentDirectory() const;
  void readAll(TiffDirectory &directory, ImaRectBuffer &target, std::int32_t width, std::int32_t height);
  void readTile(TiffDirectory &directory, ImaRectBuffer &target);
  void readStrips(TiffDirectory &directory, ImaRectBuffer &target);
  // WhiteIsZero samples turned into the BlackIsZero the colour space says.
  void invertWhiteIsZero(TiffDirectory &directory, ImaRectBuffer &target);
  void readGuarded(ImaRectBuffer &buffer, int n);

  DroskSmartPtr<TiffFileHolder> holder;
  std::vector<bool> tiledResolutions;
  // The file's directory of each resolution: undecodable ones are skipped.
  std::vector<std::uint32_t> directoryIndex;
  TiffImageFile *file = nullptr;
  // The file's size when it was opened: the most that its directories'
  // data can be, whatever their tags claim.
  std::uint64_t fileBytes = 0;
  bool validFile = false;
  std::int32_t stripsPerTile = 1;
  std::int32_t rowsPerTile = 0;
};
