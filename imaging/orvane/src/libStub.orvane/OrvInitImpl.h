// The engine: it creates the process-wide cache and processing-path manager,
// builds and registers the processing paths, reads the path configuration
// (pathConfiguration.dpi: "PATH_NAME = <path> [EXCLUDES [ <name>, ... ]]"
// entries, "#" comments to the end of a line) and initialises the configured
// paths. Made and deleted by OrvInit under the engine lock.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <list>
#include <string>

#include "DebugHandler.h"
#include "OrvError.h"
#include "OrvObject.h"
#include "OrvPathConfigEntry.h"
#include "OrvProcessingPath.h"

class OrvInitImpl : public OrvObject {
 public:
  // A processing path that the engine builds: its class and its maker. A
  // slot without a maker builds nothing (a test's table may leave one out).
  struct PathFactory {
    const char *className;
    OrvProcessingPath *(*make)();
  };
  static constexpr std::size_t kPathCount = 13;
  using PathFactoryTable = std::array<PathFactory, kPathCount>;
  // The engine's paths in the order they are built and registered.
  static const PathFactoryTable engineFactories;
  // What start-up builds from: the engine's own table unless a test has put
  // one of fake paths in its place.
  static const PathFactoryTable *pathFactories;

  // The handler through which analyses write their debug images, kept as
  // a clone of the caller's (null: none). One for the process.
  static void setDebugHandler(const DebugHandler *handler);
  // A new clone of the registered handler for the caller to own, or null;
  // `registered` (when given) tells whether a handler was registered, so
  // that a caller can tell "none" from a clone that failed.
  static DebugHandler *cloneDebugHandler(bool *registered = nullptr);

  // The outcome is the status; what was created stays installed until the
  // engine is deleted, also when it failed.
  OrvInitImpl(const std::string &installFolder, const std::string &cacheFolder, std::uint32_t cacheBudget);
  OrvInitImpl(const OrvInitImpl &) = delete;
  OrvInitImpl &operator=(const OrvInitImpl &) = delete;
  // Deletes the process-wide cache and path manager, whoever made them.
  ~OrvInitImpl() override;

  // The engine's end step: every initialised path, in the order it was
  // initialised, releases the class-wide data of its capabilities (each
  // capability once). A path that cannot be found is skipped; nothing is
  // reported.
  void terminate();

  // The paths initialised, in that order.
  std::list<std::string> pathNames;
  // Served by OrvRegisterCapabilityName and OrvRegisterTerminatedCapabilityName.
  std::list<std::string> capabilityNames;
  std::list<std::string> terminatedCapabilityNames;

  // Token kinds of the configuration reader.
  enum PathConfigToken : std::int32_t {
    kStreamFailed = 0,
    kEndOfInput = 1,
    kPathNameKeyword = 2,
    kExcludesKeyword = 3,
    kEquals = 4,
    kComma = 5,
    kOpenBracket = 6,
    kCloseBracket = 7,
    kWord = 8,
    // A word longer than kMaxWordLength: the file is refused rather than a
    // name cut short.
    kWordTooLong = 9,
  };
  static constexpr std::size_t kMaxWordLength = 1023;

  // The next token; `line` counts the line feeds read so far (from 1).
  static std::int32_t nextPathConfigToken(std::istream &stream, std::string &token, std::int32_t &line);
  // The entries of a configuration in file order (the list is emptied
  // first); error 3 with the line of the offending token.
  static OrvErrorPtr parsePathConfigurationFile(std::istream &stream, std::list<OrvPathConfigEntry> &entries);

 private:
  // The creation step: the cache and the path manager; false when it failed.
  bool createServices(const std::string &installFolder, const std::string &cacheFolder, std::uint32_t cacheBudget);
  void initializePaths(const std::string &installFolder);
};
