// An item of a doubly linked list that owns its items: deleting an item
// unlinks it first.
#pragma once

class CiList {
 public:
  CiList() = default;
  CiList(const CiList &) = delete;
  CiList &operator=(const CiList &) = delete;
  virtual ~CiList();

  // Joins the neighbours around this item, which then stands alone.
  virtual void unlink();
  // Deletes every item of the list this item is in, from the first on.
  virtual void deleteAll();
  // Deletes this item and every item after it.
  virtual void deleteFromHere();

  // Puts the item after the last item of this item's list.
  void append(CiList *item);
  CiList *next() const { return next_; }
  CiList *previous() const { return previous_; }

 private:
  CiList *next_ = nullptr;
  CiList *previous_ = nullptr;
};
