// src/run/line_cache.cpp: the lines of loops, kept and cut once, in bounded room.
#include "run/line_cache.h"

#include <cstring>
#include <new>

#include "flow/labels.h"
#include "run/dispatch.h"
#include "run/instructions.h"

namespace pilot {

namespace {

constexpr size_t CHUNK_BYTES = size_t{1} << 16;  // room is taken this much at a time
constexpr size_t FIRST_INDEX_SLOTS = 1024;
constexpr size_t ALIGN = alignof(kept_line);
static_assert(alignof(plan_factor) <= ALIGN, "factors follow the header");
// The most a line takes: its header, every factor three plans hold, a whole line and its
// terminator.
constexpr size_t MAX_KEPT_BYTES =
    sizeof(kept_line) + 3 * MAX_PLANNED_FACTORS * sizeof(plan_factor) + MAX_LINE_CHARS + 1;
static_assert(MAX_KEPT_BYTES <= CHUNK_BYTES, "a line fits in a chunk");

size_t slot_number(int64_t start, size_t slots) {
  return static_cast<size_t>(static_cast<uint64_t>(start) * 0x9E3779B97F4A7C15ULL >> 32) &
         (slots - 1);
}

}  // namespace

line_cache::line_cache() = default;

line_cache::~line_cache() = default;

// Lines whose letter, at their very start, has a planner: the first reading plans them.
bool line_cache::may_plan(const char* line) {
  char letter = line[0] >= 'a' && line[0] <= 'z' ? static_cast<char>(line[0] - 'a' + 'A') : line[0];
  const instruction* row = find_instruction(letter);
  return row != nullptr && row->plan != nullptr;
}

line_cache::slot& line_cache::slot_for(int64_t start) {
  size_t mask = index_.size() - 1;
  size_t at = slot_number(start, index_.size());
  while (index_[at].start != start && index_[at].start != -1) at = (at + 1) & mask;
  return index_[at];
}

// Makes `line` the first one tried after `after`.
void line_cache::link(kept_line* after, kept_line* line) {
  if (after != nullptr) (after->span.end == line->span.start ? after->next : after->other) = line;
}

kept_line* line_cache::pass_kept(program_reader& reader, kept_line* after) {
  int64_t at = reader.mark().offset;
  kept_line* found = nullptr;
  if (after != nullptr) {
    if (after->next != nullptr && after->next->span.start == at) {
      found = after->next;
    } else if (after->other != nullptr && after->other->span.start == at) {
      found = after->other;
    }
  }
  if (found == nullptr) {
    found = slot_for(at).line;
    if (found == nullptr) return nullptr;
    link(after, found);
  }
  return reader.pass(found->span) ? found : nullptr;
}

size_t line_cache::bytes_taken() const {
  return chunks_.size() * CHUNK_BYTES + index_.size() * sizeof(slot);
}

void line_cache::forget_all() {
  for (slot& s : index_) s = slot{};
  count_ = 0;
  chunk_ = 0;
  used_ = 0;
}

// Room for `bytes` (at most MAX_KEPT_BYTES) in the chunk being filled or the next; null when
// the cache would grow beyond its bound.
void* line_cache::take(size_t bytes) {
  bytes = (bytes + ALIGN - 1) / ALIGN * ALIGN;
  if (chunk_ < chunks_.size() && used_ + bytes > CHUNK_BYTES) {
    chunk_++;
    used_ = 0;
  }
  if (chunk_ == chunks_.size()) {
    if (bytes_taken() + CHUNK_BYTES > MAX_KEPT_LINE_BYTES) return nullptr;
    chunks_.emplace_back(new unsigned char[CHUNK_BYTES]);
  }
  void* room = chunks_[chunk_].get() + used_;
  used_ += bytes;
  return room;
}

kept_line* line_cache::keep_line(run_state& run, const char* line, const line_span& span,
                                 kept_line* after) {
  if (span.generation != generation_) {
    forget_all();  // the bytes read may have changed under every line kept
    generation_ = span.generation;
    after = nullptr;
  }
  line_plan& plan = making_;
  plan_line(run, line, plan);
  if (plan.action == line_plan::TEXT && !span.read_before) return nullptr;
  // The index is kept at most half full, so a search ends soon at an empty slot.
  if (2 * (count_ + 1) > index_.size()) {
    size_t slots = index_.empty() ? FIRST_INDEX_SLOTS : 2 * index_.size();
    if (chunks_.size() * CHUNK_BYTES + slots * sizeof(slot) > MAX_KEPT_LINE_BYTES) {
      forget_all();
      after = nullptr;
    } else {
      std::vector<slot> old(slots);
      old.swap(index_);
      for (const slot& s : old) {
        if (s.line != nullptr) slot_for(s.start) = s;
      }
    }
  }
  int left = plan.conditioned ? plan.condition.left.count : 0;
  int right = plan.conditioned ? plan.condition.right.count : 0;
  int value = plan.action == line_plan::COMPUTE ? plan.value.count : 0;
  size_t factors = static_cast<size_t>(left + right + value);
  size_t bytes = sizeof(kept_line) + factors * sizeof(plan_factor) + span.length + 1;
  void* room = take(bytes);
  if (room == nullptr) {
    forget_all();
    after = nullptr;
    room = take(bytes);
  }
  kept_line* kept = new (room) kept_line;
  kept->span = span;
  kept->target = plan.target;
  kept->action = plan.action;
  kept->conditioned = plan.conditioned;
  kept->relation = plan.condition.op;
  kept->left_count = static_cast<uint8_t>(left);
  kept->right_count = static_cast<uint8_t>(right);
  kept->value_count = static_cast<uint8_t>(value);
  plan_factor* f = reinterpret_cast<plan_factor*>(kept + 1);
  for (int i = 0; i < left; i++) *f++ = plan.condition.left.factors[i];
  for (int i = 0; i < right; i++) *f++ = plan.condition.right.factors[i];
  for (int i = 0; i < value; i++) *f++ = plan.value.factors[i];
  char* text = reinterpret_cast<char*>(f);
  std::memcpy(text, line, span.length + 1);
  if (plan.action == line_plan::JUMP) {
    kept->label_at = static_cast<uint8_t>(plan.label - line);
    if (const label_entry* known = run.labels.find(plan.label)) {
      kept->label_place = known->place;
      kept->label_known = true;
    }
  }
  slot& s = slot_for(span.start);
  if (s.line == nullptr) count_++;
  s = slot{span.start, kept};
  link(after, kept);
  return kept;
}

void run_kept_line(run_state& run, kept_line& line) {
  // The observer is told of conditions, which only execute_line does.
  if (line.action == line_plan::TEXT || run.observer != nullptr) {
    execute_line(run, line.text(), line.span.length);
    return;
  }
  const plan_factor* factors = line.factors();
  int holds = 1;
  if (line.conditioned) {
    int16_t left, right;
    if (!run_expr_plan(factors, line.left_count, left) ||
        !run_expr_plan(factors + line.left_count, line.right_count, right)) {
      execute_line(run, line.text(), line.span.length);  // a division by zero, reported so
      return;
    }
    holds = relation_holds(line.relation, left, right) ? 1 : 0;
  }
  int16_t value = 0;
  if (holds != 0 && line.action == line_plan::COMPUTE &&
      !run_expr_plan(factors + line.left_count + line.right_count, line.value_count, value)) {
    execute_line(run, line.text(), line.span.length);
    return;
  }
  run.expr_errors = 0;
  run.cond_flag = holds;
  if (holds == 0) return;
  if (line.action == line_plan::COMPUTE) {
    set_number(*line.target, value);
  } else if (line.label_known) {
    get_to_line(run, line.label_place);
  } else {
    const char* label = line.text() + line.label_at;
    get_to_label(run, label);  // a search, when it is not known yet
    if (const label_entry* known = run.labels.find(label)) {
      line.label_place = known->place;
      line.label_known = true;
    }
  }
}

}  // namespace pilot
