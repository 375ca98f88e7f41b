// The flesh parameter file (flesh-srcType-metric-<source>-<metric>.dpi):
// the settings of the flesh analysis and the names of its probability
// tables, belief network and 3-D table. Reading a file also reads the
// network and the 3-D table that it names, from files beside it, into the
// process-wide registries, once per key.
//
// The byte image that the cache keeps is the model's fields at the native
// library's offsets with every pointer written as zero; reading it back
// finds the network by its key again, so no image carries an address.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "BnTree.h"
#include "FleshModel.h"
#include "Iem3DLut.h"
#include "OrvDPI.h"

class OrvFleshDPI : public OrvDPI {
 public:
  static constexpr std::uint32_t kByteSize = 24984;

  OrvFleshDPI();
  // The default model, then the file; a failure is the status.
  explicit OrvFleshDPI(const std::string &path);
  OrvFleshDPI(const OrvFleshDPI &other);
  OrvFleshDPI &operator=(const OrvFleshDPI &other);
  ~OrvFleshDPI() override;

  OrvErrorPtr readAscii(const std::string &path);

  // "OrvFleshDPI <address> :", the model and a line end.
  std::ostream &print(std::ostream &stream) override;
  OrvDPI *clone() override;
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  // The registries (never throwing).
  static OrvErrorPtr find3DLut(Iem3DLut &table, const std::string &key, bool &found);
  static OrvErrorPtr findBnTree(std::shared_ptr<const BnTree> &network, const std::string &key, bool &found);
  static OrvErrorPtr save3DLut(const std::string &key, const Iem3DLut &table);
  static OrvErrorPtr saveBnTree(const std::string &key, std::shared_ptr<const BnTree> network);
  static OrvErrorPtr read3DLut(const std::string &path, Iem3DLut &table);
  static OrvErrorPtr readBnTree(const std::string &path, std::shared_ptr<const BnTree> &network);

  FleshModel model;
};
