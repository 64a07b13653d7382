// src/tester/class_results.cpp: records parsed, grouped by lesson, replayed and marked.
#include "tester/class_results.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string_view>
#include <unordered_map>

#include "base/byte_source.h"
#include "base/trim.h"
#include "sys/tool_text.h"
#include "sys/visible_text.h"
#include "tester/exit_status.h"
#include "tester/record.h"
#include "tester/scenario_parser.h"
#include "tester/verdict.h"

namespace pilot::tester {

namespace {

constexpr size_t MAX_FILES_NAMED = 5;  // of a lesson, in a message about records that mix

std::string file_name(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

// A record to mark: a scenario of one of the files.
struct record_ref {
  size_t file = 0;  // into the inputs
  scenario s;
};

// The records of one lesson.
struct lesson_group {
  const lesson_file* lesson = nullptr;
  std::vector<record_ref> records;
};

// A question's place among the others: its identity, and the order the lesson asks them in.
struct question_key {
  std::vector<line_no> identity;  // the U: lines, the line that asked, the A:
  std::vector<line_no> order;     // the same, with the A: in place of a line that asked
};

question_key key_of(const answer_mark& mark) {
  question_key key;
  key.identity = mark.routine_calls;
  key.identity.push_back(mark.question_line);
  key.identity.push_back(mark.line);
  key.order = mark.routine_calls;
  key.order.push_back(mark.question_line != 0 ? mark.question_line : mark.line);
  key.order.push_back(mark.line);
  return key;
}

// What a record says of the page it was saved from: the variables of its score and its
// learner, the score's maximum, the score that passes. A page (or --record) writes the same of
// every record it saves, so a record of a class that says other than the others, or says a
// score without its variable, was edited.
struct page_settings {
  std::string score_variable;
  std::string learner_variable;
  std::optional<int64_t> out_of;  // known only from a record's score: line
  std::optional<int64_t> mastery;
};

page_settings settings_of(const scenario& s) {
  return {s.score_variable, s.learner_variable, s.score ? s.score->out_of : std::nullopt,
          s.mastery};
}

// The value most of `counts` name, or none when there are none, or when no one value is named
// more often than every other (`tied`).
template <typename T>
std::optional<T> most_named(const std::map<T, size_t>& counts, bool& tied) {
  std::optional<T> most;
  size_t best = 0;
  tied = false;
  for (const auto& [value, count] : counts) {
    if (count > best) {
      most = value;
      best = count;
      tied = false;
    } else if (count == best) {
      tied = true;
    }
  }
  if (tied) most.reset();
  return most;
}

// One setting of the page a class's records were saved from, by what most of them say.
template <typename T>
struct class_setting {
  std::optional<T> most;  // none: no record says it, or they do not agree (tied)
  bool tied = false;

  void take(const std::map<T, size_t>& counts) { most = most_named(counts, tied); }
};

struct class_settings {
  class_setting<std::string> score_variable;
  class_setting<std::string> learner_variable;
  class_setting<std::optional<int64_t>> out_of;
  class_setting<std::optional<int64_t>> mastery;
  // For a record that says no maximum or mastery score: what the class's records say.
  std::optional<int64_t> any_out_of;
  std::optional<int64_t> any_mastery;
};

std::string shown_setting(const std::string& variable) {
  return variable.empty() ? "none" : variable;
}
std::string shown_setting(const std::optional<int64_t>& number) {
  return number ? std::to_string(*number) : "none";
}

// How one setting of a record stands against the class's: "" when it agrees.
template <typename T>
std::string setting_fault(const char* what, const T& said, const class_setting<T>& c) {
  if (c.tied) {
    return "it names " + shown_setting(said) + " as its " + what +
           ", and the class's records do not agree on it";
  }
  if (!c.most || said == *c.most) return "";
  return "it names " + shown_setting(said) + " as its " + what + ", the class's other records " +
         shown_setting(*c.most);
}

class class_reader {
 public:
  class_reader(const class_request& request, output& err) : request_(request), err_(err) {}

  class_results read() {
    for (const std::string& problem : request_.inputs.problems) {
      say(problem);
      fail(TEST_USAGE_ERROR);
    }
    std::vector<record_ref> records = take_records();
    if (records.empty() && results_.status == TEST_PASSED) {
      say("no record of a learner's run was found in the files named (records are *.scenarios "
          "files, alone, in folders or in zips)");
      fail(TEST_USAGE_ERROR);
    }
    for (lesson_group& group : group_records(std::move(records))) mark_group(group);
    return std::move(results_);
  }

 private:
  void say(const std::string& line) { report(err_, "pilot-test", line); }
  void fail(int status) { results_.status = std::max(results_.status, status); }

  // Every scenario of the files that is a record; the faults of a file, and a file that holds
  // no record, reported.
  std::vector<record_ref> take_records() {
    std::vector<record_ref> records;
    const std::vector<record_input>& files = request_.inputs.files;
    // A file given twice (a folder and a file in it, a record uploaded twice) is one run.
    std::unordered_map<std::string_view, size_t> first_with;
    for (size_t i = 0; i < files.size(); i++) {
      auto [first, added] = first_with.emplace(files[i].text, i);
      if (!added) {
        const std::string& earlier = files[first->second].shown;
        say("'" + visible(files[i].shown) +
            (earlier == files[i].shown ? "' is given twice"
                                       : "' is the same file as '" + visible(earlier) + "'") +
            ", so it is read once");
        continue;
      }
      scenario_file parsed;
      std::vector<format_error> faults;
      std::string shown = visible(files[i].shown);
      if (!parse_scenario_file(files[i].text, parsed, faults)) {
        for (const format_error& fault : faults) {
          std::string where = fault.line == 0 ? shown : shown + ":" + std::to_string(fault.line);
          err_.text(where + ": " + fault.message + "\n");
        }
        fail(TEST_USAGE_ERROR);
        continue;
      }
      size_t before = records.size();
      for (scenario& s : parsed.scenarios) {
        if (s.is_record()) records.push_back({i, std::move(s)});
      }
      if (records.size() == before) {
        say("'" + shown +
            "' is no record of a learner's run (it has no learner:, date:, score: or digest:), "
            "so it is left out");
        if (files[i].named) fail(TEST_USAGE_ERROR);
      }
    }
    return records;
  }

  // The lesson a record names, read once for all the records that name it by the same path.
  const lesson_file* lesson_named(const record_input& file, const scenario& s) {
    if (request_.lesson) return &*request_.lesson;
    std::string path =
        file.folder.empty()
            ? s.lesson
            : (std::filesystem::path(file.folder) / s.lesson).lexically_normal().string();
    auto known = by_path_.find(path);
    if (known != by_path_.end()) return known->second;
    if (request_.read_lesson && !file.folder.empty()) {
      read_.push_back(request_.read_lesson(path));
    } else {
      lesson_file missing;
      missing.path = path;
      missing.key = path;
      missing.problem = "its lesson '" + visible(s.lesson) + "' was not given";
      read_.push_back(std::move(missing));
    }
    by_path_[path] = &read_.back();
    return &read_.back();
  }

  // The records grouped by the lesson file they were made on (one group with --lesson); a
  // lesson whose records were made on versions of it that differ is refused, naming them.
  std::vector<lesson_group> group_records(std::vector<record_ref> records) {
    std::vector<lesson_group> groups;
    std::map<std::string, size_t> by_key;
    for (record_ref& r : records) {
      const lesson_file* lesson = lesson_named(request_.inputs.files[r.file], r.s);
      auto [at, added] = by_key.emplace(lesson->key, groups.size());
      if (added) groups.push_back({lesson, {}});
      groups[at->second].records.push_back(std::move(r));
    }
    if (request_.lesson) return groups;
    std::vector<lesson_group> kept;
    for (lesson_group& group : groups) {
      std::map<std::string, std::vector<std::string>> by_digest;
      for (const record_ref& r : group.records) {
        if (!r.s.digest.empty())
          by_digest[r.s.digest].push_back(request_.inputs.files[r.file].shown);
      }
      if (by_digest.size() <= 1) {
        kept.push_back(std::move(group));
        continue;
      }
      std::string versions;
      for (const auto& [digest, files] : by_digest) {
        versions += (versions.empty() ? "" : "; ") + std::string("digest ") + digest + ": " +
                    name_files(files);
      }
      say("the records of '" + visible(group.lesson->path) + "' were made on " +
          std::to_string(by_digest.size()) + " versions of it, which are not one class's (" +
          versions + "): give --lesson " + visible(group.lesson->path) +
          " to mark them all on it as it is now");
      fail(TEST_USAGE_ERROR);
    }
    return kept;
  }

  void mark_group(lesson_group& group) {
    const lesson_file& lesson = *group.lesson;
    lesson_results results;
    results.path = lesson.path;
    results.name = file_name(lesson.path);
    results.digest = lesson.digest;
    std::map<std::vector<line_no>, size_t> question_at;  // by the key's identity
    std::vector<question_key> keys;
    std::map<std::string, class_settings> settings = settings_of_class(group);
    size_t marked_again = 0;
    for (const record_ref& r : group.records) {
      learner_result row = mark(lesson, request_.inputs.files[r.file], r.s, settings.at(r.s.digest),
                                [&](const answer_mark& m) {
                                  question_key key = key_of(m);
                                  auto [at, added] =
                                      question_at.emplace(key.identity, results.questions.size());
                                  if (added) {
                                    question q;
                                    q.answer_line = m.line;
                                    q.question_line = m.question_line;
                                    q.routine_calls = m.routine_calls;
                                    q.shown = m.question_shown;
                                    results.questions.push_back(std::move(q));
                                    keys.push_back(std::move(key));
                                  }
                                  if (m.grade != answer_grade::none)
                                    results.questions[at->second].graded = true;
                                  return at->second;
                                });
      if (row.check == record_check::marked_again) {
        marked_again++;
        if (row.score.has_value() != row.recorded_score.has_value() ||
            (row.score && row.score->points != row.recorded_score->points)) {
          results.mark_changes.push_back(mark_change(row));
        }
      }
      results.learners.push_back(std::move(row));
    }
    order_questions(results, keys, lesson);
    if (marked_again > 0) {
      say(request_.lesson
              ? "the records are marked on '" + visible(lesson.path) + "' as it is now"
              : "'" + visible(lesson.path) + "' has changed since " + std::to_string(marked_again) +
                    " of its records were made: " + (marked_again == 1 ? "it is" : "they are") +
                    " marked again on it as it is now");
      for (const std::string& change : results.mark_changes) err_.text(change + "\n");
    }
    results_.lessons.push_back(std::move(results));
  }

  // The settings most of the group's records say, of those saved from one version of the
  // lesson (one digest): records of another version were saved from another page.
  static std::map<std::string, class_settings> settings_of_class(const lesson_group& group) {
    struct counts {
      std::map<std::string, size_t> score_variables;
      std::map<std::string, size_t> learner_variables;
      std::map<std::optional<int64_t>, size_t> out_ofs;
      std::map<std::optional<int64_t>, size_t> masteries;
    };
    std::map<std::string, counts> by_digest;
    std::optional<int64_t> any_out_of;
    std::optional<int64_t> any_mastery;
    for (const record_ref& r : group.records) {
      page_settings said = settings_of(r.s);
      if (said.out_of && !any_out_of) any_out_of = said.out_of;
      if (said.mastery && !any_mastery) any_mastery = said.mastery;
      if (r.s.digest.empty()) continue;
      counts& n = by_digest[r.s.digest];
      // A score without its variable no page saved: it says nothing of the page's.
      if (!r.s.score || !said.score_variable.empty()) n.score_variables[said.score_variable]++;
      n.learner_variables[said.learner_variable]++;
      if (r.s.score) n.out_ofs[said.out_of]++;
      n.masteries[said.mastery]++;
    }
    std::map<std::string, class_settings> settings;
    settings[""];  // for the records without a digest
    for (const auto& [digest, n] : by_digest) {
      class_settings& c = settings[digest];
      c.score_variable.take(n.score_variables);
      c.learner_variable.take(n.learner_variables);
      c.out_of.take(n.out_ofs);
      c.mastery.take(n.masteries);
    }
    for (auto& [digest, c] : settings) {
      c.any_out_of = any_out_of;
      c.any_mastery = any_mastery;
    }
    return settings;
  }

  // How a record that a page saved says other than the page did, "; " between: "" when it
  // does not. A record of older pages (without a digest) names no settings to hold.
  static std::string settings_faults(const scenario& s, const class_settings& c) {
    if (s.digest.empty()) return "";
    std::vector<std::string> faults;
    auto add = [&](std::string fault) {
      if (!fault.empty()) faults.push_back(std::move(fault));
    };
    page_settings said = settings_of(s);
    std::string variable = setting_fault("score variable", said.score_variable, c.score_variable);
    if (variable.empty() && s.score && s.score_variable.empty()) {
      variable = "it says a score but names no score variable, as no page writes it";
    }
    add(variable);
    add(setting_fault("learner variable", said.learner_variable, c.learner_variable));
    if (s.score) add(setting_fault("score's maximum", said.out_of, c.out_of));
    add(setting_fault("mastery score", said.mastery, c.mastery));
    std::string text;
    for (size_t i = 0; i < faults.size(); i++) text += (i == 0 ? "" : "; ") + faults[i];
    return text;
  }

  // The record as the class's page saved it: its settings those most of the class's records
  // name, where they agree, so that an edited setting marks nothing.
  static scenario as_the_class_saved(const scenario& s, const class_settings& c) {
    scenario marked = s;
    if (c.score_variable.most) marked.score_variable = *c.score_variable.most;
    if (c.learner_variable.most) marked.learner_variable = *c.learner_variable.most;
    if (c.mastery.most) marked.mastery = *c.mastery.most;
    if (c.out_of.most && marked.score) marked.score->out_of = *c.out_of.most;
    return marked;
  }

  // One record replayed on its lesson and marked; `place` gives the question of each answer.
  learner_result mark(const lesson_file& lesson, const record_input& file, const scenario& s,
                      const class_settings& settings,
                      const std::function<size_t(const answer_mark&)>& place) {
    const std::optional<int64_t>& out_of = settings.any_out_of;
    const std::optional<int64_t>& mastery = settings.any_mastery;
    learner_result row;
    row.file = file.shown;
    row.line = s.line;
    row.scenario_name = s.name;
    row.learner = s.learner;
    row.date = s.date;
    row.recorded_score = s.score;
    row.score = s.score;
    // A record a page saved is marked by the settings of the class's page, not by its own.
    std::string edits = settings_faults(s, settings);
    const scenario held = s.digest.empty() ? s : as_the_class_saved(s, settings);
    row.mastery = held.mastery ? held.mastery : mastery;
    std::string where = visible(file.shown) + ":" + std::to_string(s.line) + ": " + visible(s.name);
    if (!lesson.problem.empty()) {
      row.check = record_check::no_lesson;
      row.finished = !s.input_waits;
      row.unplaced = s.answers;
      row.note = lesson.problem + "; its answers are under 'answers not placed'";
      say(where + ": " + row.note);
      fail(TEST_FAILED);
      return row;
    }
    memory_source program(lesson.bytes);
    run_outcome outcome;
    ended_values values;
    run_scenario_on(
        s, program, request_.max_lines, nullptr, outcome,
        [&](run_state& run) {
          values = values_at_end(run, held.learner_variable, held.score_variable);
        },
        &lesson.typing);
    std::vector<bool> placed(s.answers.size(), false);
    for (const answer_mark& mark : outcome.marks) {
      if (mark.answer >= s.answers.size()) continue;
      row.answers[place(mark)].push_back({s.answers[mark.answer], mark.grade});
      placed[mark.answer] = true;
    }
    for (size_t i = 0; i < s.answers.size(); i++) {
      if (!placed[i]) row.unplaced.push_back(s.answers[i]);
    }
    row.finished = !outcome.cut_short();
    if (!held.score_variable.empty()) {
      row.score.reset();
      if (values.score) {
        row.score = record_score{*values.score, held.score ? held.score->out_of : out_of};
      }
    }
    if (!held.learner_variable.empty() && values.learner) row.learner = *values.learner;
    bool replays = judge_run(s, lesson, outcome, request_.max_lines, "").passed;
    bool same_lesson = !s.digest.empty() && s.digest == lesson.digest;
    bool changed =
        (!s.digest.empty() && !same_lesson) || (request_.lesson && s.digest.empty() && !replays);
    const std::string edited_note =
        edits.empty() ? "" : "edited by hand, or saved from another page: " + edits;
    if (changed) {
      row.check = record_check::marked_again;
      row.note = "marked again on the lesson as it is now";
      if (held.score_variable.empty()) {
        row.note += "; the record names no score variable, so its score is as it was saved";
      } else if (row.score.has_value() != s.score.has_value() ||
                 (row.score && row.score->points != s.score->points)) {
        row.note += ": " + score_text(s.score) + " -> " + score_text(row.score);
      }
      if (!edited_note.empty()) row.note += "; " + edited_note;
      say_edits(where, edits);
      return row;
    }
    std::string edited = altered(s, held, values, replays, file.shown);
    row.note = edited_note;
    if (edited.empty()) {
      if (!edits.empty()) row.check = record_check::altered;
      say_edits(where, edits);
      return row;
    }
    fail(TEST_FAILED);
    if (same_lesson) {
      if (!edits.empty()) edited = edits + "; " + edited;
      row.check = record_check::altered;
      row.note = "edited by hand: " + edited;
      say(where +
          ": it does not stand against its replay on the lesson it was made on (the "
          "same digest), so it was edited by hand: " +
          edited);
    } else {
      row.check = record_check::not_as_recorded;
      row.note =
          "it does not replay on its lesson as it was recorded; its answers are placed by "
          "the lesson as it is now";
      say(where + ": it does not replay on its lesson as it was recorded (pilot-test " +
          visible(file.shown) + " shows how); its answers are placed by the lesson as it is now");
    }
    return row;
  }

  // A record that says other settings than the class's (a page saves the same of each).
  void say_edits(const std::string& where, const std::string& edits) {
    if (edits.empty()) return;
    fail(TEST_FAILED);
    say(where +
        ": it says other than the class's records of its lesson, so it was edited by hand, or "
        "saved from another page of the lesson: " +
        edits + "; it is marked as the others are");
  }

  // What of the record the run does not give, or "".
  // `s` as it was saved, `held` with the settings it is marked by.
  static std::string altered(const scenario& s, const scenario& held, const ended_values& values,
                             bool replays, const std::string& shown) {
    std::vector<std::string> what;
    if (!replays)
      what.push_back("the run prints other than it records (pilot-test " + visible(shown) +
                     " shows how)");
    std::string claims = claims_not_given(s, held.score_variable, held.learner_variable, values);
    if (!claims.empty()) what.push_back(claims);
    std::string text;
    for (size_t i = 0; i < what.size(); i++) text += (i == 0 ? "" : "; ") + what[i];
    return text;
  }

  // The questions in the order the lesson asks them, and named.
  static void order_questions(lesson_results& results, const std::vector<question_key>& keys,
                              const lesson_file& lesson) {
    std::vector<size_t> order(results.questions.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].order < keys[b].order; });
    std::vector<size_t> new_index(order.size());
    std::vector<question> questions;
    for (size_t i = 0; i < order.size(); i++) {
      new_index[order[i]] = i;
      questions.push_back(std::move(results.questions[order[i]]));
    }
    for (learner_result& row : results.learners) {
      std::map<size_t, std::vector<graded_answer>> answers;
      for (auto& [index, given] : row.answers) answers[new_index[index]] = std::move(given);
      row.answers = std::move(answers);
    }
    name_questions(questions, lesson);
    results.questions = std::move(questions);
  }

  // Each question by its text as written; those that would share a name by what they printed;
  // those that still would, numbered.
  static void name_questions(std::vector<question>& questions, const lesson_file& lesson) {
    for (question& q : questions) {
      size_t index = static_cast<size_t>(q.question_line);
      q.text = q.question_line == 0 || index > lesson.lines.size()
                   ? "line " + std::to_string(q.answer_line)
                   : std::string(trim_blanks(typed_text(lesson.lines[index - 1])));
      if (q.text.empty()) q.text = "line " + std::to_string(q.answer_line);
    }
    std::map<std::string, size_t> uses;
    for (const question& q : questions) uses[q.text]++;
    for (question& q : questions) {
      std::string_view shown = trim_blanks(q.shown);
      if (uses[q.text] > 1 && !shown.empty()) q.text = std::string(shown);
    }
    std::map<std::string, size_t> seen;
    for (question& q : questions) {
      size_t n = ++seen[q.text];
      if (n > 1) q.text += " (" + std::to_string(n) + ")";
    }
  }

  const class_request& request_;
  output& err_;
  class_results results_;
  std::deque<lesson_file> read_;  // the lessons read, each once; they keep their places
  std::map<std::string, const lesson_file*> by_path_;
};

}  // namespace

std::string name_files(const std::vector<std::string>& files) {
  std::string text;
  for (size_t i = 0; i < files.size() && i < MAX_FILES_NAMED; i++) {
    text += (i == 0 ? "'" : ", '") + visible(files[i]) + "'";
  }
  if (files.size() > MAX_FILES_NAMED) {
    text += " and " + std::to_string(files.size() - MAX_FILES_NAMED) + " more";
  }
  return text;
}

std::string score_text(const std::optional<record_score>& score) {
  return score ? std::to_string(score->points) : "";
}

std::string mark_change(const learner_result& learner) {
  auto shown = [](const std::optional<record_score>& s) {
    return s ? std::to_string(s->points) : std::string("none");
  };
  std::string who = learner.learner.empty() ? learner.file : learner.learner;
  return visible(who) + " " + shown(learner.recorded_score) + " -> " + shown(learner.score);
}

class_results read_class(const class_request& request, output& err) {
  return class_reader(request, err).read();
}

}  // namespace pilot::tester
