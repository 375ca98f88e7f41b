// Visitors of typed metadata values: PmtMdVisitorImpl has one visit
// operation per value type. The toolkit itself implements none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A declaration is enough, as the visitors handle only pointers to nodes. PmtMetadataT's own
// header includes this one, so including it here would be circular.
template <class T>
class PmtMetadataT;

// The virtual destructor makes the type polymorphic, which the dynamic_cast in
// PmtMetadataT::accept needs. A visitor that is not a PmtMdVisitorImpl is passed over there
// without a call.
class PmtMetadataVisitor {
 public:
  virtual ~PmtMetadataVisitor() = default;
};

// A node passes its own typed pointer, and overload resolution picks the operation. A PmtMetadataT
// of a value type without an overload here does not compile, and each new pure operation must be
// implemented by every concrete visitor.
class PmtMdVisitorImpl : public PmtMetadataVisitor {
 public:
  // Nodes arrive mutable; assigning mValue directly does not mark the value set, as setValueText
  // does.
  virtual void visit(PmtMetadataT<std::vector<std::string>> *node) = 0;
  virtual void visit(PmtMetadataT<std::string> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<double>> *node) = 0;
  virtual void visit(PmtMetadataT<double> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<float>> *node) = 0;
  virtual void visit(PmtMetadataT<float> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<std::uint32_t>> *node) = 0;
  virtual void visit(PmtMetadataT<std::uint32_t> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<std::int32_t>> *node) = 0;
  virtual void visit(PmtMetadataT<std::int32_t> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<std::uint16_t>> *node) = 0;
  virtual void visit(PmtMetadataT<std::uint16_t> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<std::int16_t>> *node) = 0;
  virtual void visit(PmtMetadataT<std::int16_t> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<unsigned char>> *node) = 0;
  virtual void visit(PmtMetadataT<unsigned char> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<char>> *node) = 0;
  virtual void visit(PmtMetadataT<char> *node) = 0;
  virtual void visit(PmtMetadataT<std::vector<bool>> *node) = 0;
  virtual void visit(PmtMetadataT<bool> *node) = 0;
  // The wide-string nodes, after the twenty that definitions build.
  virtual void visit(PmtMetadataT<std::vector<std::u16string>> *node) = 0;
  virtual void visit(PmtMetadataT<std::u16string> *node) = 0;
};
