// instr/accept.cpp: the accept instruction, and the reading of an answer.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/dispatch.h"
#include "core/limits.h"
#include "core/output.h"
#include "core/program_file.h"
#include "core/report.h"
#include "core/state.h"
#include "expr/eval.h"
#include "expr/scanner.h"
#include "instr/handlers.h"
#include "vars/symbols.h"

namespace {

constexpr size_t INPUT_BUFFER_BYTES = 4096;
constexpr int CTRL_Z = 0x1A;

unsigned char input_buffer[INPUT_BUFFER_BYTES];
size_t input_used = 0;
size_t input_pos = 0;
bool input_ended = false;  // the end of standard input, a Ctrl-Z or a read error was met

// Makes sure a byte is buffered; false once standard input has ended.
bool fill_input() {
  if (input_ended) return false;
  if (input_pos < input_used) return true;
  ssize_t n;
  do {
    n = read(STDIN_FILENO, input_buffer, INPUT_BUFFER_BYTES);
  } while (n < 0 && errno == EINTR);
  // The lesson may have been edited while the read waited: the next jump looks at it again.
  check_program_file_soon();
  if (n <= 0) {  // a closed or failing input reads as ended
    input_ended = true;
    return false;
  }
  input_used = static_cast<size_t>(n);
  input_pos = 0;
  return true;
}

// The next character of standard input, a carriage return and line feed taken as one line
// feed; -1 once it has ended. A Ctrl-Z ends it.
int next_input_char() {
  if (!fill_input()) return -1;
  int c = input_buffer[input_pos];
  if (c == CTRL_Z) {
    input_ended = true;
    return -1;
  }
  input_pos++;
  if (c == '\r' && fill_input() && input_buffer[input_pos] == '\n') {
    input_pos++;
    c = '\n';
  }
  return c;
}

// Reads one line into `answer`. A line longer than an answer holds keeps its start and the
// rest of it is passed over. When no character at all can be read, `answer` keeps the
// previous answer.
void read_answer() {
  char line[MAX_TEXT_CHARS + 1];
  int length = 0;
  int c = next_input_char();
  if (c < 0) return;
  for (; c >= 0 && c != '\n'; c = next_input_char()) {
    if (length < MAX_TEXT_CHARS) line[length++] = static_cast<char>(c);
  }
  line[length] = '\0';
  std::memcpy(answer, line, static_cast<size_t>(length) + 1);
}

// An optional "-" and decimal digits only.
bool is_number_answer(const char* text) {
  if (*text == '-') text++;
  for (; *text != '\0'; text++) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

void store_answer(symbol* target) {
  if (target->name[0] == '$') {
    std::memcpy(target->text, answer, sizeof target->text);
    return;
  }
  if (!is_number_answer(answer)) fatal_error(ERR_BAD_NUMBER, nullptr);
  bool negative = answer[0] == '-';
  int16_t value = token_number(negative ? answer + 1 : answer);  // "" and "-" give 0
  target->number = static_cast<int16_t>(static_cast<uint16_t>(negative ? -value : value));
  std::memcpy(target->text, answer, sizeof target->text);
}

}  // namespace

void reset_input() {
  input_used = 0;
  input_pos = 0;
  input_ended = false;
}

void do_accept(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  symbol* target = nullptr;
  scan_pos = 0;
  if (operand[0] != '\0') {
    const char* name = next_token(operand);
    if (name != nullptr) {
      if (name[0] != '$' && name[0] != '#') {
        report_error(ERR_BAD_IDENTIFIER, 0, name);
        return;
      }
      target = insert_symbol(name);  // exists before the answer is read
    }
  }
  out_text("> ");
  out_flush();  // the prompt is seen before the answer is awaited
  read_answer();
  if (target != nullptr) store_answer(target);
}
