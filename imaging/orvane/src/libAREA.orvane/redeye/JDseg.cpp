/*
 * Runs the inherited thCCA pass on the probability map, then has the splitter divide the first
 * plane of its result into the output regions. Failures come back as text instead of exceptions.
 */
#include "JDseg.h"

#include "IemError.h"
#include "IemTPlane.h"

JDseg::JDseg() {
  splitter.smoothingSpan = 50;
  splitter.significanceThreshold = 60.0;
  splitter.significanceMode = 1;
  splitter.diagnostics = 0;
  growEnabled = 1;
}

const char *JDseg::process_image(IemImage &output, IemImage &input) {
  try {
    // The growing reads the probabilities while the input handle moves on
    // to the thresholded map.
    probabilityImage = input;
    IemImage working;
    if (const char *failure = thCCA::process_image(working, input)) return failure;
    IemTPlane<short> blobs = working.getPlane(0);
    output = IemImage(splitter.process(blobs));
    return nullptr;
  } catch (const IemError &error) {
    // Copied into the member because the exception object may be gone once this handler ends,
    // while the caller still reads the text.
    errorText = error.getMessage();
    return errorText.c_str();
  } catch (...) {
    return "JDseg::process_image::Unspecified exeception";
  }
}
