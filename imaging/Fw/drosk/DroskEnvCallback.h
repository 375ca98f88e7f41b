// A change callback of one process setting. Every notification does nothing
// unless a subclass overrides it; a setting tells its callbacks in wide
// text, or in narrow text when it asks for narrow notifications.
#pragma once

#include <string>

class DroskEnvCallback {
 public:
  virtual ~DroskEnvCallback() = default;
  virtual void valueRead(const std::u16string &, const std::u16string &) {}
  virtual void valueRead(const std::string &, const std::string &) {}
  virtual void valueChanged(const std::u16string &, const std::u16string &) {}
  virtual void valueChanged(const std::string &, const std::string &) {}
  virtual void settingRemoved(const std::u16string &, const std::u16string &) {}
  virtual void settingRemoved(const std::string &, const std::string &) {}
};
