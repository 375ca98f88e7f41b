/*
 * Keeps pictures in a list ordered by last use, with a hash of iterators into it, and runs picture
 * requests through counted slots that a finished request hands to the next one waiting.
 */
#include "roll/picture_cache.h"

#include <exception>

#include "roll/roll_async.h"

namespace korvel {

std::optional<QByteArray> PictureCache::take(const QString &key) {
  auto found = index_.find(key);
  if (found == index_.end()) return std::nullopt;
  // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
  order_.splice(order_.end(), order_, found.value());
  return found.value()->second;
}

void PictureCache::put(const QString &key, QByteArray bytes) {
  if (auto found = index_.find(key); found != index_.end()) {
    order_.erase(found.value());
    index_.erase(found);
  }
  order_.emplace_back(key, std::move(bytes));
  index_.insert(key, std::prev(order_.end()));
  while (static_cast<int>(order_.size()) > capacity_) {
    // The index entry goes first: its key is read from the node that pop_front destroys.
    index_.remove(order_.front().first);
    order_.pop_front();
  }
}

void PictureCache::clear() {
  order_.clear();
  index_.clear();
}

QFuture<QByteArray> PictureLimiter::run(bool urgent, Task task) {
  Entry entry{std::move(task), std::make_shared<QPromise<QByteArray>>()};
  entry.promise->start();
  QFuture<QByteArray> result = entry.promise->future();
  if (running_ < capacity_) {
    ++running_;
    launch(std::move(entry));
  } else if (urgent) {
    // The newest urgent request goes first: A, then B, queued as urgent start as B, A.
    waiting_.push_front(std::move(entry));
  } else {
    waiting_.push_back(std::move(entry));
  }
  return result;
}

void PictureLimiter::launch(Entry entry) {
  QFuture<QByteArray> request;
  try {
    request = entry.task();
  } catch (...) {
    // A task that throws becomes a failed future, so the continuation below still frees its slot.
    QPromise<QByteArray> failed;
    failed.start();
    failed.setException(std::current_exception());
    failed.finish();
    request = failed.future();
  }
  auto promise = entry.promise;
  detail::whenDone(request, context_, [this, promise](QFuture<QByteArray> done) {
    // The slot passes to the front of the queue, or is given back.
    if (!waiting_.empty()) {
      // running_ stays unchanged, as the next entry takes over a slot already counted.
      Entry next = std::move(waiting_.front());
      waiting_.pop_front();
      launch(std::move(next));
    } else {
      --running_;
    }
    try {
      promise->addResult(done.result());
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
  });
}

}  // namespace korvel
