/*
 * Hands each request on to the input image, which supplies the samples itself, so nothing is
 * computed here.
 */
#include "ImaNopOp.h"

#include "ImaError.h"
#include "imaCountedView.h"

ImaNopOp::ImaNopOp(const DroskSmartPtr<Ima2DImage> &input_) : input(input_) {}

ImaNopOp::~ImaNopOp() = default;

bool ImaNopOp::outputInfo(ImaOutputInfo &info, int) { return fillOutputInfoFromImage(info, input.get()); }

void ImaNopOp::genRect(ImaRectBuffer &buffer, int) {
  // An empty request returns before the input is looked at, so even a null input raises no error.
  if (buffer.getRect().isEmpty()) return;
  if (input.isNull() || !input->shareBuffer(imaCountedView(buffer), buffer.getRect(), true))
    throw ImaError(3, "Transform Logic Error: Should not get here", "ImaNopOp", 40);
}
