/*
 * Evaluates a fully connected network forward: inputs are scaled linearly, each later layer takes
 * weighted sums plus a bias through the logistic function, and the last activations are scaled
 * back and truncated to integers. Two buffers as wide as the widest layer swap roles after each
 * layer, so `previous` holds the newest activations when the loop ends.
 */
#include "SbaRunNetwork.h"

#include <cstdlib>

#include "SbaAxes.h"
#include "SbaCodes.h"
#include "SbaMath.h"

// The activations are doubles on both builds: the 80-bit registers of the
// old processor are not there under SSE, and double keeps host and
// emulated results equal.
std::int32_t SbaRunNetwork(const SbaNetwork &network, std::int32_t inputCount, const std::int32_t *inputs,
                           std::int32_t outputCount, std::int32_t *outputs) {
  const std::int32_t layers = network.layers;
  if (inputCount != network.sizes[0] || outputCount != network.sizes[layers - 1]) return kPcodeNetworkMismatch;
  std::int32_t widest = 0;
  for (std::int32_t l = 0; l < layers; ++l)
    if (network.sizes[l] > widest) widest = network.sizes[l];
  double *previous = static_cast<double *>(std::malloc(sizeof(double) * static_cast<std::size_t>(widest)));
  if (previous == nullptr) return kPcodeNoActivationStorage;
  double *current = static_cast<double *>(std::malloc(sizeof(double) * static_cast<std::size_t>(widest)));
  if (current == nullptr) {
    std::free(previous);
    return kPcodeNoOutputStorage;
  }
  // Scales come as (factor, offset) pairs, the inputs' first and the outputs' after them, from
  // index 2 * inputCount on.
  for (std::int32_t i = 0; i < inputCount; ++i)
    previous[i] = static_cast<double>(network.scales[2 * i + 1]) +
                  static_cast<double>(network.scales[2 * i]) * static_cast<double>(inputs[i]);
  const float *weight = network.weights;
  for (std::int32_t l = 1; l < layers; ++l) {
    const std::int32_t from = network.sizes[l - 1];
    for (std::int32_t u = 0; u < network.sizes[l]; ++u) {
      double s = 0.0;
      // Weights are consumed strictly in sequence, `from` weights and then the bias for each unit:
      // a layer of 2 units fed by 3 takes 2 * (3 + 1) = 8 floats.
      for (std::int32_t k = 0; k < from; ++k) s = s + previous[k] * static_cast<double>(*weight++);
      s = s + static_cast<double>(*weight++);
      current[u] = 1.0 / (1.0 + SbaMath::exp(-s));
    }
    double *swap = previous;
    previous = current, current = swap;
  }
  const float *pair = network.scales + 2 * inputCount;
  for (std::int32_t o = 0; o < outputCount; ++o)
    outputs[o] = SbaAxes::truncated(previous[o] * static_cast<double>(pair[2 * o]) + static_cast<double>(pair[2 * o + 1]));
  std::free(previous);
  std::free(current);
  return kSbaOk;
}
