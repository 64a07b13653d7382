// src/run/line_cache.cpp: the lines of loops, kept and cut once, in bounded room.
#include "run/line_cache.h"

#include <cstring>
#include <new>
#include <string_view>

#include "base/statement.h"
#include "flow/labels.h"
#include "run/dispatch.h"
#include "run/instructions.h"
#include "run/plan_key.h"
#include "sys/same_bytes.h"

namespace pilot {

namespace {

constexpr size_t UNIT = line_cache::UNIT;
constexpr size_t LINE_ALIGN = 16;  // a kept line's header lies within one cache line
static_assert(alignof(kept_line) <= UNIT && alignof(kept_plan) <= UNIT &&
                  alignof(plan_factor) <= UNIT && alignof(line_mark) <= UNIT,
              "what is kept is aligned to a unit");
static_assert(MAX_KEPT_LINE_BYTES / UNIT < UINT32_MAX, "a position fits a slot");
static_assert(MAX_LINE_CHARS <= UINT8_MAX, "a kept line's length fits its byte");
constexpr size_t FIRST_SLOTS = 1024;
// The most a line takes: its header, its label's place and a whole text; and a plan: its
// header, every factor three plans hold, and a whole line as its key.
constexpr size_t MOST_LINE_BYTES = sizeof(kept_line) + sizeof(line_mark) + MAX_LINE_CHARS + 1;
constexpr size_t MOST_PLAN_BYTES =
    sizeof(kept_plan) + 3 * MAX_PLANNED_FACTORS * sizeof(plan_factor) + MAX_LINE_CHARS;
static_assert(MOST_LINE_BYTES + MOST_PLAN_BYTES + 2 * LINE_ALIGN <= 1024, "make_room's bound");
// Bits for the texts of planned lines met, by their hash (the lines run have a bit for every
// two bytes of the program, as the lines kept: offset_bits).
constexpr size_t KEY_BITS = size_t{1} << 16;
// The texts met are forgotten after this many, so that few bits are set and a text met for
// the first time is told as such but for one in a hundred or so (a lesson of many different
// computes).
constexpr size_t KEYS_MET_AT_MOST = KEY_BITS / 16;

size_t round_up(size_t bytes, size_t align) { return (bytes + align - 1) / align * align; }

size_t slot_number(uint64_t key, size_t slots) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & (slots - 1);
}

// The bytes of a line that its plan may be shared by, as far as they show before planning:
// up to the first colon for a jump (its label is its own), the whole line otherwise.
size_t shared_key_length(const char* line, size_t length) {
  if (line[0] != 'J' && line[0] != 'j') return length;
  const char* colon = std::strchr(line, ':');
  return colon == nullptr ? length : static_cast<size_t>(colon - line) + 1;
}

// Plans a line (its text, as execute_line takes it, `length` bytes) by the planner of its
// instruction in the table, with its conditioner; a TEXT plan when there is none to make. A
// JUMP's label points into `line`.
void plan_line(run_state& run, const char* line, size_t length, line_plan& plan) {
  plan.action = line_plan::TEXT;
  plan.read_bytes = length;
  statement st = read_statement(line);
  if (st.kind != statement_kind::instruction || !st.parts.has_colon) return;
  const instruction* row = find_instruction(st.letter);
  if (row == nullptr) return;
  switch (st.parts.conditioner) {
    case conditioner_kind::none: plan.conditioned = false; break;
    case conditioner_kind::relation:
      if (!plan_relation(run, st.operand, plan.condition)) return;
      plan.conditioned = true;
      break;
    default: return;  // Y and N read the match flag: the text runs
  }
  if (row->plan == nullptr) {  // the handler runs with the text, the line cut once
    plan.action = line_plan::HANDLER;
    plan.row = row;
    plan.text_at = static_cast<uint8_t>(st.parts.text - line);
    return;
  }
  if (!row->plan(run, st.parts.text, plan)) {
    plan.action = line_plan::TEXT;
    return;
  }
  // A jump's plan reads no more than its conditioner, when the relation ends at the colon
  // (a word may hold a colon and go on behind it): its label is the line's own.
  size_t colon = static_cast<size_t>(st.parts.text - 1 - line);
  if (plan.action == line_plan::JUMP &&
      (!plan.conditioned || static_cast<size_t>(plan.condition.end_at) ==
                                colon - static_cast<size_t>(st.operand - line))) {
    plan.read_bytes = colon + 1;
  }
}

}  // namespace

void offset_bits::grow(size_t word) {
  size_t words = words_.empty() ? 64 : 2 * words_.size();
  while (words <= word) words *= 2;
  if (words > MOST_OFFSET_BITS / 64) words = MOST_OFFSET_BITS / 64;
  words_.resize(words);
}

line_cache::line_cache(bool keep_texts) : keep_texts_(keep_texts) {}

line_cache::~line_cache() = default;

void* line_cache::at(uint32_t position) const {
  size_t unit = position - 1;
  size_t per_chunk = CHUNK_BYTES / UNIT;
  return chunks_[unit / per_chunk]->bytes + unit % per_chunk * UNIT;
}

// Goes on to the next chunk, made when there is none yet; keep_line has made sure the
// bound allows it.
void line_cache::next_chunk() {
  if (chunk_ < chunks_.size()) chunk_++;
  used_ = 0;
  if (chunk_ == chunks_.size()) chunks_.emplace_back(new chunk);
}

// The bits of the lines kept and run are counted at the most they may grow to.
size_t line_cache::bytes_taken() const {
  return chunks_.size() * CHUNK_BYTES + (lines_.size() + plan_index_.size()) * sizeof(slot) +
         2 * offset_bits::MOST_BYTES + key_bits_.size() * sizeof(uint64_t);
}

// Doubles an index that is 7/10 full; false when that would take the cache beyond its bound.
bool line_cache::grow_index(std::vector<slot>& index) {
  // Four times as long while short: a loop of thousands of lines is not laid out again a
  // dozen times.
  size_t slots = index.empty() ? FIRST_SLOTS : (index.size() < 16384 ? 4 : 2) * index.size();
  if (bytes_taken() + (slots - index.size()) * sizeof(slot) > MAX_KEPT_LINE_BYTES) return false;
  std::vector<slot> old(slots);
  old.swap(index);
  for (const slot& s : old) {
    if (s.position == 0) continue;
    size_t at_slot = slot_number(s.tag, slots);
    while (index[at_slot].position != 0) at_slot = (at_slot + 1) & (slots - 1);
    index[at_slot] = s;
  }
  return true;
}

void line_cache::forget_all() {
  kept_bits_.clear();  // the lines run and texts met stay known
  for (const kept_plan*& plan : recent_) plan = nullptr;
  for (slot& s : lines_) s = slot{};
  for (slot& s : plan_index_) s = slot{};
  count_ = 0;
  plans_ = 0;
  room_left_ = 0;
  chunk_ = 0;
  used_ = 0;
}

// Makes `line`, at `position`, the first one tried after `after`.
void line_cache::link(kept_line* after, uint32_t position, const kept_line* line) {
  if (after != nullptr)
    (after->start + after->bytes == line->start ? after->next : after->other) = position;
}

kept_line* line_cache::pass_kept(program_reader& reader, kept_line* after) {
  int64_t where = reader.mark().offset;
  kept_line* found = nullptr;
  if (after != nullptr) {
    if (after->next != 0 && line_at(after->next)->start == where) {
      found = line_at(after->next);
    } else if (after->other != 0 && line_at(after->other)->start == where) {
      found = line_at(after->other);
    }
  }
  if (found == nullptr) {
    if (!may_be_kept(where)) return nullptr;
    size_t mask = lines_.size() - 1;
    uint32_t tag = static_cast<uint32_t>(where);
    uint32_t position = 0;
    for (size_t i = slot_number(tag, lines_.size());; i = (i + 1) & mask) {
      const slot& s = lines_[i];
      if (s.position == 0) return nullptr;
      if (s.tag != tag) continue;
      found = line_at(s.position);
      position = s.position;
      if (found->start == where) break;
    }
    link(after, position, found);
  }
  // The lines that may come next are asked for now, so that they are at hand by the time
  // this one has run: in a loop too long for the processor's caches each line is a miss.
  if (found->next != 0) __builtin_prefetch(line_at(found->next));
  if (found->other != 0) __builtin_prefetch(line_at(found->other));
  if (!works_out(found->plan)) return nullptr;
  line_span span;
  span.start = found->start;
  span.end = found->start + found->bytes;
  span.generation = generation_;
  span.length = found->length;
  span.passable = true;
  return reader.pass(span) ? found : nullptr;
}

// The plan kept for `key`, or null; `i` is then the free slot for it.
const kept_plan* line_cache::find_plan(std::string_view key, uint64_t hash, size_t& i) const {
  size_t mask = plan_index_.size() - 1;
  for (i = slot_number(hash, plan_index_.size()); plan_index_[i].position != 0;
       i = (i + 1) & mask) {
    if (plan_index_[i].tag != static_cast<uint32_t>(hash)) continue;
    const kept_plan* known = static_cast<const kept_plan*>(at(plan_index_[i].position));
    if (same_key(known->hash, std::string_view(known->key(), known->key_length), hash, key)) {
      return known;
    }
  }
  return nullptr;
}

// The plan of the lines that begin as `line` does, kept once; made now when there is none.
const kept_plan* line_cache::shared_plan(const char* line, size_t length, const line_plan& plan) {
  std::string_view key(line, plan.read_bytes);
  uint64_t hash = hash_key(key);
  size_t i = 0;
  if (const kept_plan* known = find_plan(key, hash, i)) return known;
  int left = plan.conditioned ? plan.condition.left.count : 0;
  int right = plan.conditioned ? plan.condition.right.count : 0;
  int value = plan.action == line_plan::COMPUTE ? plan.value.count : 0;
  size_t factors = static_cast<size_t>(left + right + value);
  uint32_t position = take(sizeof(kept_plan) + factors * sizeof(plan_factor) + key.size());
  kept_plan* kept = new (at(position)) kept_plan;
  kept->hash = hash;
  kept->key_length = static_cast<uint16_t>(key.size());
  kept->action = plan.action;
  kept->conditioned = plan.conditioned;
  kept->relation = plan.condition.op;
  kept->left_count = static_cast<uint8_t>(left);
  kept->right_count = static_cast<uint8_t>(right);
  kept->value_count = static_cast<uint8_t>(value);
  kept->target = plan.target;
  kept->row = plan.row;
  kept->text_at = plan.text_at;
  // A key that runs to the first colon of a jump, as shared_key_length cuts it.
  kept->colon_key = plan.action == line_plan::JUMP && key.size() < length &&
                    shared_key_length(line, length) == key.size();
  plan_factor* f = reinterpret_cast<plan_factor*>(kept + 1);
  for (int n = 0; n < left; n++) *f++ = plan.condition.left.factors[n];
  for (int n = 0; n < right; n++) *f++ = plan.condition.right.factors[n];
  for (int n = 0; n < value; n++) *f++ = plan.value.factors[n];
  kept->key_at = static_cast<uint16_t>(reinterpret_cast<char*>(f) - reinterpret_cast<char*>(kept));
  std::memcpy(f, key.data(), key.size());
  plan_index_[i] = slot{static_cast<uint32_t>(hash), position};
  plans_++;
  return kept;
}

// Makes room for one more line and one more plan; when the bound does not allow it, lets
// everything kept go and returns false. Then reckons how many more surely fit as they are.
bool line_cache::make_room_slowly() {
  constexpr size_t MOST_TAKEN = 1024;  // a line and a plan at their longest, aligned
  bool chunk_full = chunk_ == chunks_.size() || round_up(used_, LINE_ALIGN) +
                                                        round_up(MOST_LINE_BYTES, LINE_ALIGN) +
                                                        round_up(MOST_PLAN_BYTES, LINE_ALIGN) >
                                                    CHUNK_BYTES;
  if ((chunk_full && chunk_ + 1 >= chunks_.size() &&
       bytes_taken() + CHUNK_BYTES > MAX_KEPT_LINE_BYTES) ||
      (10 * (count_ + 1) > 7 * lines_.size() && !grow_index(lines_)) ||
      (10 * (plans_ + 1) > 7 * plan_index_.size() && !grow_index(plan_index_))) {
    forget_all();
    return false;
  }
  size_t in_chunk = chunk_ < chunks_.size() ? (CHUNK_BYTES - used_) / MOST_TAKEN : 0;
  size_t in_lines = 7 * lines_.size() / 10 - count_;
  size_t in_plans = 7 * plan_index_.size() / 10 - plans_;
  size_t fit = in_chunk < in_lines ? in_chunk : in_lines;
  fit = fit < in_plans ? fit : in_plans;
  room_left_ = fit > 0 ? fit - 1 : 0;  // this line is one of them
  return true;
}

kept_line* line_cache::keep_line(run_state& run, const char* line, const line_span& span,
                                 kept_line* after, bool planned) {
  if (span.length == 0) return nullptr;  // an empty line does nothing, and is read at once
  if (span.generation != generation_) {
    forget_all();  // the bytes read may have changed under every line kept
    generation_ = span.generation;
    after = nullptr;
  }
  // A line is kept when it runs again, or at once when it is planned and lines of its text
  // have been met before (a loop's first pass, or a lesson that repeats a line): a line run
  // once in a lesson read straight on is not worth its room. A line of another instruction
  // comes here only when it has run before (see keep). A line read for the first time has
  // not run; one read before may have been read by a search only, or run once when it was
  // read for the first time (which sets no bit: a lesson read straight on touches nothing here
  // but its computes and jumps).
  bool first_run = planned && (!span.read_before || !ran_bits_.test_and_set(span.start));
  // A plan found or made lately for the key the line begins with needs no hash and no
  // search for the colon: a jump's plan holds for the lines whose text up to the first colon
  // is its key, another plan for the line that is its key.
  const kept_plan*& recent = recent_[recent_slot(line[0])];
  const kept_plan* plan = recent;
  size_t key_length = 0;
  if (plan != nullptr && plan->key_length <= span.length &&
      (plan->colon_key || plan->key_length == span.length) &&
      same_bytes(plan->key(), line, plan->key_length)) {
    key_length = plan->key_length;
  } else {
    plan = nullptr;
    key_length = shared_key_length(line, span.length);
  }
  std::string_view key(line, key_length);
  uint64_t hash = 0;
  if (first_run && plan == nullptr) {
    // Kept at its first run only when lines of its text were met before: two bits a text,
    // from different bits of its hash.
    hash = hash_key(key);
    if (key_bits_.empty()) key_bits_.resize(KEY_BITS / 64);
    size_t one = static_cast<size_t>(hash & (KEY_BITS - 1));
    size_t two = static_cast<size_t>((hash >> 32) & (KEY_BITS - 1));
    if ((key_bits_[one / 64] >> (one % 64) & key_bits_[two / 64] >> (two % 64) & 1) == 0) {
      if (++keys_met_ > KEYS_MET_AT_MOST) {
        for (uint64_t& word : key_bits_) word = 0;
        keys_met_ = 1;
      }
      key_bits_[one / 64] |= uint64_t{1} << (one % 64);
      key_bits_[two / 64] |= uint64_t{1} << (two % 64);
      return nullptr;
    }
  }
  if (plan == nullptr && plans_ > 0) {
    size_t slot_at = 0;
    if (hash == 0) hash = hash_key(key);
    plan = find_plan(key, hash, slot_at);
  }
  if (!make_room()) {
    after = nullptr;
    plan = nullptr;  // let go with the rest
  }
  const char* label = nullptr;
  if (plan == nullptr) {
    plan_line(run, line, span.length, making_);
    plan = making_.action != line_plan::TEXT ? shared_plan(line, span.length, making_) : nullptr;
    label = making_.label;
  } else if (plan->action == line_plan::JUMP) {
    label = jump_label_name(line + key_length);
  }
  if (plan != nullptr) recent = plan;
  bool jump = plan != nullptr && plan->action == line_plan::JUMP;
  const label_entry* known = nullptr;
  if (jump) {
    known =
        run.labels.find(std::string_view(label, span.length - static_cast<size_t>(label - line)));
  }
  bool has_text = keep_texts_ || plan == nullptr || plan->action == line_plan::HANDLER ||
                  (jump && known == nullptr);
  size_t bytes =
      sizeof(kept_line) + (jump ? sizeof(line_mark) : 0) + (has_text ? span.length + 1 : 0);
  uint32_t position = take(bytes, LINE_ALIGN);
  kept_line* kept = new (at(position)) kept_line;
  kept->start = span.start;
  kept->bytes = static_cast<uint16_t>(span.end - span.start);
  kept->length = static_cast<uint8_t>(span.length);
  kept->has_text = has_text;
  kept->plan = plan;
  if (jump) {
    kept->label_at = static_cast<uint8_t>(label - line);
    kept->label_known = known != nullptr;
    kept->label_place() = known != nullptr ? known->place : line_mark{};
  }
  if (has_text) std::memcpy(const_cast<char*>(kept->text()), line, span.length + 1);
  // Into the index: a line kept again at the same place takes the old one's slot.
  uint32_t tag = static_cast<uint32_t>(span.start);
  size_t mask = lines_.size() - 1;
  size_t i = slot_number(tag, lines_.size());
  while (lines_[i].position != 0 &&
         !(lines_[i].tag == tag && line_at(lines_[i].position)->start == span.start)) {
    i = (i + 1) & mask;
  }
  if (lines_[i].position == 0) count_++;
  lines_[i] = slot{tag, position};
  kept_bits_.set(span.start);
  link(after, position, kept);
  return works_out(plan) ? kept : nullptr;
}

// Works out a plan before its line is passed over: whether its condition holds, and the
// value it gives. False on a division by zero, which only the text reports.
bool line_cache::works_out(const kept_plan* plan) {
  if (plan == nullptr) return true;
  const plan_factor* factors = plan->factors();
  holds_ = 1;
  if (plan->conditioned) {
    int16_t left, right;
    if (!run_expr_plan(factors, plan->left_count, left) ||
        !run_expr_plan(factors + plan->left_count, plan->right_count, right)) {
      return false;
    }
    holds_ = relation_holds(plan->relation, left, right) ? 1 : 0;
  }
  return holds_ == 0 || plan->action != line_plan::COMPUTE ||
         run_expr_plan(factors + plan->left_count + plan->right_count, plan->value_count, value_);
}

// A computed plan's effect, as its handler's; a jump's condition.
void line_cache::apply(run_state& run, const kept_plan* plan) {
  run.expr_errors = 0;
  run.cond_flag = holds_;
  if (holds_ != 0 && plan->action == line_plan::COMPUTE) set_number(*plan->target, value_);
}

void line_cache::run_line(run_state& run, kept_line& line) {
  const kept_plan* plan = line.plan;
  // The observer is told of conditions, which only execute_line does.
  if (plan == nullptr || run.observer != nullptr) {
    execute_line(run, line.text(), line.length);
    return;
  }
  apply(run, plan);
  if (holds_ == 0) return;
  if (plan->action == line_plan::HANDLER) {
    plan->row->run(run, line.text() + plan->text_at);
    return;
  }
  if (plan->action != line_plan::JUMP) return;
  if (line.label_known) {
    get_to_line(run, line.label_place());
  } else {
    const char* label = line.text() + line.label_at;
    get_to_label(run, label);  // a search, when it is not known yet
    if (const label_entry* found = run.labels.find(label)) {
      line.label_place() = found->place;
      line.label_known = true;
    }
  }
}

}  // namespace pilot
