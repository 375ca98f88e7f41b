#include "Iem3DLutData.h"

#include "IemError.h"
#include "iemFormat.h"

namespace iem_3d_lut_data {

inline double lerp(double p, double q, double t) { return p + t * (q - p); }

}  // namespace iem_3d_lut_data

const char *Iem3DLutData::countsProblem(std::int32_t n1, std::int32_t n2, std::int32_t n3, std::int32_t outputs_) {
  for (const std::int32_t n : {n1, n2, n3})
    if (n < 2 || n > kMaxNodes) return "every axis needs 2 to 32767 nodes";
  if (outputs_ < 1) return "the table needs at least one output";
  const std::int64_t values = std::int64_t{n1} * n2 * n3 * outputs_;
  if (outputs_ > kMaxValues || values > kMaxValues) return "the table is too large";
  return "";
}

bool Iem3DLutData::strictlyIncreasing(const double *coordinates, std::int32_t n) {
  for (std::int32_t i = 1; i < n; ++i)
    if (!(coordinates[i] > coordinates[i - 1])) return false;
  return true;
}

Iem3DLutData::Iem3DLutData(std::int32_t nodes1_, std::int32_t nodes2_, std::int32_t nodes3_, std::int32_t outputs_,
                           double *coordinates1_, double *coordinates2_, double *coordinates3_, double *table_)
    : nodes1(nodes1_),
      nodes2(nodes2_),
      nodes3(nodes3_),
      outputs(outputs_),
      coordinates1(coordinates1_),
      coordinates2(coordinates2_),
      coordinates3(coordinates3_),
      table(table_) {
  const std::string problem = countsProblem(nodes1, nodes2, nodes3, outputs);
  if (!problem.empty())
    throw IemError(IemErrBadArgument,
                   iemFormat("Iem3DLut %dx%dx%dx%d: %s", nodes1, nodes2, nodes3, outputs, problem.c_str()),
                   "Iem3DLutData", __LINE__);
  if (!coordinates1 || !coordinates2 || !coordinates3 || !table || !strictlyIncreasing(coordinates1.get(), nodes1) ||
      !strictlyIncreasing(coordinates2.get(), nodes2) || !strictlyIncreasing(coordinates3.get(), nodes3))
    throw IemError(IemErrBadArgument, "Iem3DLut: node coordinates must increase along every axis", "Iem3DLutData",
                   __LINE__);
  const auto makeAxis = [](std::int32_t n, const double *coordinates) {
    return Axis{n, coordinates, n - 1, static_cast<float>(coordinates[0]), static_cast<float>(coordinates[n - 1])};
  };
  axis1 = makeAxis(nodes1, coordinates1.get());
  axis2 = makeAxis(nodes2, coordinates2.get());
  axis3 = makeAxis(nodes3, coordinates3.get());
}

Iem3DLutData::~Iem3DLutData() = default;

void Iem3DLutData::Axis::locate(double x, std::int32_t &cell, double &fraction) const {
  if (static_cast<double>(lowest) > x) x = lowest;
  else if (static_cast<double>(highest) < x) x = highest;
  std::int32_t k = 0;
  while (k < lastNode && !(coordinates[k] > x)) ++k;
  cell = k - 1 < 0 ? 0 : k - 1;
  fraction = (x - coordinates[cell]) / (coordinates[cell + 1] - coordinates[cell]);
}

void Iem3DLutData::evaluate(double x1, double x2, double x3, double *output) const {
  using iem_3d_lut_data::lerp;
  std::int32_t i1, i2, i3;
  double f1, f2, f3;
  axis1.locate(x1, i1, f1);
  axis2.locate(x2, i2, f2);
  axis3.locate(x3, i3, f3);
  const std::size_t step2 = static_cast<std::size_t>(nodes1);
  const std::size_t step3 = step2 * static_cast<std::size_t>(nodes2);
  const std::size_t stepChannel = step3 * static_cast<std::size_t>(nodes3);
  for (std::int32_t ch = 0; ch < outputs; ++ch) {
    const double *v = table.get() + static_cast<std::size_t>(ch) * stepChannel +
                      static_cast<std::size_t>(i3) * step3 + static_cast<std::size_t>(i2) * step2 +
                      static_cast<std::size_t>(i1);
    const double a00 = lerp(v[0], v[1], f1);
    const double a10 = lerp(v[step2], v[step2 + 1], f1);
    const double a01 = lerp(v[step3], v[step3 + 1], f1);
    const double a11 = lerp(v[step3 + step2], v[step3 + step2 + 1], f1);
    const double b0 = lerp(a00, a10, f2);
    const double b1 = lerp(a01, a11, f2);
    output[ch] = lerp(b0, b1, f3);
  }
}
