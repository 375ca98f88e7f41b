// The colour engine's start-up object: one engine per process. Creating it
// starts the engine from its install folder (under the engine lock);
// deleting it ends the engine. The outcome of the start is the status.
#pragma once

#include <string>

#include "OrvInitImpl.h"
#include "OrvObject.h"

class OrvInit : public OrvObject {
 public:
  // Refused (code 3) while another engine exists, started or failed.
  explicit OrvInit(const char *installFolder);
  OrvInit(const OrvInit &) = delete;
  OrvInit &operator=(const OrvInit &) = delete;
  ~OrvInit() override;

  // Lets every path that the start initialised release its capabilities'
  // process-wide data; nothing to do without the engine.
  void terminate();

  // A copy of the install folder of the last start.
  static std::string installPath();

  // The engine, also when it failed (its services stay installed until this
  // object is deleted); null when the start was refused or threw.
  OrvInitImpl *impl = nullptr;
};
