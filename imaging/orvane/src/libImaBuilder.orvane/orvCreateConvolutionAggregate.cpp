/*
 * Turns a kernel operand of any supported element type into one aggregate. The visitor finds the
 * element type and runs the lambda for it. The lambda's outcome travels back through the captured
 * result, since the visitor itself reports only whether the type was known.
 */
#include "orvCreateConvolutionAggregate.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "ConvolutionAggregate.h"
#include "DroskError.h"
#include "OrvKernel.h"
#include "TscGeneralKernel.h"
#include "orvCreateAggregate.h"
#include "orvGridOperandValues.h"
#include "orvNoError.h"

namespace orv_create_convolution_aggregate {

const char *const kOrvCreateConvolutionAggregateFile = kOrvImaBuilderFile;

}  // namespace orv_create_convolution_aggregate

OrvErrorPtr orvCreateConvolutionAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                          DroskSmartPtr<ImaTransform> &aggregate) {
  using orv_create_convolution_aggregate::kOrvCreateConvolutionAggregateFile;
  try {
    OrvErrorPtr result = orvNoError;
    const bool known = orvVisitGridOperand<OrvKernel>(operand.get(), [&](const auto &kernel, std::int32_t) {
      using T = std::remove_cv_t<std::remove_reference_t<decltype(kernel.data[0])>>;
      std::vector<double> values;
      try {
        values = orvGridOperandValues(kernel);
      } catch (const std::bad_alloc &) {
        // Caught here because the outer catch-all would turn a full memory into the general code
        // 1.
        result = OrvError::create(
            202, kOrvImaBuilderFunction,
            std::is_same_v<T, std::int16_t> ? "Failed in 'new double array'." : "Failed in 'new double kernel array'.",
            kOrvCreateConvolutionAggregateFile, __LINE__);
        return;
      }
      const DroskSmartPtr<ConvolutionAggregate> made(new ConvolutionAggregate());
      // Width goes before height: a kernel of 5 rows and 3 columns is passed as 3, 5.
      made->setKernel(ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(kernel.columns, kernel.rows, values.data())));
      aggregate = DroskSmartPtr<ImaTransform>(made.get());
    });
    // Tested before result: when no type matched, the lambda did not run and result still says no
    // error.
    if (!known)
      return OrvError::create(102, "getTransform", "unknown kernel data type", kOrvCreateConvolutionAggregateFile,
                              __LINE__);
    return result;
  } catch (const DroskError &caught) {
    // File and line are those of the framework error as well, so the report points at where it
    // arose.
    return OrvError::create(caught.getCode(), caught.getComponent().c_str(),
                            "DroskError exception in IMA related to convolution build operation",
                            caught.getFileName(), caught.getLine());
  } catch (...) {
    return OrvError::create(1, "OrvScene::getTransform", "IMA exception related to convolution build operation",
                            kOrvCreateConvolutionAggregateFile, __LINE__);
  }
}
