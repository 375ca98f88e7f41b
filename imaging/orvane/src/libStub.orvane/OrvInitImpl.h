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
  // slot without a maker builds nothing (its path class is not there yet).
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
  // A new clone of the registered handler for the caller to own, or null.
  static DebugHandler *cloneDebugHandler();

  // The outcome is the status; what was created stays installed until the
  // engine is deleted, also when it failed.
  OrvInitImpl(const std::string &installFolder, const std::string &cacheFolder, std::uint32_t cacheBudget);
  OrvInitImpl(const OrvInitImpl &) = delete;
  OrvInitImpl &operator=(const OrvInitImpl &) = delete;
  // Deletes the process-wide cache and path manager, whoever made them.
  ~OrvInitImpl() override;

  // For each path initialised, in that order, found by name: its
  // registerPathCapabilities with one register of terminated capability
  // names for the run, so a capability shared by several paths is released
  // once. Look-up errors are dropped; nothing is reported.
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
