/*
 * Writes the six scalar results under padded labels and then the three shifts on one line, leaving
 * out spare and the belief map; number formatting follows the stream's current settings.
 */
#include "FleshResults.h"

std::ostream &FleshResults::print(std::ostream &stream) const {
  stream << "FleshResults:\n"
         << "     weightedAverage = " << weightedAverage << "\n"
         << "     sumOfWeights =    " << sumOfWeights << "\n"
         << "     percentFlesh =      " << percentFlesh << "\n"
         << "     fleshAdj =        " << fleshAdj << "\n"
         << "     maxProb =         " << maxProb << "\n"
         << "     threshold =       " << threshold << "\n"
         << "     fleshShift =      ";
  for (std::int16_t shift : fleshShift) stream << shift << " ";
  return stream << "\n";
}
