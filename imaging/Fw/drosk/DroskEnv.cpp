/*
 * Keeps named text settings in one map and, beside them, atomic flags that hold the same facts in
 * a form that is cheap to read. The State constructor stores the default switches, probes the
 * machine and registers the callbacks, in that order. After that, set changes a text and notifies
 * the entry's callbacks, while the flag setters write the flag first and its text second. Flag
 * readers call state.get() before loading, so the probe has run by then. The probe and the flag
 * setters run under settingsLock; the map is guarded by storeLock_.
 */
#include "DroskEnv.h"

#include <map>
#include <memory>
#include <vector>

#include "DroskEnvFlags.h"
#include "DroskEnvStringCallbacks.h"
#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "DroskTextConversion.h"

std::atomic<bool> DroskEnvFlags::optimization{true};
std::atomic<bool> DroskEnvFlags::integerKernel{false};
std::atomic<bool> DroskEnvFlags::intelJpeg{false};
std::atomic<bool> DroskEnvFlags::tiffMemMap{true};
std::atomic<bool> DroskEnvFlags::disableThumbnail{false};
std::atomic<std::int32_t> DroskEnvFlags::exifValidation{1};
std::atomic<bool> DroskEnvFlags::intelMmx{false};
std::atomic<bool> DroskEnvFlags::wideFileNames{false};
std::atomic<bool> DroskEnvFlags::znTiff{false};
std::atomic<bool> DroskEnvFlags::conditionalMoves{false};
std::atomic<std::int32_t> DroskEnvFlags::osMajorVersion{0};
std::atomic<std::int32_t> DroskEnvFlags::osMinorVersion{0};
std::atomic<std::int32_t> DroskEnvFlags::osRevision{0};

namespace drosk_env {

// An entry lives as long as its setting: removing the setting drops its callbacks too, and a later
// set of the same name starts with an empty list.
struct Entry {
  std::u16string value;
  char replacement = 0;
  bool narrowNotifications = false;
  std::string fallback;
  // Shared with the snapshots that callbacks are run from, so a removal on
  // another thread never deletes a callback that is still running.
  std::vector<std::shared_ptr<DroskEnvCallback>> callbacks;
};

enum class Notice { read, changed, removed };

void notify(const std::u16string &name, const Entry &snapshot, Notice notice) {
  if (snapshot.callbacks.empty()) return;
  std::string narrowName, narrowValue;
  if (snapshot.narrowNotifications) {
    narrowName = narrowFromWide(name, snapshot.replacement, snapshot.fallback);
    narrowValue = narrowFromWide(snapshot.value, snapshot.replacement, snapshot.fallback);
  }
  for (const auto &callback : snapshot.callbacks) {
    if (snapshot.narrowNotifications) {
      if (notice == Notice::read) callback->valueRead(narrowName, narrowValue);
      if (notice == Notice::changed) callback->valueChanged(narrowName, narrowValue);
      if (notice == Notice::removed) callback->settingRemoved(narrowName, narrowValue);
    } else {
      if (notice == Notice::read) callback->valueRead(name, snapshot.value);
      if (notice == Notice::changed) callback->valueChanged(name, snapshot.value);
      if (notice == Notice::removed) callback->settingRemoved(name, snapshot.value);
    }
  }
}

// Starts at the top four bits and always writes eight digits, so 0x683 becomes "0x00000683", a
// form that readWord can parse back.
std::u16string hexWord(std::uint32_t word) {
  static const char16_t kDigits[] = u"0123456789abcdef";
  std::u16string text = u"0x";
  for (int shift = 28; shift >= 0; shift -= 4) text.push_back(kDigits[(word >> shift) & 0xF]);
  return text;
}

std::u16string decimal(std::int32_t value) { return wideFromNarrow(std::to_string(value)); }

class State {
 public:
  State();

  void set(const std::u16string &name, const std::u16string &value);
  std::u16string get(const std::u16string &name);
  bool registerCallback(const std::u16string &name, DroskEnvCallback *callback);
  bool setFlag(std::atomic<bool> &flag, const std::u16string &name, bool on);

  DroskMutex settingsLock;
  drosk_platform::ThreadLocalSlot updating;

 private:
  void probeMachine();

  DroskMutex storeLock_;
  std::map<std::u16string, Entry> store_;
};

// Marks the calling thread as the one whose setter keeps the flags, for as
// long as it holds the settings lock.
class UpdatingMark {
 public:
  // lock_ is declared before slot_, so the lock is held before the thread is marked. The State
  // comes in by reference because probeMachine uses this class while the State is still being
  // constructed.
  explicit UpdatingMark(State &state) : lock_(&state.settingsLock), slot_(state.updating) { slot_.set(&slot_); }
  // The body runs before the members are destroyed, so the mark is cleared while the lock is still
  // held.
  ~UpdatingMark() { slot_.set(nullptr); }

 private:
  DroskMutexLock lock_;
  drosk_platform::ThreadLocalSlot &slot_;
};

State::State() {
  // These names must exist before the callbacks below are registered, since registerCallback turns
  // away a name that has no entry.
  const std::pair<const char16_t *, const char16_t *> switches[] = {
      {u"Optimization", u"true"}, {u"IntegerKernel", u"false"},    {u"IntelJPEG", u"false"},
      {u"ZnTiff", u"false"},      {u"TiffMemMap", u"true"},        {u"ThumbnailRes", u"false"},
      {u"ExifValidation", u"ExifTrustMetadata"}};
  for (const auto &[name, value] : switches) set(name, value);

  // The integer kernels start off, text and flag alike: they are faster for
  // some resamplings and slower for others (the 8-bit phase tables, bicubic
  // sizes, the dye fade's low-pass), and the interface switches them on
  // when it starts in any case.

  DroskEnvFlags::optimization = true;
  DroskEnvFlags::integerKernel = false;
  DroskEnvFlags::intelJpeg = false;
  DroskEnvFlags::tiffMemMap = true;
  DroskEnvFlags::disableThumbnail = false;
  // 1 is what "ExifTrustMetadata" stands for in drosk_env_apply::exifValidation. Text and flag are
  // set to agree by hand, as no callback is there yet to do it.
  DroskEnvFlags::exifValidation = 1;
  DroskEnvFlags::znTiff = false;

  probeMachine();

  // Registered last, so the stores above notify nobody. The ProcessorInfo callback, for one, calls
  // DroskEnv::updatingOnThisThread(), which would ask for the state while it is still being
  // constructed.
  const std::pair<const char16_t *, DroskEnvCallback *> callbacks[] = {
      {u"Platform", new DroskPlatformStringCallback},
      {u"ProcessorInfo", new DroskProcessorInfoStringCallback},
      {u"OS", new DroskOSStringCallback},
      {u"OSMajorVersion", new DroskOSMajorVersionStringCallback},
      {u"OSMinorVersion", new DroskOSMinorVersionStringCallback},
      {u"OSRevision", new DroskRevisionStringCallback},
      {u"Optimization", new DroskOptimizationStringCallback},
      {u"IntegerKernel", new DroskIntegerKernelStringCallback},
      {u"IntelJPEG", new DroskUseIntelJpegStringCallback},
      {u"ZnTiff", new DroskUseZnTiffStringCallback},
      {u"TiffMemMap", new DroskUseTiffMemMapStringCallback},
      {u"ThumbnailRes", new DroskDisableThumbnailStringCallback},
      {u"ExifValidation", new DroskExifValidationStringCallback}};
  // A probed setting left unset takes no callback.
  for (const auto &[name, callback] : callbacks)
    if (registerCallback(name, callback)) delete callback;
}

void State::probeMachine() {
  UpdatingMark mark(*this);
  const drosk_platform::MachineInfo info = drosk_platform::probeMachine();
  // On other machines both words stay 0, which stores "0x00000000 0x00000000" and leaves the two
  // feature flags off.
  const bool identify = (info.intel32Architecture && info.ntFamily && info.processorLevel >= 5) ||
                        (info.windows9xFamily && info.processorType == 586);
  std::uint32_t signature = 0, features = 0;
  if (identify && !drosk_platform::processorIdentification(signature, features)) signature = features = 0;
  set(u"ProcessorInfo", hexWord(signature) + u" " + hexWord(features));
  DroskEnvFlags::conditionalMoves = (features & (1u << 15)) != 0;

  if ((features & (1u << 23)) != 0) {
    set(u"Platform", u"INTEL_MMX");
    DroskEnvFlags::intelMmx = true;
  } else {
    DroskEnvFlags::intelMmx = false;
    // Without an identified processor "Platform" gets no entry here, so the constructor deletes
    // its callback instead of registering it.
    if (identify) set(u"Platform", u"INTEL_PC");
  }

  if (info.ntFamily) {
    set(u"OS", u"Windows NT");
    DroskEnvFlags::wideFileNames = true;
  } else if (identify) {
    set(u"OS", u"Windows 95");
    DroskEnvFlags::wideFileNames = false;
  }

  set(u"OSMajorVersion", decimal(info.majorVersion));
  set(u"OSMinorVersion", decimal(info.minorVersion));
  set(u"OSRevision", u"0");
  // sizeof counts the closing zero, so sizeof - 1 is the 13 characters of the prefix. "Service
  // Pack 3" has 14 and stores "3". The text must be longer than the prefix, because an empty value
  // would remove the "OSRevision" entry just stored.
  static const char kServicePack[] = "Service Pack ";
  if (info.ntFamily && info.servicePack.compare(0, sizeof kServicePack - 1, kServicePack) == 0 &&
      info.servicePack.size() > sizeof kServicePack - 1)
    set(u"OSRevision", wideFromNarrow(info.servicePack.substr(sizeof kServicePack - 1)));
  // The callbacks are not registered yet: the kept numbers start from the
  // texts just stored.
  drosk_env_apply::osMajorVersion(get(u"OSMajorVersion"));
  drosk_env_apply::osMinorVersion(get(u"OSMinorVersion"));
  drosk_env_apply::osRevision(get(u"OSRevision"));
}

void State::set(const std::u16string &name, const std::u16string &value) {
  Entry snapshot;
  Notice notice = Notice::changed;
  {
    DroskMutexLock lock(&storeLock_);
    const auto found = store_.find(name);
    if (found == store_.end()) {
      // A new setting has no callbacks, so nobody is notified; an empty value for an unknown name
      // does nothing.
      if (!value.empty()) store_[name].value = value;
      return;
    }
    if (!value.empty()) {
      found->second.value = value;
      // The whole entry is copied, callback pointers included, so the notification does not depend
      // on the map once the lock is gone. Old and new values are not compared: storing an equal
      // value notifies as well.
      snapshot = found->second;
    } else {
      // Moving keeps the last value for settingRemoved and takes the callbacks out before the
      // entry is erased.
      snapshot = std::move(found->second);
      store_.erase(found);
      notice = Notice::removed;
    }
  }
  notify(name, snapshot, notice);
  // A removed entry's callbacks die with the snapshot.
}

std::u16string State::get(const std::u16string &name) {
  Entry snapshot;
  {
    DroskMutexLock lock(&storeLock_);
    const auto found = store_.find(name);
    if (found == store_.end()) return std::u16string();
    snapshot = found->second;
  }
  notify(name, snapshot, Notice::read);
  // This is the value copied under the lock; a callback that changes the setting during valueRead
  // does not alter the answer.
  return snapshot.value;
}

bool State::registerCallback(const std::u16string &name, DroskEnvCallback *callback) {
  DroskMutexLock lock(&storeLock_);
  const auto found = store_.find(name);
  if (found == store_.end()) return true;
  // The shared pointer takes ownership here, so the callback has to come from new and the caller
  // must not delete it afterwards.
  found->second.callbacks.emplace_back(callback);
  found->second.narrowNotifications = false;
  return false;
}

bool State::setFlag(std::atomic<bool> &flag, const std::u16string &name, bool on) {
  UpdatingMark mark(*this);
  // Flag and text are written under one hold of the settings lock. Callbacks of the name run
  // inside set with that lock still held, and can tell so from updatingOnThisThread().
  flag = on;
  set(name, on ? u"true" : u"false");
  return on;
}

DroskProcessWide<State> state;

// Makes sure the start-up has run (one atomic load once it has), then reads
// the flag without a lock.
template <class T>
T readFlag(const std::atomic<T> &flag) {
  state.get();
  return flag.load(std::memory_order_relaxed);
}

}  // namespace drosk_env

void DroskEnv::set(const std::u16string &name, const std::u16string &value) { drosk_env::state.get().set(name, value); }
std::u16string DroskEnv::get(const std::u16string &name) { return drosk_env::state.get().get(name); }
bool DroskEnv::registerCallback(const std::u16string &name, DroskEnvCallback *callback) {
  return drosk_env::state.get().registerCallback(name, callback);
}

bool DroskEnv::setIntegerKernel(bool on) {
  return drosk_env::state.get().setFlag(DroskEnvFlags::integerKernel, u"IntegerKernel", on);
}
bool DroskEnv::setOptimization(bool on) {
  return drosk_env::state.get().setFlag(DroskEnvFlags::optimization, u"Optimization", on);
}
bool DroskEnv::setIntelJpeg(bool on) { return drosk_env::state.get().setFlag(DroskEnvFlags::intelJpeg, u"IntelJPEG", on); }

bool DroskEnv::optimization() { return drosk_env::readFlag(DroskEnvFlags::optimization); }
bool DroskEnv::integerKernel() { return drosk_env::readFlag(DroskEnvFlags::integerKernel); }
bool DroskEnv::isIntelMmx() { return drosk_env::readFlag(DroskEnvFlags::intelMmx); }
bool DroskEnv::intelJpeg() { return drosk_env::readFlag(DroskEnvFlags::intelJpeg); }
bool DroskEnv::tiffMemMap() { return drosk_env::readFlag(DroskEnvFlags::tiffMemMap); }
bool DroskEnv::disableThumbnail() { return drosk_env::readFlag(DroskEnvFlags::disableThumbnail); }
std::int32_t DroskEnv::exifValidation() { return drosk_env::readFlag(DroskEnvFlags::exifValidation); }
bool DroskEnv::wideFileNames() { return drosk_env::readFlag(DroskEnvFlags::wideFileNames); }
bool DroskEnv::znTiff() { return drosk_env::readFlag(DroskEnvFlags::znTiff); }
bool DroskEnv::hasConditionalMoves() { return drosk_env::readFlag(DroskEnvFlags::conditionalMoves); }
std::int32_t DroskEnv::osMajorVersion() { return drosk_env::readFlag(DroskEnvFlags::osMajorVersion); }
std::int32_t DroskEnv::osMinorVersion() { return drosk_env::readFlag(DroskEnvFlags::osMinorVersion); }
std::int32_t DroskEnv::osRevision() { return drosk_env::readFlag(DroskEnvFlags::osRevision); }

DroskMutex &DroskEnv::settingsLock() { return drosk_env::state.get().settingsLock; }
// The slot belongs to the calling thread: while one thread is inside a setter, the others still
// get false here.
bool DroskEnv::updatingOnThisThread() { return drosk_env::state.get().updating.get() != nullptr; }
