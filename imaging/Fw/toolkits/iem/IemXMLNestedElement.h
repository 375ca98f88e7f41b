// An element holding other elements, each on lines of its own, between
// ` <name>` and ` </name>`.
#pragma once

#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "IemXMLBase.h"

class IemXMLNestedElement : public IemXMLBase {
 public:
  explicit IemXMLNestedElement(const std::string &name_) : IemXMLBase(name_) {}
  IemXMLNestedElement(const std::string &name_, const std::vector<DroskSmartPtr<IemXMLBase>> &children_)
      : IemXMLBase(name_), children(children_) {}
  ~IemXMLNestedElement() override;

  void addChild(const DroskSmartPtr<IemXMLBase> &child) { children.push_back(child); }

  std::ostream &write(std::ostream &stream) const override;
  void read(std::istream &stream) override;
  // Clones of every child, in order.
  IemXMLBase *clone() const override;

  std::vector<DroskSmartPtr<IemXMLBase>> children;
};
