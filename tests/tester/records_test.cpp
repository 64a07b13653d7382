// Records of learners' runs through the built pilot-test, as a teacher meets them: the records
// a learner page saves for the example lessons (tests/tester/records/) replay as they stand and
// give the class's results; a record fails where its lesson changed; a run played at the
// terminal becomes a record that replays, whatever bytes its answers and output hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "clock_text.h"
#include "scratch_folder.h"
#include "test_paths.h"

#ifndef PILOT_EXAMPLES_DIR
#error "PILOT_EXAMPLES_DIR must be defined by the build"
#endif
#ifndef PILOT_RECORDS_DIR
#error "PILOT_RECORDS_DIR must be defined by the build"
#endif

namespace pilot::tester {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(60);

// The clock every run here is given, so that a record's date is the same on any day.
constexpr std::time_t CLOCK = 1898831167;

transcript::run_result run_pilot_test(const std::vector<std::string>& args,
                                      const std::string& folder, const std::string& input = "") {
  transcript::run_request request;
  request.binary = transcript::tester_binary();
  request.argv = {"pilot-test"};
  request.argv.insert(request.argv.end(), args.begin(), args.end());
  request.working_directory = folder;
  request.input = input;
  request.timeout = RUN_TIMEOUT;
  request.environment = {{"PILOT_CLOCK", std::to_string(CLOCK)}};
  transcript::run_result r = transcript::run_child(request);
  EXPECT_EQ("", transcript::run_trouble(request, r));
  return r;
}

std::vector<std::string> example_records() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PILOT_RECORDS_DIR)) {
    if (entry.path().extension() == ".scenarios") names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Records, TheExampleLessonsRecordsReplayAndGiveTheResults) {
  std::vector<std::string> records = example_records();
  // One of each example lesson, written before records named their lesson's digest, one of
  // them saved mid-lesson; and more of two lessons as learner pages write them now.
  ASSERT_EQ(10u, records.size());
  transcript::run_result replay = run_pilot_test(records, PILOT_RECORDS_DIR);
  EXPECT_EQ(
      "ok   arithmetic-Bo-20261225-1742.scenarios:4: Bo, 2026-12-25 17:42\n"
      "ok   capitals-Ann-20261225-1740.scenarios:4: Ann, 2026-12-25 17:40\n"
      "ok   capitals-Bo-20261226-1015.scenarios:5: Bo, 2026-12-26 10:15\n"
      "ok   capitals-Fay-20261226-1018.scenarios:5: Fay, 2026-12-26 10:18\n"
      "ok   capitals-Gus-20261226-1021.scenarios:5: Gus, 2026-12-26 10:21\n"
      "ok   quiz-Cy-20261225-1745.scenarios:4: Cy, 2026-12-25 17:45\n"
      "ok   quiz-learner-20261226-0902.scenarios:5: learner, 2026-12-26 09:02\n"
      "ok   quiz-learner-20261226-0907.scenarios:5: learner, 2026-12-26 09:07\n"
      "ok   story-Di-20261225-1751.scenarios:4: Di, 2026-12-25 17:51\n"
      "ok   vocabulary-Ed-20261225-1755.scenarios:4: Ed, 2026-12-25 17:55\n"
      "10 passed, 0 failed\n",
      replay.out);
  EXPECT_EQ("exit status 0", replay.status_text());

  // Each lesson's table: a column for each question, named by its text, or by what it printed
  // where a routine asks several at one line; each answer a match tested marked beside it.
  const std::pair<std::vector<std::string>, std::string> tables[] = {
      {{"arithmetic-Bo-20261225-1742.scenarios"},
       "learner,date,finished,score,out of,What is 7 plus 8?,What is 6 times 9?,"
       "What is 3 minus 8?,What is 56 divided by 7?,What is 25 plus 17?\r\n"
       "Bo,2026-12-25T17:42:05Z,yes,9,10,15,\"63\n54\",'-5,8,42\r\n"},
      {{"capitals-Ann-20261225-1740.scenarios", "capitals-Bo-20261226-1015.scenarios",
        "capitals-Fay-20261226-1018.scenarios", "capitals-Gus-20261226-1021.scenarios"},
       "learner,date,finished,score,out of,passed,Hello! What is your name?,"
       "What is the capital of France?,What is the capital of France? (mark)\r\n"
       "Ann,2026-12-25T17:40:12Z,yes,4,8,yes,Ann,\"Lyon\nParis\",\"wrong\nright\"\r\n"
       "Bo,2026-12-26T10:15:03Z,yes,8,8,yes,Bo,Paris,right\r\n"
       "Fay,2026-12-26T10:18:47Z,yes,0,8,no,Fay,\"London\nRome\nMadrid\","
       "\"wrong\nwrong\nwrong\"\r\n"
       "Gus,2026-12-26T10:21:20Z,no,,,,Gus,Lyon,wrong\r\n"},
      {{"quiz-Cy-20261225-1745.scenarios"},
       "learner,date,finished,score,out of,1. Which planet is closest to the sun?,"
       "1. Which planet is closest to the sun? (mark),2. Which planet is called the red planet?,"
       "2. Which planet is called the red planet? (mark),3. Which planet has the largest rings?,"
       "3. Which planet has the largest rings? (mark),4. Which is the largest planet?,"
       "4. Which is the largest planet? (mark),"
       "5. What is the star at the centre of the solar system?,"
       "5. What is the star at the centre of the solar system? (mark)\r\n"
       "Cy,2026-12-25T17:45:51Z,yes,4,5,Mercury,right,Venus,wrong,Saturn,right,Jupiter,right,"
       "the Sun,right\r\n"},
      {{"story-Di-20261225-1751.scenarios"},
       "learner,date,finished,score,out of,Type left or right.,Type left or right. (mark),"
       "Type row or swim.,Type row or swim. (mark)\r\n"
       "Di,2026-12-25T17:51:30Z,yes,,,right,right,swim,right\r\n"},
      {{"vocabulary-Ed-20261225-1755.scenarios"},
       "learner,date,finished,score,out of,\"What is \"\"la maison\"\" in English?\","
       "\"What is \"\"la maison\"\" in English? (mark)\",\"What is \"\"le chien\"\" in English?\","
       "\"What is \"\"le chien\"\" in English? (mark)\"\r\n"
       "Ed,2026-12-25T17:55:02Z,no,,,\"home\nHouse\",\"wrong\nright\",\"cat\ncow\","
       "\"wrong\nwrong\"\r\n"},
  };
  for (const auto& [files, table] : tables) {
    SCOPED_TRACE(files[0]);
    std::vector<std::string> args = {"--results"};
    args.insert(args.end(), files.begin(), files.end());
    transcript::run_result results = run_pilot_test(args, PILOT_RECORDS_DIR);
    EXPECT_EQ(table, results.out);
    EXPECT_EQ("", results.err);
    EXPECT_EQ("exit status 0", results.status_text());
  }
  // The lessons' records together make no one table.
  std::vector<std::string> args = {"--results"};
  args.insert(args.end(), records.begin(), records.end());
  transcript::run_result mixed = run_pilot_test(args, PILOT_RECORDS_DIR);
  EXPECT_EQ("", mixed.out);
  EXPECT_EQ(0u, mixed.err.find("pilot-test: the records are of 5 lessons"));
  // A folder of them is read as its files are.
  transcript::run_result folder = run_pilot_test({"--results", "."}, PILOT_RECORDS_DIR);
  EXPECT_EQ(mixed.err, folder.err);
  EXPECT_EQ("exit status 2", mixed.status_text());
}

TEST(Records, ARecordFailsWhereItsLessonChanged) {
  scratch_folder folder;
  std::string lesson = read_file(std::string(PILOT_EXAMPLES_DIR) + "/capitals.pil");
  const std::string before = "T:Right, $NAME!";
  ASSERT_NE(std::string::npos, lesson.find(before));
  lesson.replace(lesson.find(before), before.size(), "T:Very good, $NAME!");
  folder.write("capitals.pil", lesson);
  std::string record =
      read_file(std::string(PILOT_RECORDS_DIR) + "/capitals-Ann-20261225-1740.scenarios");
  const std::string path = "lesson: ../../../examples/capitals.pil\n";
  ASSERT_NE(std::string::npos, record.find(path));
  record.replace(record.find(path), path.size(), "lesson: capitals.pil\n");
  folder.write("capitals-Ann.scenarios", record);

  transcript::run_result r = run_pilot_test({"capitals-Ann.scenarios"}, folder.path);
  EXPECT_EQ(
      "FAIL capitals-Ann.scenarios:4: Ann, 2026-12-25 17:40\n"
      "     the output differs from lines 12-21 (- expected, + printed, > typed by the learner):\n"
      "         Hello! What is your name?\n"
      "       > Ann\n"
      "         > Welcome, Ann. Let us talk about capitals.\n"
      "         What is the capital of France?\n"
      "       > Lyon\n"
      "         > Not quite. Think of the Eiffel Tower.\n"
      "         What is the capital of France?\n"
      "       > Paris\n"
      "       - > Right, Ann!\n"
      "       + > Very good, Ann!\n"
      "         You needed 2 tries.\n"
      "         You earned 4 points.\n"
      "         Well done.\n"
      "         Goodbye, Ann.\n"
      "0 passed, 1 failed\n",
      r.out);
  EXPECT_EQ("exit status 1", r.status_text());
}

// Every byte a terminal can send in an answer, and the lesson printing it back: the record
// writes them with escapes, and reads them back the same, so the replay passes.
TEST(Records, ARunAtTheTerminalWithAnyBytesReplays) {
  scratch_folder folder;
  folder.write("echo.pil", "A: $X\nT:[$X]\nA: $Y\nT:[$Y]\nA: $Z\nT:[$Z]\n");
  std::string every_byte;  // but the line feed, which ends it, and Ctrl-Z, which ends the input
  for (int b = 1; b < 256; b++) {
    if (b != '\n' && b != 0x1A) every_byte += static_cast<char>(b);
  }
  std::string typed = every_byte + "\n" + std::string("cut\0 here", 9) + "\n  \\s blanks \n";
  transcript::run_result played =
      run_pilot_test({"--record", "echo.scenarios", "echo.pil"}, folder.path, typed);
  EXPECT_EQ("exit status 0", played.status_text()) << played.err;
  EXPECT_EQ("> [" + every_byte + "]\n> [cut]\n> [  \\s blanks ]\n", played.out);

  transcript::run_result replay = run_pilot_test({"echo.scenarios"}, folder.path);
  EXPECT_EQ("1 passed, 0 failed\n", replay.out.substr(replay.out.find('\n') + 1));
  EXPECT_EQ("exit status 0", replay.status_text());

  // The results show every byte, none raw that a terminal or a spreadsheet would act on.
  transcript::run_result results = run_pilot_test({"--results", "echo.scenarios"}, folder.path);
  EXPECT_EQ("exit status 0", results.status_text()) << results.err;
  std::string rows = results.out.substr(results.out.find("\r\n") + 2);
  for (char c : rows.substr(0, rows.size() - 2)) {
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << static_cast<int>(c);
  }
  // No learner: the date the terminal run was recorded, by the clock the test set.
  EXPECT_EQ(0u, rows.find("," + utc_text(CLOCK, "%Y-%m-%dT%H:%M:%SZ") + ","));
  EXPECT_NE(std::string::npos, rows.find(",\"\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\x09\\x0b"));
  EXPECT_NE(std::string::npos, rows.find("\\x7f\\x80\\x81"));
  EXPECT_NE(std::string::npos, rows.find(",cut,  \\\\s blanks \r\n"));
}

}  // namespace
}  // namespace pilot::tester
