// A transform's file name, kept as the narrow attribute "file_name" and the
// wide attribute "wfile_name" in step: a change of either invalidates the
// transform, then updates the other without a further notice.
#pragma once

#include <string>

#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

class ImaFilenameAttribute : public virtual ImaTransform {
 public:
  explicit ImaFilenameAttribute(const std::string &name);
  explicit ImaFilenameAttribute(const std::u16string &name);
  ImaFilenameAttribute(const ImaFilenameAttribute &other);
  ~ImaFilenameAttribute() override;

  // Called after either name changed.
  virtual void fileNameChanged();

  std::u16string getWideName() const;
  // Always derived from the wide name; empty when that does not convert.
  std::string getName() const;
  void setWideName(const std::u16string &name);
  // False with a message when there is no usable name.
  bool checkFileName(bool wideAllowed, std::string &message) const;

  void syncWideFromNarrow(const DroskSmartPtr<ImaAttribute> &changed);
  void syncNarrowFromWide(const DroskSmartPtr<ImaAttribute> &changed);

  // Not owned: the transform's attributes.
  ImaSimpleAttribute<std::string> *fileName = nullptr;
  ImaSimpleAttribute<std::u16string> *wideFileName = nullptr;

 private:
  void declareNames();
};
