// web/page/terminal.js: the terminal-like pane: what the lesson prints, the learner's answers
// echoed after the prompt as a terminal shows them, and the answer field at the end.
//
// The lesson's output is kept in text nodes of its own; the echoes are <span class="echo">,
// so the output alone can be told from what the learner typed. A runaway lesson may print
// without end: the pane keeps the latest MAX_PANE_CHARS characters of it.

const MAX_PANE_CHARS = 2_000_000;

export class Terminal {
  constructor({ pane, screen, field }) {
    Object.assign(this, { pane, screen, field });
    this.kept = 0;  // characters of output and echo in the pane
    this.dropped = 0;
    this.notice = null;
  }

  clear() {
    this.screen.replaceChildren();
    this.kept = 0;
    this.dropped = 0;
    this.notice = null;
  }

  write(text) {
    if (text === '') return;
    this.append(document.createTextNode(text), text.length);
  }

  // What the learner typed, shown as a terminal echoes it.
  echo(text) {
    const span = document.createElement('span');
    span.className = 'echo';
    span.textContent = text;
    this.append(span, text.length);
  }

  append(node, length) {
    const atBottom = this.pane.scrollHeight - this.pane.scrollTop - this.pane.clientHeight < 8;
    const last = this.screen.lastChild;
    if (node.nodeType === Node.TEXT_NODE && last && last.nodeType === Node.TEXT_NODE) {
      last.appendData(node.data);  // one node per stretch of output keeps the pane light
    } else {
      this.screen.append(node);
    }
    this.kept += length;
    if (this.kept > MAX_PANE_CHARS) this.dropOldest();
    if (atBottom) this.pane.scrollTop = this.pane.scrollHeight;
  }

  dropOldest() {
    while (this.kept > MAX_PANE_CHARS / 2) {
      const first = this.notice ? this.notice.nextSibling : this.screen.firstChild;
      if (!first) break;
      const excess = this.kept - MAX_PANE_CHARS / 2;
      const length = first.textContent.length;
      if (first.nodeType === Node.TEXT_NODE && length > excess) {
        first.deleteData(0, excess);
        this.kept -= excess;
        this.dropped += excess;
      } else {
        first.remove();
        this.kept -= length;
        this.dropped += length;
      }
    }
    if (!this.notice) {
      this.notice = document.createElement('span');
      this.notice.className = 'notice';
      this.screen.prepend(this.notice);
    }
    this.notice.textContent =
      `(${this.dropped.toLocaleString('en')} earlier characters are no longer shown)\n`;
  }

  // The lesson's output in the pane, without the echoes (for comparisons and copying).
  outputText() {
    let text = '';
    for (const node of this.screen.childNodes) {
      if (node.nodeType === Node.TEXT_NODE) text += node.data;
    }
    return text;
  }
}
