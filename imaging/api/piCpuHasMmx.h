// The processor check of PIBegin: the colour-correction kernels need MMX.
#pragma once

// True when the processor reports MMX (identification leaf 1, EDX bit 23),
// unless a test has forced the answer "absent".
bool piCpuHasMmx();
// For tests: every processor reads as lacking MMX while set.
void piForceMmxAbsent(bool absent);
