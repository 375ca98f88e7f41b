// The graph node that applies a scene's Shasta tone scale to a rendered
// image: input "in", output "out", both signed 16-bit. Every field of the
// two Shasta records is one of its attributes ("params.<field>",
// "params.pfdParams.m_<field>" for the eight carried filter settings,
// "results.<field>" and the six applied tables), and so are the debug
// folder, name and level, so the graph's text form carries the whole tone
// scale and a caller can change any of it before rendering. The kernel
// that does the pixel work (Shasta::apply) comes with the 16-bit operation.
#pragma once

#include <cstdint>
#include <string>

#include "ImaOperation.h"
#include "ShastaParams.h"
#include "ShastaResults.h"

class ImaShastaOperationBase : public ImaOperation {
 public:
  // Null records give their defaults, null texts empty ones; with a source
  // its output 0 feeds "in".
  ImaShastaOperationBase(const DroskSmartPtr<ImaTransform> &source, const ShastaParams *params,
                         const ShastaResults *results, const char *debugDir, const char *debugName,
                         std::int32_t debugLevel);
  ImaShastaOperationBase(const ImaShastaOperationBase &other);
  ~ImaShastaOperationBase() override;

  const char *className() const override { return "ImaShastaOperationBase"; }
  // The default set-up, then both primary points must carry signed 16-bit
  // data (53 for a missing point, 600 for another type, as the status),
  // and the debug folder must stay under the debug root (600); the
  // output's organisation is left to the requests (0 by 0).
  void setupTransform() override;

  // The records from the attributes; key and version stay empty, the two
  // histograms empty.
  ShastaParams getParams() const;
  ShastaResults getResults() const;
  std::string getDebugDir() const;
  std::string getDebugName() const;
  std::int32_t getDebugLevel() const;
};
