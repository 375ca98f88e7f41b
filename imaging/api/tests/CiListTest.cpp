// The open-roll list's items: appending, unlinking and deleting parts of
// the list from any item.
#include <gtest/gtest.h>

#include <string>

#include "CiList.h"

namespace ci_list_test {

struct Item : CiList {
  Item(char name, std::string &deleted) : name(name), deleted(deleted) {}
  ~Item() override { deleted.push_back(name); }
  char name;
  std::string &deleted;
};

std::string namesFrom(CiList *first) {
  std::string names;
  for (CiList *item = first; item != nullptr; item = item->next()) names.push_back(static_cast<Item *>(item)->name);
  return names;
}

TEST(CiListTest, ItemsAreUnlinkedAndDeletedFromAnyPlace) {
  std::string deleted;
  auto *a = new Item('a', deleted);
  auto *b = new Item('b', deleted);
  auto *c = new Item('c', deleted);
  auto *d = new Item('d', deleted);
  a->append(b);
  a->append(c);
  b->append(d);  // appends at the end, whichever item is asked
  EXPECT_EQ(namesFrom(a), "abcd");
  EXPECT_EQ(d->previous(), c);

  b->unlink();
  EXPECT_EQ(namesFrom(a), "acd");
  EXPECT_EQ(c->previous(), a);
  EXPECT_EQ(b->next(), nullptr);
  delete b;  // alone: deletes itself only
  EXPECT_EQ(deleted, "b");

  c->deleteFromHere();
  EXPECT_EQ(deleted, "bcd");
  EXPECT_EQ(namesFrom(a), "a");
  EXPECT_EQ(a->next(), nullptr);

  auto *e = new Item('e', deleted);
  auto *f = new Item('f', deleted);
  a->append(e);
  a->append(f);
  f->deleteAll();  // from the last item: the whole list, first one first
  EXPECT_EQ(deleted, "bcdaef");
}

TEST(CiListTest, DeletingAnItemInTheMiddleJoinsItsNeighbours) {
  std::string deleted;
  auto *a = new Item('a', deleted);
  auto *b = new Item('b', deleted);
  auto *c = new Item('c', deleted);
  a->append(b);
  a->append(c);
  delete b;
  EXPECT_EQ(namesFrom(a), "ac");
  EXPECT_EQ(c->previous(), a);
  a->deleteAll();
  EXPECT_EQ(deleted, "bac");
}

}  // namespace ci_list_test
