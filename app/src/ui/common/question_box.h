// A question with two answers in a modal box, as desktop programs ask: the
// answer that loses nothing is the default and what Escape does, so a
// hurried key loses nothing. Tests put their own answerer in place.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace korvel::ui {

struct Question {
  QString text;         // the question
  QString information;  // what each answer does
  QString yes;          // the answer that acts
  QString no;           // the other answer
  bool yesIsSafe = false;  // `yes` loses nothing, and is the default; else `no` is
};

// True when the user chooses `yes`.
bool ask(QWidget *parent, const Question &question);
using Answerer = std::function<bool(const Question &)>;
void setAnswerer(Answerer answerer);

}  // namespace korvel::ui
