// The class and registered names of the ICC operations, in one table: the
// registry entries, the operations' own class names and the graph texts
// use these constants, so that the names are the same in every build and
// never come from a build's type information.
#pragma once

namespace ima_icc_class_names {

constexpr const char *kEffectClass = "ImaICCEffectOperation";
constexpr const char *kEffectName = "ICC Effect";
constexpr const char *kXformClass = "ImaXformTransform";
constexpr const char *kXformName = "ICC Xform";
constexpr const char *kCombineClass = "ImaXformCombineTransform";
constexpr const char *kCombineName = "ICC Xform Combine";
constexpr const char *kLutCombineClass = "ImaXformLutCombineTransform";
constexpr const char *kLutCombineName = "ICC Xform Lut Combine";
constexpr const char *kAggregateClass = "ImaICCCombineAgg";
constexpr const char *kAggregateName = "ICCCombineAgg";

}  // namespace ima_icc_class_names
