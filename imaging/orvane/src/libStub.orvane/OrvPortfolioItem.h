// A named item of a scene's portfolio (the analysis image above all); the
// portfolio owns its items.
#pragma once

#include <ostream>
#include <string>

class OrvPortfolioItem {
 public:
  explicit OrvPortfolioItem(const std::string &itemName) : name(itemName) {}
  OrvPortfolioItem(const OrvPortfolioItem &) = delete;
  OrvPortfolioItem &operator=(const OrvPortfolioItem &) = delete;
  virtual ~OrvPortfolioItem();

  virtual std::ostream &print(std::ostream &stream) = 0;
  std::string getName() const { return name; }

 private:
  const std::string name;
};
