// The grade of an answer: the last match between its reading and the next A:, none without one.
#include "run/answer_grading.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot {
namespace {

// Plays `events` on a grading: 'a' an answer read, 'y'/'n' a match that found a keyword or
// not, 'q' the next A: asking. Returns "right", "wrong" or "none" for the answer read last.
std::string grade_of(const std::string& events) {
  answer_grading grading;
  bool graded = false;
  bool right = false;
  for (char e : events) {
    switch (e) {
      case 'a':
        grading.answer_read();
        graded = false;
        break;
      case 'y':
      case 'n':
        grading.match_done(7, e == 'y');
        if (grading.open() && grading.graded()) {
          graded = true;
          right = grading.right();
        }
        break;
      case 'q': grading.close(); break;
    }
  }
  return graded ? (right ? "right" : "wrong") : "none";
}

TEST(AnswerGrading, TheLastMatchBeforeTheNextQuestionGrades) {
  struct {
    const char* events;
    const char* grade;
  } cases[] = {
      {"ay", "right"},    {"an", "wrong"},  {"any", "right"},  // the last match grades
      {"ayn", "wrong"},   {"a", "none"},    {"y", "none"},     // no match, or no answer
      {"ayqn", "right"},  {"aqn", "none"},                     // matches after the next A:
      {"ayqan", "wrong"}, {"ayqa", "none"},                    // a new answer starts afresh
  };
  for (const auto& c : cases) EXPECT_EQ(c.grade, grade_of(c.events)) << c.events;
}

}  // namespace
}  // namespace pilot
