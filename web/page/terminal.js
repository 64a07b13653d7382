// web/page/terminal.js: the terminal-like pane: what the lesson prints, the learner's answers
// echoed after the prompt as a terminal shows them, and the answer field at the end.
//
// The pane holds the screen (the log of finished lines, in blocks of their own) and the
// line being written (the tail, with the answer field right after it). Each write moves the
// finished lines of the tail into a new block, so the browser lays out only new text, however
// long the run. The lesson's output is plain text; echoes are <span class="echo"> and the
// pane's own remarks <span class="notice">, so the output alone can be told apart. A runaway
// lesson may print without end: the pane keeps about the latest MAX_PANE_CHARS characters,
// as a terminal keeps a scrollback, and says that it left text out.

const MAX_PANE_CHARS = 200_000;

export class Terminal {
  constructor({ pane, screen, tail }) {
    Object.assign(this, { pane, screen, tail });
    this.clear();
  }

  clear() {
    this.screen.replaceChildren();
    this.tail.replaceChildren();
    this.kept = 0;  // characters in the screen's blocks
    this.dropped = 0;
    this.notice = null;
  }

  // The lesson's output; `skipped` characters of it before `text` were not sent.
  write(text, skipped = 0) {
    if (skipped > 0) this.dropAll(skipped);
    if (text !== '') this.add(document.createTextNode(text));
  }

  // Of a flood, the worker sends only the newest characters, as many as the pane keeps: all
  // that is shown came before the `skipped` ones left out, so it goes too, and the notice
  // counts both.
  dropAll(skipped) {
    for (const block of [...this.screen.children]) {
      if (block === this.notice) continue;
      this.dropped += block.textContent.length;
      block.remove();
    }
    this.dropped += this.tail.textContent.length + skipped;
    this.tail.replaceChildren();
    this.kept = 0;
    this.showNotice();
  }

  // What the learner typed, shown as a terminal echoes it.
  echo(text) {
    this.add(this.span('echo', text));
  }

  remark(text) {
    this.add(this.span('notice', text));
  }

  span(className, text) {
    const span = document.createElement('span');
    span.className = className;
    span.textContent = text;
    return span;
  }

  // Runs `write` (calls of write, echo and remark) with the pane's scroll looked at and kept
  // once, not at each call: each look lays the pane out.
  batch(write) {
    const atBottom = this.atBottom();
    this.batching = true;
    try {
      write();
    } finally {
      this.batching = false;
    }
    if (atBottom) this.pane.scrollTop = this.pane.scrollHeight;
  }

  atBottom() {
    return this.pane.scrollHeight - this.pane.scrollTop - this.pane.clientHeight < 8;
  }

  add(node) {
    const atBottom = !this.batching && this.atBottom();
    const last = this.tail.lastChild;
    if (node.nodeType === Node.TEXT_NODE && last?.nodeType === Node.TEXT_NODE) {
      last.appendData(node.data);
    } else {
      this.tail.append(node);
    }
    this.sealFinishedLines();
    if (atBottom) this.pane.scrollTop = this.pane.scrollHeight;
  }

  // Moves everything of the tail up to its last line feed into a new block of the screen.
  sealFinishedLines() {
    const nodes = [...this.tail.childNodes];
    let cut = -1;
    for (let i = nodes.length - 1; i >= 0 && cut < 0; i--) {
      const at = nodes[i].textContent.lastIndexOf('\n');
      if (at < 0) continue;
      if (nodes[i].nodeType === Node.TEXT_NODE && at + 1 < nodes[i].data.length) {
        nodes[i].splitText(at + 1);
      }
      cut = i;
    }
    if (cut < 0) return;
    const block = document.createElement('div');
    block.className = 'block';
    block.append(...nodes.slice(0, cut + 1));
    this.screen.append(block);
    this.kept += block.textContent.length;
    if (this.kept > MAX_PANE_CHARS) this.dropOldest();
  }

  dropOldest() {
    while (this.kept > MAX_PANE_CHARS / 2) {
      const first = this.notice ? this.notice.nextElementSibling : this.screen.firstElementChild;
      if (!first || first === this.screen.lastElementChild) break;
      this.kept -= first.textContent.length;
      this.dropped += first.textContent.length;
      first.remove();
    }
    this.showNotice();
  }

  showNotice() {
    if (!this.notice) {
      this.notice = document.createElement('div');
      this.notice.className = 'block notice';
      this.screen.prepend(this.notice);
    }
    this.notice.textContent =
      `(${this.dropped.toLocaleString('en')} earlier characters are no longer shown)`;
  }
}
