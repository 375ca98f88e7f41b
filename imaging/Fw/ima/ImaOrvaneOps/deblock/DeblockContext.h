// The record one deblocking run works in. The caller zeroes it, sets the
// three thresholds and the chroma mode, and hands it to the five calls of
// deblock.h in their order. The kernels live in the record itself, so only
// the working planes are the engine's heap memory.
#pragma once

#include <cstdint>

struct DeblockContext {
  // Y, Cb and Cr one after another, each paddedWidth x paddedHeight bytes
  // with row stride paddedWidth; null until deblockReorg, and left null for
  // an image too small to deblock (see deblockReorg).
  std::uint8_t *planes;
  std::int32_t width;
  std::int32_t height;
  std::int32_t paddedWidth;
  std::int32_t paddedHeight;
  // 0 to 4: which stages the chroma planes receive (deblockImage.cpp).
  std::uint8_t chromaMode;
  std::int32_t blocksAcross;
  std::int32_t blocksDown;
  // 0 stands for 5.
  std::int32_t gradDirThresh;
  // 0.0 stands for 64.0.
  double blockMeanThresh;
  // 0.0 stands for 4.9.
  double lowDetailThresh;
  double blockKernel[3][3];
  double gauss9[9][9];
  double gauss11[11][11];
  double dirVertical[5][5];
  double dirHorizontal[5][5];
  double dirDiagonal[5][5];
  double dirAntiDiagonal[5][5];
};
