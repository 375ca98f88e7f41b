/*
 * Converts a settings record to and from a fixed byte image. Both directions go through eachField,
 * so a field is listed once and has the same offset when written and when read. The image follows
 * the record's layout in memory and the machine's byte order, so a reader must share both.
 */
#include "OrvAseaDPI.h"

#include <cstring>
#include <new>

#include "orvNoError.h"

namespace orv_asea_dpi {

const char *const kOrvAseaDPIFile = "src\\libAsea.orvane\\OrvAseaDPI";

// Copies each field between the record and the image at its own offset, so
// that the image's gaps hold zeros rather than whatever the record's
// padding held.
template <class Move>
void eachField(OrvAseaParams &p, Move move) {
  // A field added to the record must be listed here too; otherwise its bytes stay zero in the
  // image and reading leaves the member unchanged.
  move(&p.sigma, sizeof p.sigma);
  move(&p.blockSize, sizeof p.blockSize);
  move(&p.minAvoidance, sizeof p.minAvoidance);
  for (std::int16_t *field : {&p.maxGradient, &p.lowGradientThreshold, &p.highGradientThreshold, &p.minValue,
                              &p.maxValue})
    move(field, sizeof *field);
  for (double *field : {&p.gray, &p.neutralButton, &p.range, &p.zeta, &p.delta, &p.minDelta, &p.deltaFactor,
                        &p.contrastAdjustValue})
    move(field, sizeof *field);
  move(&p.contrastAdjustment, sizeof p.contrastAdjustment);
  move(&p.flareAdjustValue, sizeof p.flareAdjustValue);
  move(&p.flareAdjustment, sizeof p.flareAdjustment);
  move(&p.cornerAdjustValue, sizeof p.cornerAdjustValue);
  for (std::int16_t *field : {&p.cornerAdjustment, &p.frontSelection, &p.backSelection}) move(field, sizeof *field);
}

std::size_t offsetIn(const OrvAseaParams &p, const void *field) {
  // The distance in bytes from the start of the record, so the field must be a member of this same
  // p and not of a copy.
  return static_cast<std::size_t>(static_cast<const unsigned char *>(field) -
                                  reinterpret_cast<const unsigned char *>(&p));
}

}  // namespace orv_asea_dpi

using namespace orv_asea_dpi;

OrvAseaDPI::OrvAseaDPI() = default;
OrvAseaDPI::OrvAseaDPI(const OrvAseaDPI &other) : OrvDPI(other), params(other.params) { setStatus(other.getError()); }
OrvAseaDPI::~OrvAseaDPI() = default;

std::ostream &OrvAseaDPI::print(std::ostream &stream) { return stream << "OrvAseaDPI \n" << params; }

// Gives null when memory for the copy cannot be had.
OrvDPI *OrvAseaDPI::clone() { return new (std::nothrow) OrvAseaDPI(*this); }

OrvErrorPtr OrvAseaDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvAseaDPI::copyToBytes", "pBytes parameter is NULL", kOrvAseaDPIFile, __LINE__);
  auto *image = static_cast<unsigned char *>(bytes);
  // The pointer carries no length: the caller must provide at least kByteSize bytes.
  std::memset(image, 0, OrvAseaParams::kByteSize);
  eachField(params, [&](const void *field, std::size_t size) {
    std::memcpy(image + offsetIn(params, field), field, size);
  });
  return orvNoError;
}

OrvErrorPtr OrvAseaDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvAseaDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvAseaDPIFile,
                            __LINE__);
  const auto *image = static_cast<const unsigned char *>(bytes);
  // memcpy lets the image start at an address not aligned for a double. The values are taken as
  // they come; OrvAseaCapabilityImpl checks them after reading the record.
  eachField(params, [&](void *field, std::size_t size) { std::memcpy(field, image + offsetIn(params, field), size); });
  return orvNoError;
}
