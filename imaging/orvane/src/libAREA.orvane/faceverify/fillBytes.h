// Sets count bytes to the low 8 bits of value.
#pragma once

#include <cstddef>

void fillBytes(void *destination, std::size_t count, int value);
