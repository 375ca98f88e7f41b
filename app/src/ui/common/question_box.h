// A question with two answers in a modal box, as desktop programs ask: the
// answer that loses nothing is the default and what Escape (or closing the
// box) does, so a hurried key loses nothing. An end of the session while
// the box is open (a logout, Ctrl+C in the terminal, the display gone) ends
// its loop with no answer at all, which no caller takes for either one: what
// the question was about stays as it is, and the question comes again.
// Tests put their own answerer in place.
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
  bool warning = false;    // an answer drops the user's work: the box shows a warning
  // What the question shows under its words (the versions it asks
  // between), made as it is asked; none for words alone.
  std::function<QWidget *()> view = nullptr;
};

// What the user chose; None when the question's loop ended with no answer.
enum class Answer { Yes, No, None };

Answer ask(QWidget *parent, const Question &question);
using Answerer = std::function<Answer(const Question &)>;
void setAnswerer(Answerer answerer);

}  // namespace korvel::ui
