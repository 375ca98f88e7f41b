// VAX F (32-bit) and G (64-bit) floating point to and from IEEE single and
// double, in place on one element, for IEEE data of either byte order. A
// VAX number is 16-bit words, each least significant byte first, the word
// with the sign and exponent first; its exponent is the IEEE one plus 2.
#pragma once

void vaxFToIeeeBig(void *element);
void vaxFToIeeeLittle(void *element);
void vaxGToIeeeBig(void *element);
void vaxGToIeeeLittle(void *element);
void ieeeBigToVaxF(void *element);
void ieeeLittleToVaxF(void *element);
void ieeeBigToVaxG(void *element);
void ieeeLittleToVaxG(void *element);
