// The look-up-table step of the render builder.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllBandLutAggregate.h"
#include "DroskError.h"
#include "OrvImaBuilder.h"
#include "Tsc1DLutT.h"
#include "orvNoError.h"

namespace orv_ima_builder_lut {

const char *const kHandleThisLut = "OrvImaBuilder::handleThisLut";
const char *const kHandleLut = "OrvImaBuilder::handleLutForTransformGroup";

template <class T>
struct ElementName;
template <>
struct ElementName<short> {
  static constexpr const char *text = "short";
};
template <>
struct ElementName<unsigned short> {
  static constexpr const char *text = "unsigned short";
};
template <>
struct ElementName<unsigned char> {
  static constexpr const char *text = "unsigned char";
};
template <>
struct ElementName<signed char> {
  static constexpr const char *text = "char";
};
template <>
struct ElementName<std::int32_t> {
  static constexpr const char *text = "long";
};

template <class T>
OrvErrorPtr fail(std::uint32_t code, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, kHandleThisLut, message, orvImaBuilderFile, line);
}

template <class T>
bool isWhole(const OrvLut<T> &lut) {
  return lut.rows > 0 && lut.columns > 0 && lut.data &&
         static_cast<std::int64_t>(lut.rows) * lut.columns == lut.count;
}

}  // namespace orv_ima_builder_lut

template <class T>
OrvErrorPtr OrvImaBuilder::handleThisLut(const OrvLut<T> &first, const OrvParameterPack &pack, std::int32_t count,
                                         std::int16_t &index, std::int32_t bandCount, ImaTransformGroup &group,
                                         OrvImaChain &chain) {
  using orv_ima_builder_lut::ElementName;
  using orv_ima_builder_lut::fail;
  using orv_ima_builder_lut::isWhole;
  try {
    const std::int32_t rows = first.rows;
    const std::int32_t columns = first.columns;
    // A table without its entries would have the operation index nothing.
    if (!isWhole(first)) return fail<T>(102, "lut data does not match its size", __LINE__);

    // A run of like tables costs one aggregate: the first applied first.
    std::unique_ptr<OrvLut<T>> composed;
    while (index + 1 < count) {
      DroskSmartPtr<OrvOperand> next;
      if (OrvErrorPtr error = pack.getNthOperand(index + 1, next); error != orvNoError) return error;
      if (!next || next->getType() != 806) break;
      const auto *like = dynamic_cast<const OrvLut<T> *>(next.get());
      if (like == nullptr || like->rows != rows || like->columns != columns) break;
      if (!composed) {
        composed.reset(new (std::nothrow) OrvLut<T>(first));
        if (!composed || !isWhole(*composed))
          return fail<T>(202, std::string("Failed in 'new OrvLut<") + ElementName<T>::text + "> for cascaded LUT'.",
                         __LINE__);
      }
      if (OrvErrorPtr error = composed->cascadeLut(*like); error != orvNoError) return error;
      ++index;
    }
    const OrvLut<T> &lut = composed ? *composed : first;

    // Neither one curve for every band nor one per band: which band takes
    // which curve is unknown, and dropping the table would render without
    // it as if it had never been asked for.
    if (columns != bandCount && columns != 1)
      return fail<T>(102,
                     "lut has " + std::to_string(columns) + " curves for a pack of " + std::to_string(bandCount) +
                         " bands (needs 1 or " + std::to_string(bandCount) + ")",
                     __LINE__);
    const std::int64_t size = static_cast<std::int64_t>(rows) * columns;
    std::unique_ptr<T[]> buffer(new (std::nothrow) T[static_cast<std::size_t>(size)]);
    if (!buffer)
      return fail<T>(202, std::string("Failed in 'new ") + ElementName<T>::text + "[size] for LUT'.", __LINE__);

    DroskSmartPtr<AllBandLutAggregate> aggregate(new AllBandLutAggregate());
    group.add(aggregate, false);
    chain.aggregate = aggregate;
    chain.input = aggregate->getInputCP(0);
    chain.output = aggregate->getOutputCP(0);
    lut.copyData(buffer.get());
    // One curve pointer per column, however many bands the pack has.
    std::vector<T *> curves(static_cast<std::size_t>(columns));
    for (std::int32_t c = 0; c < columns; ++c) curves[c] = buffer.get() + static_cast<std::int64_t>(c) * rows;
    const ConstDroskSmartPtr<Tsc1DLut> table(new Tsc1DLutT<T>(curves.data(), columns, rows, Tsc1DLutT<T>::copy));
    aggregate->setLut(table);
    return orvNoError;
  } catch (...) {
    return fail<T>(1, "Caught exception in OrvImaBuilder::handleThisLut'.", __LINE__);
  }
}

OrvErrorPtr OrvImaBuilder::handleLutForTransformGroup(const OrvParameterPack &pack, std::int32_t count,
                                                      std::int16_t &index, std::int32_t bandCount,
                                                      const DroskSmartPtr<OrvOperand> &operand,
                                                      ImaTransformGroup &group, OrvImaChain &chain) {
  using orv_ima_builder_lut::kHandleLut;
  try {
    OrvOperand *given = operand.get();
    if (const auto *lut = dynamic_cast<const OrvLut<short> *>(given))
      return handleThisLut(*lut, pack, count, index, bandCount, group, chain);
    if (const auto *lut = dynamic_cast<const OrvLut<unsigned short> *>(given))
      return handleThisLut(*lut, pack, count, index, bandCount, group, chain);
    if (const auto *lut = dynamic_cast<const OrvLut<unsigned char> *>(given))
      return handleThisLut(*lut, pack, count, index, bandCount, group, chain);
    if (const auto *lut = dynamic_cast<const OrvLut<signed char> *>(given))
      return handleThisLut(*lut, pack, count, index, bandCount, group, chain);
    if (const auto *lut = dynamic_cast<const OrvLut<std::int32_t> *>(given))
      return handleThisLut(*lut, pack, count, index, bandCount, group, chain);
    return OrvError::create(102, kHandleLut, "unknown lut data type", orvImaBuilderFile, __LINE__);
  } catch (const DroskError &caught) {
    return OrvError::create(caught.getCode(), caught.getComponent().c_str(),
                            "DroskError exception in IMA related to lut build operation", caught.getFileName(),
                            caught.getLine());
  } catch (...) {
    return OrvError::create(1, kHandleLut, "IMA exception related to lut build operation", orvImaBuilderFile,
                            __LINE__);
  }
}
