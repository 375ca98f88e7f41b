// The file-name state that file kernels inherit: the name (kept wide),
// whether it came wide, the open mode, whether the file is open and whether
// it stays open between renders.
#pragma once

#include <string>

class ImaFile {
 public:
  ImaFile(const std::string &name, bool keepOpen, const std::string &mode);
  ImaFile(const std::u16string &name, bool keepOpen, const std::string &mode);
  virtual ~ImaFile();
  virtual void close() = 0;
  virtual bool open() = 0;

  // "?" for each character without a single-byte form.
  std::string getNarrowName() const;
  std::u16string getWideName() const { return name; }

  bool isOpen = false;
  bool keepOpen;
  bool wideName;
  std::u16string name;
  std::string mode;
};
