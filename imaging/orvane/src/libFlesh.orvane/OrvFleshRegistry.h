// The process-wide registries of the flesh detection: the belief networks
// and 3-D tables that the parameter files name, each read from disk once
// and kept by its key until the flesh capability is released. Every access
// holds the registry's lock; a network is handed out shared, so a holder
// keeps it even after the registry let it go.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "BnTree.h"
#include "DroskMutex.h"
#include "Iem3DLut.h"

class OrvFleshRegistry {
 public:
  static OrvFleshRegistry &instance();

  bool findBnTree(const std::string &key, std::shared_ptr<const BnTree> &network);
  bool find3DLut(const std::string &key, Iem3DLut &table);
  void saveBnTree(const std::string &key, std::shared_ptr<const BnTree> network);
  void save3DLut(const std::string &key, const Iem3DLut &table);
  // Empties both registries.
  void clear();

 private:
  DroskMutex lock;
  std::map<std::string, std::shared_ptr<const BnTree>> networks;
  std::map<std::string, Iem3DLut> tables;
};
