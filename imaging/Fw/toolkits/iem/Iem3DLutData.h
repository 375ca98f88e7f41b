// The body of a three-dimensional look-up table: a rectilinear grid of
// nodes (unevenly spaced coordinates along each axis) holding one or more
// output values, evaluated by trilinear interpolation.
#pragma once

#include <cstdint>
#include <memory>

#include "DroskMutex.h"
#include "DroskRefCount.h"

class Iem3DLutData : public DroskRefCount<DroskMutex> {
 public:
  // The largest node count of an axis, and of nodes1 x nodes2 x nodes3 x
  // outputs table values.
  static constexpr std::int32_t kMaxNodes = 32767;
  static constexpr std::int64_t kMaxValues = std::int64_t{1} << 24;

  // Takes over the arrays (made with new[]): coordinates of each axis,
  // strictly increasing, and the table with axis 1 varying fastest, then
  // axes 2 and 3, then the output channel. Counts outside 2 .. 32767 nodes
  // per axis and at least one output, a table of more than kMaxValues
  // values, or coordinates that do not increase are a "Bad argument passed
  // to function" (the arrays are then freed).
  Iem3DLutData(std::int32_t nodes1, std::int32_t nodes2, std::int32_t nodes3, std::int32_t outputs,
               double *coordinates1, double *coordinates2, double *coordinates3, double *table);
  Iem3DLutData(const Iem3DLutData &) = delete;
  Iem3DLutData &operator=(const Iem3DLutData &) = delete;
  virtual ~Iem3DLutData();

  // The outputs for the input triple, each input first clamped to its axis.
  void evaluate(double x1, double x2, double x3, double *output) const;

  std::int32_t getOutputs() const { return outputs; }

  // The checks of the constructor, for readers that test before they build:
  // an empty text when the counts are acceptable, else what is wrong.
  static const char *countsProblem(std::int32_t nodes1, std::int32_t nodes2, std::int32_t nodes3,
                                   std::int32_t outputs);
  static bool strictlyIncreasing(const double *coordinates, std::int32_t n);

 private:
  struct Axis {
    std::int32_t nodes;
    const double *coordinates;
    std::int32_t lastNode;
    float lowest, highest;
    // The cell of x (clamped) and the fraction within it.
    void locate(double x, std::int32_t &cell, double &fraction) const;
  };

  std::int32_t nodes1, nodes2, nodes3, outputs;
  std::unique_ptr<double[]> coordinates1, coordinates2, coordinates3, table;
  Axis axis1{}, axis2{}, axis3{};
};
