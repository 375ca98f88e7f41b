/*
 * Moves one string between a node and a heap ptstring, refusing other node types before anything
 * is changed.
 */
#include "PmtTranslatorTString.h"

#include <string>

void PmtTranslatorT<ptstring<char>>::assign(PmtMetadata *metadata, void *&data, std::uint32_t &, bool toMetadata) {
  auto *node = dynamic_cast<PmtMetadataT<std::string> *>(metadata);
  if (node == nullptr)
    PMT_TRANSLATOR_REFUSE("PmtTranslator::assignT: Cannot convert STRING format type to ", *metadata, false);
  if (toMetadata) {
    // Without a holder there is no text: the value stays.
    if (data == nullptr) return;
    auto *holder = static_cast<ptstring<char> *>(data);
    node->mValue = holder->c_str();
    node->mValueSet = true;
    // The text must be copied into mValue before this; clearing data then keeps the caller from
    // using the deleted holder.
    delete holder;
    data = nullptr;
    return;
  }
  node->mValueSet = true;
  data = new ptstring<char>(node->mValue.c_str());
}
