// The description of a library: its name, version and authors.
#pragma once

#include <string>

class LibraryInfo {
 public:
  LibraryInfo(const char *name_, const char *version_, const char *authors_)
      : name(name_), version(version_), authors(authors_) {}
  virtual ~LibraryInfo();

  std::string name;
  std::string version;
  std::string authors;
};
