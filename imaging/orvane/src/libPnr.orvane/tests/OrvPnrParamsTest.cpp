// The noise reduction's settings at their defaults, as the printer shows
// them, and the library's version text.
#include <gtest/gtest.h>

#include <sstream>

#include "OrvPnrParams.h"

// Compares the whole text, so a new or moved field must be entered here too. Default stream
// formatting drops trailing zeros: 999.0f prints as 999. An empty string still leaves the blank
// after its equals sign.
TEST(OrvPnrParams, DefaultsAsPrinted) {
  std::ostringstream out;
  out << OrvPnrParams();
  EXPECT_EQ(out.str(),
            "OrvPnrParams:\n"
            "  key = \n"
            "  version = \n"
            "  maxHighStopExposure = 999\n"
            "  minHighStopExposure = -999\n"
            "  minLowStopExposure = 999\n"
            "  maxLowStopExposure = -999\n"
            "  windowSize = 5\n"
            "  numPyrLevels = 1\n"
            "  numSkipLevels = 0\n"
            "  scaleFactor = 1\n"
            "  pyrNoiseFactor = 1.75\n"
            "  Mode = 0\n"
            "  nodes3DLut = 17\n"
            "  lumFactor = 1\n"
            "  chrFactor = 1\n"
            "  scrScaleFac = 1\n"
            "  profilePath = \n"
            "  nSigmaBands = 3\n"
            "  aDefaultSigma = 33 44.12 55\n");
}

// Two records that differ only in the threshold print alike, so equal texts do not prove equal
// records.
TEST(OrvPnrParams, TriageThresholdIsNotPrinted) {
  OrvPnrParams params;
  EXPECT_EQ(params.doraTriageThreshold, 0.398);
  params.doraTriageThreshold = 0.75;
  std::ostringstream changed, plain;
  changed << params;
  plain << OrvPnrParams();
  EXPECT_EQ(changed.str(), plain.str());
}

// Text comparison covers the printed fields; the threshold needs its own check.
TEST(OrvPnrParams, CopiesEveryField) {
  OrvPnrParams source;
  source.key = "pnr-a";
  source.profilePath = "C:\\p.icc";
  source.numPyrLevels = 4;
  source.aDefaultSigma[2] = 7.5f;
  source.doraTriageThreshold = 0.5;
  const OrvPnrParams copy = source;
  std::ostringstream a, b;
  a << source;
  b << copy;
  EXPECT_EQ(a.str(), b.str());
  EXPECT_EQ(copy.doraTriageThreshold, 0.5);
}

// Compares characters, since equal texts may have different addresses.
TEST(OrvPnrParams, VersionText) { EXPECT_STREQ(orvPnrVersion(), "04.04"); }
