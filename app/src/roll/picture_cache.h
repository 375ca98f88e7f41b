// The roll's picture bookkeeping: the least-recently-used cache of rendered
// pictures and the limit on picture requests running at once.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QString>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace korvel {

// Encoded pictures by render key, oldest first, at most `capacity` of them.
class PictureCache {
 public:
  explicit PictureCache(int capacity) : capacity_(capacity) {}

  // The picture, made the most recent; absent when not cached.
  std::optional<QByteArray> take(const QString &key);
  // Stores a picture as the most recent and drops the oldest beyond capacity.
  void put(const QString &key, QByteArray bytes);
  void clear();
  int size() const { return static_cast<int>(order_.size()); }
  bool contains(const QString &key) const { return index_.contains(key); }

 private:
  using Entry = std::pair<QString, QByteArray>;
  int capacity_;
  std::list<Entry> order_;
  QHash<QString, std::list<Entry>::iterator> index_;
};

// Runs picture requests with at most `capacity` at a time; the rest wait in one
// queue, urgent ones at its front. Continuations run on `context`'s thread.
class PictureLimiter {
 public:
  using Task = std::function<QFuture<QByteArray>()>;

  PictureLimiter(QObject *context, int capacity) : context_(context), capacity_(capacity) {}

  QFuture<QByteArray> run(bool urgent, Task task);

  int running() const { return running_; }
  int waiting() const { return static_cast<int>(waiting_.size()); }

 private:
  struct Entry {
    Task task;
    std::shared_ptr<QPromise<QByteArray>> promise;
  };
  void launch(Entry entry);

  QObject *context_;
  int capacity_;
  int running_ = 0;
  std::deque<Entry> waiting_;
};

}  // namespace korvel
