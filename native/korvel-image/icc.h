// Our own reader and evaluator for the two kinds of ICC profile the pipeline
// uses: lut16 ("mft2") device links with three inputs and outputs (the
// reversal table, the saturation steps and the toning looks) and matrix/TRC
// RGB profiles with pure-gamma curves (the working-space profiles). Also the
// conversions between RGB and the PCS Lab encoding that the look baking
// relies on. Only the parts of the format named here are read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvel {

// All values are the file's 16-bit numbers divided by 65535.
struct DeviceLink {
  std::array<std::vector<double>, 3> input_curves;
  std::uint8_t grid_points = 0;
  std::vector<float> clut;  // grid³ x 3, first input slowest, three outputs per node
  std::array<std::vector<double>, 3> output_curves;
};

// Pure-gamma tone curves and the matrix from linear RGB to XYZ, by rows
// X, Y, Z, each holding the red, green and blue column.
struct MatrixTrc {
  std::array<double, 3> gammas{};
  std::array<std::array<double, 3>, 3> matrix{};
};

using IccProfile = std::variant<DeviceLink, MatrixTrc>;

// ICC version 2 16-bit Lab divided by 65535: L* x 65280 / 100, a* + 128 and
// b* + 128 each times 256.
using PcsLab = std::array<float, 3>;

// The failures below are thrown as korvel::Failure with the exact texts.

// Reads a device link or a matrix/TRC profile; "<path>: <system error>" or
// "<path>: neither a lut16 nor a matrix/TRC profile".
IccProfile read_icc_profile(const std::string &path);

// "no lut16 A2B0 tag", "expected a 3-in, 3-out link" or "truncated".
DeviceLink read_device_link(std::string_view bytes);

// "<path>: <system error>" or "<path>: " and the text of read_device_link.
DeviceLink read_device_link_file(const std::string &path);

// The data offset of the first tag-table entry signed `signature` whose
// signature and offset fields lie inside the data.
std::optional<std::size_t> find_icc_tag(std::string_view bytes, std::string_view signature);

float eval_curve(std::span<const double> table, float v);
std::array<float, 3> eval_device_link(const DeviceLink &link, float r, float g, float b);

PcsLab rgb_to_pcs_lab(const IccProfile &profile, float r, float g, float b);
PcsLab srgb_to_pcs_lab(float r, float g, float b);
std::array<float, 3> pcs_lab_to_srgb(const PcsLab &lab);

}  // namespace korvel
