// The caches of a cut roll: a map behind a lock, bounded ones evicting the
// least recently used entries, each beside a claim set so that a value being
// built by one thread is built once and the others wait for it.
//
// The cache lock and the claim lock are never held together, and neither is
// held while a value is built.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace korvel {

template <typename Key, typename Value>
class ClaimedCache {
 public:
  // 0: unbounded.
  explicit ClaimedCache(std::size_t capacity = 0) : capacity_(capacity) {}

  void set_capacity(std::size_t capacity) {
    std::lock_guard guard(lock_);
    capacity_ = capacity;
    evict();
  }

  // A hit moves the key to the back of the use order.
  std::optional<Value> find(const Key &key) {
    std::lock_guard guard(lock_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    touch(key);
    return it->second;
  }

  void insert(const Key &key, Value value) {
    std::lock_guard guard(lock_);
    if (entries_.insert_or_assign(key, std::move(value)).second) {
      order_.push_back(key);
    } else {
      touch(key);
    }
    evict();
  }

  void clear() {
    std::lock_guard guard(lock_);
    entries_.clear();
    order_.clear();
  }

  std::size_t size() {
    std::lock_guard guard(lock_);
    return entries_.size();
  }

  // Holds the claim of one key from construction to destruction, on every
  // path.
  class Claim {
   public:
    Claim(ClaimedCache &cache, const Key &key) : cache_(cache), key_(key) {
      std::unique_lock guard(cache_.claim_lock_);
      cache_.claimed_changed_.wait(guard, [&] { return cache_.claimed_.count(key_) == 0; });
      cache_.claimed_.insert(key_);
    }
    ~Claim() {
      {
        std::lock_guard guard(cache_.claim_lock_);
        cache_.claimed_.erase(key_);
      }
      cache_.claimed_changed_.notify_all();
    }
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;

   private:
    ClaimedCache &cache_;
    Key key_;
  };

  // The cached value, or the one `build` makes under the key's claim (built
  // once however many threads ask at the same moment). A failing build
  // releases the claim and passes its exception on.
  template <typename Build>
  Value get_or_build(const Key &key, Build &&build) {
    if (auto hit = find(key)) return *hit;
    Claim claim(*this, key);
    if (auto hit = find(key)) return *hit;
    Value value = build();
    insert(key, value);
    return value;
  }

 private:
  void touch(const Key &key) {
    for (auto it = order_.begin(); it != order_.end(); ++it) {
      if (*it == key) {
        order_.erase(it);
        break;
      }
    }
    order_.push_back(key);
  }
  void evict() {
    if (capacity_ == 0) return;
    while (entries_.size() > capacity_ && !order_.empty()) {
      entries_.erase(order_.front());
      order_.pop_front();
    }
  }

  std::mutex lock_;
  std::size_t capacity_;
  std::map<Key, Value> entries_;
  std::deque<Key> order_;

  std::mutex claim_lock_;
  std::set<Key> claimed_;
  std::condition_variable claimed_changed_;
};

}  // namespace korvel
