// src/check/rules.cpp: the table of rules, in the order of rule_id.
#include "check/rules.h"

namespace pilot::check {

namespace {

// Keeps one constant table that gives each rule its name, severity, default state and summary, and
// answers lookups in it both ways. The numeric value of a rule_id is the index of its entry, so
// going from id to entry is plain indexing, while going from name to id scans the table. A
// rule_set starts as a copy of the default column and then changes on its own, since the table is
// never written. Severity decides what may change: a rule at error level keeps its default for
// good.
constexpr severity E = severity::error;
constexpr severity W = severity::warning;
constexpr severity N = severity::note;

// The position of an entry is its meaning: label_not_found is 0 and takes the first entry,
// equality_operator is 13 and takes the one after the thirteen errors. A new rule needs its
// enumerator and its entry at the same place in both lists. An error entry must have true in its
// third field, because rule_set::set never stores anything for an error and so could not turn it
// on later.
const rule_info rules[] = {
    {"label-not-found", E, true, "J: or U: names a label that no label line defines"},
    {"name-too-long", E, true, "a word of 20 or more characters where pilot reads words"},
    {"no-colon", E, true, "an instruction without a colon"},
    {"unknown-statement", E, true, "a line that is no instruction, label or continuation"},
    {"bad-condition", E, true, "a condition in parentheses that pilot cannot split"},
    {"bad-operator", E, true, "a relational operator that does not exist, such as ><"},
    {"bad-expression", E, true, "an expression that pilot cannot work out"},
    {"divide-by-zero", E, true, "a division by a number that is always 0"},
    {"accept-operand", E, true, "A: followed by a word that is not a variable"},
    {"compute-target", E, true, "C: not followed by a $ or # variable"},
    {"compute-equals", E, true, "C: without = after its variable"},
    {"long-line", E, true, "a line longer than 254 characters"},
    {"condition-and-or", E, true, "AND, OR, NOT, && or || in a condition, which has none of them"},
    {"equality-operator", W, true, "=< and => test equality"},
    {"condition-parenthesis", W, true, "a condition not closed before its colon"},
    {"conditioner-case", W, true, "a lower-case or blank conditioner: the line always runs"},
    {"conditioner-word", W, true, "a word in place of the letter makes a Y or N conditioner"},
    {"yn-condition", W, true, "a condition after Y or N, which pilot passes over"},
    {"sigil-text", W, true, "$ or # followed by a digit or standing alone in a text"},
    {"undefined-variable", W, true, "a variable that no C: or A: of the lesson creates"},
    {"undefined-on-some-paths", W, true, "a variable some path reaches before it is created"},
    {"long-reference", W, true, "a reference longer than any variable name can be"},
    {"minus-variable", W, true, "a minus in front of a variable, which gives 0"},
    {"quotient-multiplied", W, true, "a quotient multiplied, which whole numbers make 0 first"},
    {"division-precedence", W, true, "an average whose division takes only its last number"},
    {"number-overflow", W, true, "arithmetic that passes 32767 for answers a learner gives"},
    {"zero-divisor", W, true, "a division by a variable that is still 0 on some path to it"},
    {"not-a-number", W, true, "a word in arithmetic that is not a whole number"},
    {"keyword-comma", W, true, "a keyword holding a comma, `;` or `|`, which do not separate"},
    {"keyword-punctuation", W, true,
     "a keyword ending in `.`, `!` or `?`, which answers must hold"},
    {"keyword-short", W, true, "a keyword of one character or two letters, found inside answers"},
    {"keyword-overlap", W, false, "a keyword that holds another keyword of the same M:"},
    {"keyword-case", W, true, "a keyword without its lower-case or its capitalized form"},
    {"keyword-upper-case", W, false,
     "a keyword in lower case and capitalized, but not in capitals"},
    {"keyword-number", W, true, "a number as a keyword, which matches inside longer numbers"},
    {"value-blank", W, true, "a blank at either end of a $ value that M: takes as a keyword"},
    {"value-quotes", W, true, "a $ value in quotes, which are part of the value"},
    {"value-plus", W, true, "a $ value joined with +, which is part of the text"},
    {"accept-number", W, true,
     "A: #VAR whose answer the lesson takes as words, or never as a number"},
    {"accept-extra", W, true, "words after the variable of A:, which are ignored"},
    {"accept-namesake", W, true, "A: $NAME where the lines below use #NAME or $Name"},
    {"name-characters", W, true, "a variable named with a character that a text cannot name"},
    {"continuation-line", W, true, "a continuation line that is always or never typed"},
    {"continuation-hidden", W, true,
     "a continuation line after a conditional T: that reads as meant for all"},
    {"duplicate-label", W, true, "a label line whose name an earlier label line has"},
    {"label-indented", W, true, "a label line with blanks in front"},
    {"label-trailing-blank", W, true, "a label line that ends in a blank"},
    {"label-colon", W, true, "a label line that ends with a colon, part of its name"},
    {"label-instruction", W, true, "an instruction after a label on its line, which never runs"},
    {"fall-into-routine", W, true, "lines that run on into a routine without an E:"},
    {"routine-at-start", W, true, "a routine where the lesson begins, whose E: ends the lesson"},
    {"fall-into-branch", W, true, "lines that run on into the lines a jump over them goes to"},
    {"routine-no-end", W, true, "a routine from which no E: can be reached"},
    {"jump-to-routine", W, true, "J: to a routine, whose E: then ends the lesson"},
    {"menu-part-end", W, true,
     "a part a menu reaches by J: that ends with E:, which ends the lesson"},
    {"routine-left-by-jump", W, true, "a routine left by J:, so that its call stays open"},
    {"yn-before-match", W, true, "a Y or N conditioner with no M: before it"},
    {"yn-after-jump", W, true,
     "a line with Y right below a JY: (or N below JN:), which never runs"},
    {"yn-else", W, true, "a Y or N after a condition, as if it were its else"},
    {"stale-match", W, true, "a Y or N after an A: whose answer no M: has tested"},
    {"match-replaced", W, true,
     "an M: whose result the next M: replaces before lines test it, or test it both ways"},
    {"match-unconditional", W, true,
     "a T: right after M:, or a C: of a score below it, with no Y or N"},
    {"match-before-accept", W, true, "an M: right before an A:, which tests the answer before"},
    {"match-own-answer", W, true,
     "an M: with the answer's own variable among its keywords, found in every answer"},
    {"unreachable", W, true, "lines that are never run"},
    {"retry-loop", W, false, "a loop around A: that only a right answer ends"},
    {"right-answer-loop", W, true, "a jump back to a question that a right answer takes too"},
    {"endless-loop", W, true, "a loop with no way out"},
    {"loop-counter", W, true,
     "a loop's counter that the loop never changes, or sets again each time round"},
    {"nesting-depth", W, true, "routine calls that pass 10 open at once"},
    {"ctrl-z", W, true, "text after a Ctrl-Z character, which pilot never reads"},
    {"nul-byte", W, true, "a NUL byte, which ends its line for pilot"},
    {"label-order", N, true, "a jump that works only when a label line has run before it"},
    {"recursion", N, true, "a routine that calls itself"},
};
// The array is declared without a size so that this count comes from the entries themselves; with
// RULE_COUNT as its size, a forgotten entry would be filled with nulls and pass. Only the number
// is compared: two entries swapped still compile, and each id would then report under the other's
// name and severity.
static_assert(sizeof rules / sizeof *rules == RULE_COUNT, "one entry per rule");

}  // namespace

// The id must be below rule_id::count, as nothing checks the index and count lies one past the
// last entry. The reference stays valid for the whole run, since the table is static.
const rule_info& rule_of(rule_id id) { return rules[static_cast<size_t>(id)]; }

// Compares the whole name exactly, case and hyphens included: "long-line" gives
// rule_id::long_line, but "long_line" and "Long-Line" give none.
rule_id find_rule(std::string_view name) {
  for (int i = 0; i < RULE_COUNT; i++) {
    if (name == rules[i].name) return static_cast<rule_id>(i);
  }
  // Also the result for an empty name, as no entry has one. Test for it before passing the result
  // to rule_of, is_on or set, which all use the id as an index.
  return rule_id::count;
}

// The array has no initializer of its own, so this loop has to write every element before is_on
// may read one.
rule_set::rule_set() {
  for (int i = 0; i < RULE_COUNT; i++) on_[static_cast<size_t>(i)] = rules[i].on_by_default;
}

// For an error the result just echoes the request: asking for long_line on gives true, asking for
// it off gives false, and neither changes the set. Other rules take either value and give true.
bool rule_set::set(rule_id id, bool on) {
  // Must come before the store below, or an error could be switched off.
  if (rule_of(id).level == severity::error) return on;
  on_[static_cast<size_t>(id)] = on;
  return true;
}

// The names are string literals, so a caller may keep the pointer and must not free it.
const char* severity_name(severity level) {
  // Without a default case, compilers that check switches over enums can warn when a new severity
  // has no name here.
  switch (level) {
    case severity::note: return "note";
    case severity::warning: return "warning";
    case severity::error: return "error";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast; without
  // it the function would end with no return value.
  return "error";
}

}  // namespace pilot::check
