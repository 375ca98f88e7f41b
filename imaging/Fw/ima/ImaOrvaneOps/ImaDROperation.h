// What the five defect-removal operations share: "in" to "out", the
// detection results in on "inparams" and out on "outparams", the regions
// to repair ("rects", boxes in any unit of the input's space) and whether
// only the two RVD colour spaces are taken ("restrictedColor").
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "DroskMutex.h"
#include "ImaDRparamsList.h"
#include "ImaOperation.h"
#include "ImaRect.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"
#include "ImaXyBox.h"

// The boxes of "rects" are shared, unchangeable values (a box cannot be
// assigned to).
using ImaDRrects = std::vector<ConstDroskSmartPtr<ImaXyBox>>;

// The text form of "rects": "[" boxes separated by ";" "]".
void writeAttributeValue(std::ostream &stream, const ImaDRrects &value);
void readAttributeValue(std::istream &stream, ImaDRrects &value);

class ImaDROperation : public ImaOperation {
 public:
  // With a source its first output feeds "in".
  explicit ImaDROperation(const DroskSmartPtr<ImaTransform> &source);
  ImaDROperation(const ImaDROperation &other);
  ~ImaDROperation() override;

  const char *className() const override { return "ImaDROperation"; }
  // The operation's set-up, then: a good "inparams" source; bytes or
  // shorts (50); 1 to 12 significant bits (600); an RVD colour space when
  // restricted (600). The output is pixel-interleaved.
  void setupTransform() override;

  // Appends a box of that unit to "rects".
  void addRect(std::int32_t unit, double x, double y, double width, double height);

  std::int32_t getBitDepth() const { return bitDepth; }

 protected:
  bool paramsConnected() const;
  ImaSimpleInputCP<ImaDRparamsList> *paramsInput() const;
  // The boxes of "rects" in pixels of an image of that size, each number
  // rounded half away from zero.
  std::vector<ImaRect> pixelRects(std::uint32_t width, std::uint32_t height);
  // 1 for luma/chroma output, else 0.
  std::int32_t colourEncoding();

  std::int32_t bitDepth = 0;
  // Fetching "inparams" may compute upstream; kernels on several threads
  // take turns.
  DroskMutex paramsLock;
};
