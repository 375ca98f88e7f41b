#include "FleshModel.h"

FleshModel::FleshModel() {
  params.axialProb = 0.0;
  params.clipAmount = 0.0;
  params.loff = params.soff = params.toff = 0;
  params.lscale = params.sscale = params.tscale = 0.0;
  params.beta = params.frontLitBeta = params.backLitBeta = 0.0;
  params.fleshNeutralAim = 0.0;
  params.fleshCountThresh = 0.0;
  params.percentFleshAdj = 1.0;
  params.exposureLimit = -101.0;
  params.writeIntermediateImages = 0;
  params.useSmallAnalysisImage = false;
  params.darkenOnly = false;
}

FleshModel::FleshModel(const FleshModel &other) { *this = other; }

FleshModel &FleshModel::operator=(const FleshModel &other) {
  if (this == &other) return *this;
  params = other.params;
  IemTPlane<unsigned char> *const map = results.beliefMap;
  results = other.results;
  results.beliefMap = map;
  setBeliefMap(nullptr);
  for (int i = 0; i < 3; ++i) totalShifts[i] = other.totalShifts[i];
  for (int i = 0; i < 3; ++i) tables[i].table = other.tables[i].table;
  pointAtTables();
  return *this;
}

FleshModel::~FleshModel() { setBeliefMap(nullptr); }

void FleshModel::setBeliefMap(IemTPlane<unsigned char> *map) {
  delete results.beliefMap;
  results.beliefMap = map;
}

void FleshModel::pointAtTables() {
  params.lCondProb = tables[0].table.getValues();
  params.sCondProb = tables[1].table.getValues();
  params.tCondProb = tables[2].table.getValues();
}

std::ostream &FleshModel::print(std::ostream &stream) const {
  stream << " OrvFleshParams:\n";
  params.print(stream);
  results.print(stream);
  stream << "     totalShifts =      ";
  for (std::int16_t shift : totalShifts) stream << shift << " ";
  return stream << "\n";
}
