// A question in a modal box, as desktop programs ask: the answer that loses
// nothing is the default, marked as the window's main button is, and what
// Return does; a hurried key loses nothing. With a third answer, one that
// drops the user's work, the box has a way to go back beside a default
// that keeps it. Escape (or closing the box) means "not now" on every
// question: it gives no answer at all, as an end of the session while the
// box is open does (a logout, Ctrl+C in the terminal, the display gone),
// which no caller takes for any: what the question was about stays as it
// is, and the question comes again.
//
// A question about something that goes on while it is asked (a running
// export) follows it: its progress is shown in the box, and once what it
// asks about is over the box says so and asks what follows, with the same
// buttons in the same places, until it is answered. It never goes by
// itself, so a click meant for it never falls on the window under it.
//
// The answer that drops the user's work stands apart from the others, on
// the far side of the buttons, as desktop guidelines place a destructive
// action. Once the box has gone, the window it was asked over is active
// again, with the keyboard focus where it was, so keys work at once.
//
// Tests put their own answerer in place.
#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace korvel::ui {

struct Question;

// What an open question can do while what it asks about goes on.
class QuestionLive {
 public:
  virtual ~QuestionLive() = default;
  // An object that lives as long as the box: the context of connections.
  virtual QObject *context() = 0;
  // Shows the step and how far it is (0 to 1; 0 runs without an end).
  virtual void showProgress(const QString &step, double fraction) = 0;
  // What the question asks about is over: the box stays, asking `after`
  // (its text, information and the words of its two answers, which keep
  // their buttons and what they answer) until the user answers.
  virtual void end(const Question &after) = 0;
};

struct Question {
  QString text;         // the question
  QString information;  // what each answer does
  QString yes;          // the answer that acts
  QString no;           // the other answer
  bool yesIsSafe = false;  // `yes` loses nothing, and is the default; else `no` is
  bool warning = false;    // an answer drops the user's work: the box shows a warning
  // A third answer, which drops the user's work (Answer::Drop); with one,
  // `yes` keeps the work and is the default, and `no` goes back.
  QString drop = {};
  // Run as the box opens, to follow what it asks about.
  std::function<void(QuestionLive &)> follow = {};
  // What the question shows under its words (the versions it asks
  // between), made as it is asked; none for words alone.
  std::function<QWidget *()> view = nullptr;
};

// What the user chose; None for "not now": Escape, the box closed, or its
// loop ended with no answer.
enum class Answer { Yes, No, Drop, None };

Answer ask(QWidget *parent, const Question &question);
using Answerer = std::function<Answer(const Question &)>;
void setAnswerer(Answerer answerer);

}  // namespace korvel::ui
