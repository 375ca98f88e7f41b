// What the red-eye detection node holds: its image input "in", its output
// "out" that carries the list of red eyes found (a value, no image), the
// parameter set of the red-eye engine, manual mode and the picture's name.
#pragma once

#include <cstdint>
#include <string>

#include "ImaOperation.h"
#include "ImaRedEyeDefect.h"
#include "ImaRedEyeParametersOwner.h"
#include "ImaRedEyeParametersText.h"

class RE_Parameters;
class RE_Progress;

class ImaAdvancedRedEyeDetectionOperationBase : public ImaOperation {
 public:
  // With an input its first output feeds "in". `parameters` is lent: the
  // caller keeps it alive while the node can compute.
  ImaAdvancedRedEyeDetectionOperationBase(const DroskSmartPtr<ImaTransform> &input, RE_Parameters *parameters,
                                          bool manual);
  // A copy owns a set of its own, loaded from the source set's names.
  ImaAdvancedRedEyeDetectionOperationBase(const ImaAdvancedRedEyeDetectionOperationBase &other);
  ~ImaAdvancedRedEyeDetectionOperationBase() override;

  const char *className() const override { return "ImaAdvancedRedEyeDetectionOperationBase"; }
  // The operation's set-up, then (600): bytes or shorts; an RGB-like colour
  // space; a parameter set; none of its L, S and T scales 0.
  void setupTransform() override;
  // The set that the graph text made is this node's own.
  void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) override;

  // Replaces "parameters" with a lent set; a set of this node's own goes.
  void setParameters(RE_Parameters *parameters);
  RE_Parameters *getParameters() const;
  bool ownsParameters() const;
  // Followed and asked to stop by automatic detection; not owned, none by
  // default.
  void setProgress(RE_Progress *progress) { this->progress = progress; }

  // -1 until a list is computed; then the faces automatic detection found
  // (0 in manual mode).
  std::int32_t faceCount = -1;

 protected:
  ImaRedEyeParametersOwner owner;
  RE_Progress *progress = nullptr;
};
