// Small helpers for the roll's asynchronous operations.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <exception>
#include <memory>

namespace korvel::detail {

template <class T>
std::shared_ptr<QPromise<T>> newPromise() {
  auto promise = std::make_shared<QPromise<T>>();
  promise->start();
  return promise;
}

inline QFuture<void> finished() {
  QPromise<void> promise;
  promise.start();
  promise.finish();
  return promise.future();
}

template <class T>
QFuture<T> finished(T value) {
  QPromise<T> promise;
  promise.start();
  promise.addResult(std::move(value));
  promise.finish();
  return promise.future();
}

template <class T>
void fail(QPromise<T> &promise, std::exception_ptr failure) {
  promise.setException(failure);
  promise.finish();
}

// An object of the interface thread that lives as long as the program: the
// context of every continuation, so a call that ends after its model is gone
// finds a living context and is simply dropped.
inline QObject *interfaceContext() {
  static QObject *context = [] {
    auto *object = new QObject;
    object->moveToThread(QCoreApplication::instance()->thread());
    return object;
  }();
  return context;
}

// Runs `handler` with the ended future on the interface thread, unless
// `owner` has been destroyed meanwhile.
template <class T, class F>
void whenDone(QFuture<T> future, QObject *owner, F handler) {
  QPointer<QObject> guard(owner);
  future.then(interfaceContext(), [guard, handler = std::move(handler)](QFuture<T> done) mutable {
    if (guard) handler(done);
  });
}

}  // namespace korvel::detail
