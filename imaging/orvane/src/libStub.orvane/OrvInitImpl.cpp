/*
 * Starting the engine runs as one sequence: the install folder is recorded, the cache and the path
 * manager go into process-wide pointers, the factory table fills the manager, and the path
 * configuration selects which registered paths are initialised. An error from the services, the
 * parser or a path's initialisation becomes the status and ends the sequence, leaving what was
 * created for the destructor. Initialised paths are remembered by name, and terminate() looks
 * those names up again. The configuration text goes through a character-level tokeniser into a
 * small state machine. The debug handler is independent of all this and has its own lock.
 */
#include "OrvInitImpl.h"

#include <cctype>
#include <memory>
#include <sstream>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "OrvCache.h"
#include "OrvProcessingPathMgr.h"
#include "OrvRegisterCapabilityName.h"
#include "OrvRegisterTerminatedCapabilityName.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_init_impl {

const char *const kOrvInitImplFile = "src/libStub.orvane/OrvInitImpl";
const char *const kParse = "OrvInitImpl::parsePathConfigurationFile";

// These characters end a word even without white space around them, so "A=B" gives three tokens
// and a name cannot contain them.
bool isSeparator(int character) { return character == '=' || character == ',' || character == '[' || character == ']'; }

// The keyword has to be given in lower case, because only the word is folded. Both must end
// together: "PATH_NAMES" stops at i = 9, the keyword's end, but has 10 characters and so does not
// match.
bool equalsIgnoringCase(const std::string &word, const char *keyword) {
  std::size_t i = 0;
  for (; i < word.size() && keyword[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
  return i == word.size() && keyword[i] == '\0';
}

// The two keywords are reserved in either case: a path or capability called "excludes" comes back
// as kExcludesKeyword, and the parser then refuses it where it expects a name.
std::int32_t classify(const std::string &word) {
  if (word == "[") return OrvInitImpl::kOpenBracket;
  if (word == "]") return OrvInitImpl::kCloseBracket;
  if (word == ",") return OrvInitImpl::kComma;
  if (word == "=") return OrvInitImpl::kEquals;
  if (equalsIgnoringCase(word, "path_name")) return OrvInitImpl::kPathNameKeyword;
  if (equalsIgnoringCase(word, "excludes")) return OrvInitImpl::kExcludesKeyword;
  return OrvInitImpl::kWord;
}

OrvErrorPtr syntaxError(const char *expected, std::int32_t line) {
  return OrvError::createFromString(
      3, kParse, std::string("Error parsing pathConfig: ") + expected + " at line " + std::to_string(line),
      kOrvInitImplFile, __LINE__);
}

// The whole file as the system's text mode reads it: a CR before an LF is
// dropped. False when it cannot be opened.
bool readTextFile(const std::string &path, std::string &text) {
  drosk_platform::File file;
  if (!file.open(path, "rb")) return false;
  std::string raw;
  char buffer[4096];
  for (std::size_t count; (count = file.read(buffer, sizeof buffer)) > 0;) raw.append(buffer, count);
  text.clear();
  // A CR is dropped only when an LF follows directly: "a\r\nb" becomes "a\nb", while a lone CR, or
  // one that ends the file, is kept. The bound is tested first so that raw[i + 1] stays inside the
  // text.
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (raw[i] != '\r' || i + 1 == raw.size() || raw[i + 1] != '\n') text.push_back(raw[i]);
  return true;
}

// The registered handler together with the lock that guards it; an empty pointer means that none
// is registered.
struct DebugHandlerSlot {
  DroskMutex lock;
  std::unique_ptr<DebugHandler> handler;
};

DroskProcessWide<DebugHandlerSlot> debugHandlerSlot;

}  // namespace orv_init_impl

// The path classes come with the processing paths; until then their slots
// build nothing.
const OrvInitImpl::PathFactoryTable OrvInitImpl::engineFactories = {{
    {"OrvArchivePath", nullptr},
    {"OrvDcBalancePath", nullptr},
    {"OrvDcEnhancedPath", nullptr},
    {"OrvDcFastrayPath", nullptr},
    {"OrvDcPremiumPath", nullptr},
    {"OrvCnEnhancedPath", nullptr},
    {"OrvCnFastrayPath", nullptr},
    {"OrvCnOpticalPath", nullptr},
    {"OrvCnPremiumPath", nullptr},
    {"OrvCpBalancePath", nullptr},
    {"OrvCpFastrayPath", nullptr},
    {"OrvCpRestorePath", nullptr},
    {"OrvJpegDeblockPath", nullptr},
}};

const OrvInitImpl::PathFactoryTable *OrvInitImpl::pathFactories = &OrvInitImpl::engineFactories;

OrvInitImpl::OrvInitImpl(const std::string &installFolder, const std::string &cacheFolder,
                         std::uint32_t cacheBudget) {
  // After a failure the path manager may be null, so nothing below may run; the status is already
  // set.
  if (!createServices(installFolder, cacheFolder, cacheBudget)) return;
  // Exceptions from here on (running out of memory included) leave the
  // constructor: the start-up object reports them.
  std::list<OrvProcessingPathPtr> built;  // released at the end: the manager keeps the paths
  for (const PathFactory &factory : *pathFactories) {
    if (factory.make == nullptr) continue;
    const OrvProcessingPathPtr path(factory.make());
    if (path.isNull()) continue;
    built.push_back(path);
    orvPathMgr->registerPath(path->getName(), path);  // a refused path is simply absent
  }
  initializePaths(installFolder);
}

// The pointers are reset as well as deleted because other code takes a null orvPathMgr to mean
// that no engine exists: OrvOrder refuses construction on it, and terminate() returns early.
OrvInitImpl::~OrvInitImpl() {
  delete orvEngineCache;
  orvEngineCache = nullptr;
  delete orvPathMgr;
  orvPathMgr = nullptr;
}

// Works from pathNames, which holds just the paths whose initialize() succeeded, so a path that
// was skipped or failed is not asked to release anything. The manager can be null here when the
// creation step failed.
void OrvInitImpl::terminate() {
  if (orvPathMgr == nullptr) return;
  OrvRegisterTerminatedCapabilityName terminated(this);
  for (const std::string &name : pathNames) {
    OrvProcessingPathPtr path;
    if (orvPathMgr->findPath(name, path) == orvNoError && path) path->registerPathCapabilities(terminated);
  }
}

// Failure arrives in two ways: as an error returned by the guard around the allocations, or as the
// status of a service that was constructed but is unusable. Both end up in this object's status.
bool OrvInitImpl::createServices(const std::string &installFolder, const std::string &cacheFolder,
                                 std::uint32_t cacheBudget) {
  const char *const function = "OrvInitImpl::OrvInitImpl";
  const OrvErrorPtr caught = orvGuard({function, orv_init_impl::kOrvInitImplFile, __LINE__}, [&] {
    orvInstallFolder() = installFolder;
    orvEngineCache = new OrvCache(cacheBudget, cacheFolder);
    // A cache with an error status ends the step before a path manager is made; the loop after the
    // guard then picks up that status.
    if (orvEngineCache->getError() != orvNoError) return orvNoError;
    orvPathMgr = new OrvProcessingPathMgr();
    return orvNoError;
  });
  if (caught != orvNoError) {
    setStatus(orvPropagateError(caught, function, orv_init_impl::kOrvInitImplFile, __LINE__));
    return false;
  }
  // The cache comes first, so its error is the one reported. The path manager is still null when
  // the cache failed, hence the null test.
  for (const OrvObject *service : {static_cast<const OrvObject *>(orvEngineCache),
                                   static_cast<const OrvObject *>(orvPathMgr)})
    if (service != nullptr && service->getError() != orvNoError) {
      setStatus(service->getError());
      return false;
    }
  return true;
}

// A configuration file that cannot be opened, is empty or holds only comments has the same effect:
// each registered path is initialised with nothing excluded. A syntax error, by contrast, stops
// the start before a single path is initialised, even if earlier entries were well formed.
void OrvInitImpl::initializePaths(const std::string &installFolder) {
  std::list<OrvPathConfigEntry> entries;
  std::string text;
  if (orv_init_impl::readTextFile(installFolder + "\\" + orvParameterRoot + "\\pathConfiguration.dpi", text)) {
    std::istringstream stream(text);
    const OrvErrorPtr error = parsePathConfigurationFile(stream, entries);
    if (error != orvNoError) {
      setStatus(error);
      return;
    }
  }
  if (entries.empty()) {
    std::list<std::string> names;
    const OrvErrorPtr error = orvPathMgr->getRegisteredPathNames(names);
    if (error != orvNoError) {
      setStatus(error);
      return;
    }
    for (const std::string &name : names) entries.push_back(OrvPathConfigEntry{name, {}});
  }
  OrvRegisterCapabilityName registrar(this);
  for (const OrvPathConfigEntry &entry : entries) {
    OrvProcessingPathPtr path;
    // A configured name that the manager does not know is passed over without an error, so one
    // configuration may name paths that this engine does not build.
    if (orvPathMgr->findPath(entry.pathName, path) != orvNoError || path.isNull()) continue;
    const OrvErrorPtr error = path->initialize(installFolder, entry.excludedNames, registrar);
    if (error != orvNoError) {
      setStatus(error);
      return;
    }
    // Recorded after success only. If the second of three paths fails, the list holds the first
    // alone, and terminate() still reaches that one.
    pathNames.push_back(entry.pathName);
  }
}

// Skips white space and comments, then gathers one word or a single separator. `token` is written
// only when a word or separator is returned; for end of input, a failed stream or an overlong word
// it keeps its old value.
std::int32_t OrvInitImpl::nextPathConfigToken(std::istream &stream, std::string &token, std::int32_t &line) {
  if (stream.eof()) return kEndOfInput;
  if (!stream.good()) return kStreamFailed;
  std::string word;
  // Goes round again when the inner loop stopped at white space with nothing gathered, so runs of
  // blanks and empty lines yield no token.
  for (;;) {
    bool ended = false;
    for (;;) {
      const int character = stream.get();
      if (character == std::char_traits<char>::eof()) {
        ended = true;
        break;
      }
      if (std::isspace(character)) {
        if (character == '\n') ++line;
        break;
      }
      if (character == '#') {
        int skipped = 0;
        do skipped = stream.get();
        while (skipped != '\n' && skipped != std::char_traits<char>::eof());
        if (skipped == std::char_traits<char>::eof()) return kEndOfInput;
        ++line;
        continue;
      }
      if (orv_init_impl::isSeparator(character)) {
        // A separator met first is the token itself. One that ends a word is put back for the next
        // call: "A=B" returns "A" with "=" unread, then "=", then "B".
        if (word.empty())
          word.assign(1, static_cast<char>(character));
        else
          stream.unget();
        break;
      }
      // Tested before appending, so a word of 1023 characters is accepted and the 1024th character
      // refuses it.
      if (word.size() == kMaxWordLength) return kWordTooLong;
      word.push_back(static_cast<char>(character));
    }
    if (!word.empty()) break;
    if (ended) return kEndOfInput;
  }
  token = word;
  return orv_init_impl::classify(word);
}

// The state says what was read last: 0 start, 1 a closed exclusion list, 2 PATH_NAME, 3 its "=", 4
// the path's name, 5 EXCLUDES, 6 "[", 7 a capability name, 8 a comma. "PATH_NAME = A EXCLUDES [x,
// y]" runs 0, 2, 3, 4, 5, 6, 7, 8, 7, 1 and yields A with x and y. Input may end in states 0, 1
// and 4 only. After an error `entries` may already hold the entries completed before it.
OrvErrorPtr OrvInitImpl::parsePathConfigurationFile(std::istream &stream, std::list<OrvPathConfigEntry> &entries) {
  using orv_init_impl::syntaxError;
  return orvGuard({orv_init_impl::kParse, orv_init_impl::kOrvInitImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    entries.clear();
    std::int32_t line = 1;
    std::int32_t state = 0;
    OrvPathConfigEntry current;
    std::string token;
    for (;;) {
      const std::int32_t kind = nextPathConfigToken(stream, token, line);
      if (kind == kWordTooLong)
        return OrvError::createFromString(
            3, orv_init_impl::kParse,
            "Error parsing pathConfig: Word of more than 1023 characters at line " + std::to_string(line),
            orv_init_impl::kOrvInitImplFile, __LINE__);
      switch (state) {
        case 0:
        case 1:
          if (kind == kEndOfInput) return orvNoError;
          if (kind != kPathNameKeyword) return syntaxError("Expected PATH_NAME", line);
          current = OrvPathConfigEntry();
          state = 2;
          break;
        case 2:
          if (kind != kEquals) return syntaxError("Expected =", line);
          state = 3;
          break;
        case 3:
          if (kind != kWord) return syntaxError("Expected name for a path", line);
          current.pathName = token;
          state = 4;
          break;
        case 4:
          // Without EXCLUDES, an entry is known to be complete only when the next entry or the end
          // of input appears. The PATH_NAME just read already opens the next entry, so the state
          // goes to 2 and not back to 1.
          if (kind == kEndOfInput || kind == kPathNameKeyword) entries.push_back(current);
          if (kind == kEndOfInput) return orvNoError;
          if (kind == kPathNameKeyword) {
            current = OrvPathConfigEntry();
            state = 2;
          } else if (kind == kExcludesKeyword) {
            state = 5;
          } else {
            return syntaxError("Expected , or EXCLUDES", line);
          }
          break;
        case 5:
          if (kind != kOpenBracket)
            return OrvError::create(3, orv_init_impl::kParse, "Expected a [ following EXCLUDE",
                                    orv_init_impl::kOrvInitImplFile, __LINE__);
          state = 6;
          break;
        case 6:
        case 8:
          // States 6 and 8 share this test, so an empty list "[]" and a trailing comma "[x,]" are
          // both refused.
          if (kind != kWord) return syntaxError("Expected capability name", line);
          current.excludedNames.push_back(token);
          state = 7;
          break;
        default:  // 7: after a capability name
          if (kind == kComma) {
            state = 8;
          } else if (kind == kCloseBracket) {
            entries.push_back(current);
            state = 1;
          } else {
            return syntaxError("Expected , or ]", line);
          }
          break;
      }
    }
  });
}

// The clone is made before the lock is taken. `held` is destroyed before `copy`, so the previous
// handler, swapped into `copy`, is deleted after the lock is released; keep the declarations in
// this order.
void OrvInitImpl::setDebugHandler(const DebugHandler *handler) {
  orv_init_impl::DebugHandlerSlot &slot = orv_init_impl::debugHandlerSlot.get();
  std::unique_ptr<DebugHandler> copy(handler != nullptr ? handler->clone() : nullptr);
  DroskMutexLock held(&slot.lock);
  slot.handler.swap(copy);
}

// Cloning happens under the lock, since a concurrent setDebugHandler could otherwise delete the
// handler while it is being copied.
DebugHandler *OrvInitImpl::cloneDebugHandler() {
  orv_init_impl::DebugHandlerSlot &slot = orv_init_impl::debugHandlerSlot.get();
  DroskMutexLock held(&slot.lock);
  return slot.handler ? slot.handler->clone() : nullptr;
}
