// src/run/line_cache.h: lines run before, kept by the byte offset they begin at, each with
// its statement cut once, in no more than MAX_KEPT_LINE_BYTES.
//
// A loop runs the same lines again and again. While the reader's generation is unchanged,
// the bytes at an offset are the bytes read there before, so a kept line needs neither
// reading nor cutting: the reader passes over it (program_reader::pass, with its span), and
// its plan runs it (run/line_plan.h). A line is kept when it runs again, or when it runs
// first if it is a compute or a jump whose text was met before (a loop's first pass, a
// lesson that repeats a line); a line run once in a lesson read straight on is not worth its
// room. A plan is worked out before the line is passed over, so a line whose plan cannot give
// the value (a division by zero) is read and runs as text, and reports as it always does.
//
// A line takes a few bytes: a header and, for a jump, its label's place; its text only when
// it runs as text or the run is traced or watched. Lines of the same text share one plan, so
// a lesson that repeats a line (a score counted after every question, a jump back to a menu)
// plans it once. When the next line would take the cache beyond its bound, everything kept
// is let go, and lines are kept anew as they run again.
#ifndef PILOT_RUN_LINE_CACHE_H
#define PILOT_RUN_LINE_CACHE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "io/program_reader.h"
#include "run/instructions.h"
#include "run/line_plan.h"
#include "state/run_state.h"

namespace pilot {

// The bytes the cache may take, lines, plans and indexes: some 50,000 lines of loops.
constexpr size_t MAX_KEPT_LINE_BYTES = size_t{4} << 20;

// A plan kept once for every line that begins with its key (line_plan::read_bytes): this
// header, then its factors (the relation's left side, its right side and the value, in turn),
// then the key.
struct kept_plan {
  uint64_t hash = 0;  // of the key
  uint16_t key_length = 0;
  line_plan::kind action = line_plan::TEXT;
  bool conditioned = false;  // the relation decides whether the action is done
  relation_op relation = relation_op::unknown;
  uint8_t left_count = 0;
  uint8_t right_count = 0;
  uint8_t value_count = 0;
  uint8_t text_at = 0;               // HANDLER: where the handler's text begins in the line
  bool colon_key = false;            // the key is a jump's text up to its first colon
  uint16_t key_at = 0;               // where the key begins, behind the factors
  symbol* target = nullptr;          // COMPUTE: the numeric variable set
  const instruction* row = nullptr;  // HANDLER: the instruction whose handler runs

  const plan_factor* factors() const { return reinterpret_cast<const plan_factor*>(this + 1); }
  const char* key() const { return reinterpret_cast<const char*>(this) + key_at; }
};

// A kept line: this header, then a jump's label place, then its text when it is kept.
struct kept_line {
  int64_t start = 0;                // its first byte
  const kept_plan* plan = nullptr;  // null: the line runs as text
  // The kept lines run after this one last, by their places in the cache (0: none): the one
  // behind it, and the one reached otherwise (by a jump, a call or a return). Tried before the
  // index, so a loop goes from line to line without a search.
  uint32_t next = 0;
  uint32_t other = 0;
  uint16_t bytes = 0;        // to where the next line begins
  uint8_t length = 0;        // of its text
  bool has_text = false;     // its text, with a terminator, is kept behind the header
  bool label_known = false;  // JUMP: label_place() holds where the label is
  uint8_t label_at = 0;      // JUMP: where the label's name begins in the text

  bool is_jump() const { return plan != nullptr && plan->action == line_plan::JUMP; }
  // Labels never move: a jump from a kept line goes to the place its label was found at.
  line_mark& label_place() { return *reinterpret_cast<line_mark*>(this + 1); }
  const char* text() const {
    return reinterpret_cast<const char*>(this + 1) + (is_jump() ? sizeof(line_mark) : 0);
  }
};
static_assert(sizeof(kept_line) == 32, "a kept line takes half a cache line");

// A bit for every two bytes of the program, grown as far as the lines asked about and folded
// beyond MOST_OFFSET_BITS: lines that are not empty begin two bytes apart at least, so within
// that reach every such line has a bit of its own.
class offset_bits {
 public:
  static constexpr size_t MOST_OFFSET_BITS = size_t{1} << 20;  // 128 KiB: 2 MiB of program
  static constexpr size_t MOST_BYTES = MOST_OFFSET_BITS / 8;

  bool test(int64_t start) const {
    size_t bit = bit_of(start);
    return bit / 64 < words_.size() && (words_[bit / 64] >> (bit % 64) & 1) != 0;
  }
  void set(int64_t start) {
    size_t bit = bit_of(start);
    if (bit / 64 >= words_.size()) grow(bit / 64);
    words_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  // Sets the bit of `start`; true when it was set already.
  bool test_and_set(int64_t start) {
    size_t bit = bit_of(start);
    if (bit / 64 >= words_.size()) grow(bit / 64);
    uint64_t& word = words_[bit / 64];
    bool was = (word >> (bit % 64) & 1) != 0;
    word |= uint64_t{1} << (bit % 64);
    return was;
  }
  void clear() {
    for (uint64_t& word : words_) word = 0;
  }

 private:
  static size_t bit_of(int64_t start) {
    return static_cast<size_t>(start >> 1) & (MOST_OFFSET_BITS - 1);
  }
  void grow(size_t word);
  std::vector<uint64_t> words_;
};

class line_cache {
 public:
  static constexpr size_t UNIT = 8;                       // what is kept is aligned to this
  static constexpr size_t CHUNK_BYTES = size_t{1} << 16;  // room is taken this much at a time

  // `keep_texts`: every line kept keeps its text (the run is traced or watched, and shows it).
  explicit line_cache(bool keep_texts);
  ~line_cache();
  line_cache(const line_cache&) = delete;
  line_cache& operator=(const line_cache&) = delete;

  // The line that begins where the reader stands, when it is kept, still the bytes there, and
  // its plan can give the value; the reader is then moved behind it and counts it, as
  // read_line would have. Else null, with nothing moved. `after`: the line run last, when
  // pass or keep gave it (null after a line that was not kept).
  kept_line* pass(program_reader& reader, kept_line* after) {
    // Without a line run after the last one, the filter answers at once for a line not kept
    // (a loop's first pass asks for every line).
    if (count_ == 0 || ((after == nullptr || (after->next == 0 && after->other == 0)) &&
                        !may_be_kept(reader.mark().offset))) {
      return nullptr;
    }
    return pass_kept(reader, after);
  }

  // Keeps the line just read into `line`, with the span read_line gave for it, when it can
  // be passed over later, is not empty and is worth keeping (see the top). Returns it when
  // its plan can give the value, else null: `line` then runs as text. `after` as for pass.
  kept_line* keep(run_state& run, const char* line, const line_span& span, kept_line* after) {
    // A line of an instruction without a planner of its own is kept when it runs again; the
    // first time (a line read for the first time, or read before by a search) it is only
    // marked as run, here. A compute or a jump may be kept at once (see keep_line).
    bool planned = PLANNED_LETTERS.planned[static_cast<unsigned char>(line[0])];
    if (!span.read_before && !planned) return nullptr;  // a lesson read straight on
    if (!span.passable) return nullptr;
    if (!planned && (span.length == 0 || !ran_bits_.test_and_set(span.start))) return nullptr;
    return keep_line(run, line, span, after, planned);
  }

  // Runs a line that pass or keep gave, as execute_line would run its text.
  void run_line(run_state& run, kept_line& line);

 private:
  bool may_be_kept(int64_t start) const { return kept_bits_.test(start); }

  struct slot {             // an index entry; position 0: empty
    uint32_t tag = 0;       // the low bits of the start of the line, or the plan's hash
    uint32_t position = 0;  // where it is in the room, in units of its alignment, plus 1
  };

  kept_line* pass_kept(program_reader& reader, kept_line* after);
  kept_line* keep_line(run_state& run, const char* line, const line_span& span, kept_line* after,
                       bool planned);
  void apply(run_state& run, const kept_plan* plan);
  // Room for one more line and one more plan; when the bound does not allow it, everything
  // kept is let go and the result is false.
  bool make_room() {
    if (room_left_ > 0) {
      room_left_--;
      return true;
    }
    return make_room_slowly();
  }
  bool make_room_slowly();
  const kept_plan* find_plan(std::string_view key, uint64_t hash, size_t& i) const;
  const kept_plan* shared_plan(const char* line, size_t length, const line_plan& plan);
  bool works_out(const kept_plan* plan);
  kept_line* line_at(uint32_t position) const { return static_cast<kept_line*>(at(position)); }
  void link(kept_line* after, uint32_t position, const kept_line* line);

  void* at(uint32_t position) const;
  // Room for `bytes`, at a multiple of `align` (a power of two), in the chunk being filled or
  // the next; make_room has made sure the bound allows it.
  uint32_t take(size_t bytes, size_t align = UNIT) {
    bytes = (bytes + UNIT - 1) & ~(UNIT - 1);
    used_ = (used_ + align - 1) & ~(align - 1);
    if (chunk_ == chunks_.size() || used_ + bytes > CHUNK_BYTES) next_chunk();
    size_t unit = chunk_ * (CHUNK_BYTES / UNIT) + used_ / UNIT;
    used_ += bytes;
    return static_cast<uint32_t>(unit + 1);
  }
  void next_chunk();
  bool grow_index(std::vector<slot>& index);
  size_t bytes_taken() const;
  void forget_all();

  bool keep_texts_;
  uint64_t generation_ = 0;  // the reader's generation of every line kept
  size_t count_ = 0;         // lines kept
  size_t plans_ = 0;         // plans kept
  size_t room_left_ = 0;     // lines that surely fit, with a plan each, before a look at the bound
  // By start offset and by text, open addressing; each a power of two long.
  std::vector<slot> lines_;
  std::vector<slot> plan_index_;
  offset_bits kept_bits_;  // where a kept line may begin: a line not kept is told at hand
  offset_bits ran_bits_;   // where a line that ran begins
  std::vector<uint64_t> key_bits_;
  size_t keys_met_ = 0;  // bits set in key_bits_
  // Room for lines and plans, taken in chunks that never move, so what is kept stays put.
  struct alignas(64) chunk {  // on a cache line, so a kept line's header lies within one
    unsigned char bytes[CHUNK_BYTES];
  };
  std::vector<std::unique_ptr<chunk>> chunks_;
  size_t chunk_ = 0;  // the chunk being filled
  size_t used_ = 0;   // bytes of it taken
  line_plan making_;  // the plan being made, before it is kept in fewer bytes
  // The plans found or made last, by the first byte of their key: the lines of
  // a loop's first pass ask for a few plans in turn, found here without a hash.
  static constexpr size_t RECENT_PLANS = 32;  // the letters, either case, apart
  const kept_plan* recent_[RECENT_PLANS] = {};
  static size_t recent_slot(char first) {
    return static_cast<unsigned char>(first) & (RECENT_PLANS - 1);
  }
  int holds_ = 1;      // the plan of the line given last, worked out: its condition
  int16_t value_ = 0;  //   and its value
};

}  // namespace pilot

#endif  // PILOT_RUN_LINE_CACHE_H
