// The noise tables of the parameter folder and the choice of one per
// scene. At start-up every ".tbl" file of <install>\dataPathItems\noiseTable
// goes into the parameter cache and the rules of "noiseTable.map" into a
// process-wide key selector; per scene the selector names a key, and the
// table of that key is read from the cache once and shared from then on:
// every later caller of the key gets the same object (and must dup it to
// change it). The selector and the table map each have their own lock and
// the two are never held together.
#pragma once

#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvNoiseTable.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvSceneContext.h"

class OrvNoiseTableCapabilityImpl : public OrvObject {
 public:
  // Keeps nothing of the scene: the state is the process's.
  explicit OrvNoiseTableCapabilityImpl(const OrvScenePtr &scene);
  ~OrvNoiseTableCapabilityImpl() override;

  // The folder <install>\dataPathItems\noiseTable.
  static OrvErrorPtr initialize();
  // Installs the folder's tables and its default mapping, checks that every
  // key the mapping names is installed and that it has a default, and then
  // takes its rules. A failure leaves the previous rules in place.
  static OrvErrorPtr initialize(const std::string &folder);
  // `key` empty: the key made from the file name.
  static OrvErrorPtr installDpi(OrvDPI &dpi, std::string key, const std::string &fileName);
  // The file name from its first "noiseTable" on, extension included.
  static OrvErrorPtr generateKey(const std::string &fileName, std::string &key);
  static OrvErrorPtr selectNoiseTableKey(const OrvSceneContextPtr &context, std::string &key);
  // The shared table of the key selected for the context.
  static OrvErrorPtr selectNoiseTable(const OrvSceneContextPtr &context, OrvNoiseTablePtr &table);

  // "OrvNoiseTableCapabilityImpl:" and the rules.
  std::ostream &print(std::ostream &stream);
};
