/*
 * Supplies a kernel's default answers; getStatus ignores what the virtual prepare returns, so an
 * override has to leave its reason in status.
 */
#include "ImaOp.h"

ImaOp::ImaOp() : status("Drosk", static_cast<std::uint32_t>(-1), "", 0) {}

ImaOp::~ImaOp() = default;

bool ImaOp::prepare(int) { return false; }

const DroskError *ImaOp::getStatus(int n) {
  prepare(n);
  return &status;
}
