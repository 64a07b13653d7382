// web/page/lessons.js: the lessons the editor can show, kept in the browser's storage so
// that a reload brings back what the teacher last had: the teacher's own lesson, each
// example (as it is, or with the teacher's changes), and the lesson of the last link opened.
//
// A view is 'mine', 'example:NAME' or 'link'. Each keeps its own text; showing one never
// changes another, so nothing typed is lost by a click.

const KEY = 'pilot-playground-';
const DRAFT_KEY = `${KEY}draft`;          // the teacher's own lesson
const NAME_KEY = `${KEY}draft-name`;      // the name of the file it was opened from
const SHOWN_KEY = `${KEY}shown`;          // the view shown last
const LINK_KEY = `${KEY}link`;            // the lesson of the last link opened
const CHANGED_KEY = `${KEY}changed:`;     // + view: that view's text as the teacher changed it
// The name a lesson is saved under when it has none of its own.
export const DEFAULT_NAME = 'lesson.pil';

export class LessonShelf {
  // `storage`: a Storage (localStorage), or null when the browser gives none; `examples`:
  // [{ name, text }]; `firstText`: the teacher's lesson when none is kept yet.
  constructor(storage, examples, firstText) {
    this.storage = storage;
    this.examples = new Map(examples.map((e) => [e.name, e.text]));
    this.firstText = firstText;
    this.memory = new Map();  // what could not be stored, for this visit at least
  }

  get(key) {
    if (this.memory.has(key)) return this.memory.get(key);
    try {
      return this.storage?.getItem(key) ?? null;
    } catch {
      return null;
    }
  }

  // Stores `value` (null: removes it); false when the browser refused to keep it.
  set(key, value) {
    try {
      if (!this.storage) throw new Error('no storage');
      if (value === null) this.storage.removeItem(key);
      else this.storage.setItem(key, value);
      this.memory.delete(key);
      return true;
    } catch {
      this.memory.set(key, value);
      return false;
    }
  }

  // The view shown last, if it can still be shown.
  lastShown() {
    const view = this.get(SHOWN_KEY);
    if (view === 'mine' || (view === 'link' && this.original('link') !== null)) return view;
    if (view?.startsWith('example:') && this.examples.has(exampleName(view))) return view;
    return null;
  }

  remember(view) {
    this.set(SHOWN_KEY, view);
  }

  // The text `view` starts from: an example's own, the link's; null for the teacher's.
  original(view) {
    if (view === 'link') return this.get(LINK_KEY);
    if (view.startsWith('example:')) return this.examples.get(exampleName(view)) ?? null;
    return null;
  }

  text(view) {
    if (view === 'mine') return this.get(DRAFT_KEY) ?? this.firstText;
    return this.get(CHANGED_KEY + view) ?? this.original(view) ?? '';
  }

  // True when the teacher has changed `view` from the text it started from.
  changed(view) {
    return view !== 'mine' && this.get(CHANGED_KEY + view) !== null;
  }

  // Keeps `text` as the text of `view`; false when the browser refused to keep it.
  keep(view, text) {
    if (view === 'mine') return this.set(DRAFT_KEY, text);
    return this.set(CHANGED_KEY + view, text === this.original(view) ? null : text);
  }

  // Forgets the teacher's changes to `view`.
  putBack(view) {
    this.set(CHANGED_KEY + view, null);
  }

  // The lesson of a link just opened, in place of the last one and its changes.
  openLink(text) {
    this.putBack('link');
    this.set(LINK_KEY, text);
  }

  // A lesson from a file, as the teacher's lesson.
  openFile(text, name) {
    this.set(NAME_KEY, name);
    this.set(DRAFT_KEY, text);
  }

  // The file name `view` is saved under.
  fileName(view) {
    if (view === 'mine') return this.get(NAME_KEY) ?? DEFAULT_NAME;
    if (view.startsWith('example:')) return exampleName(view);
    return DEFAULT_NAME;
  }
}

export function exampleView(name) {
  return `example:${name}`;
}

export function exampleName(view) {
  return view.slice('example:'.length);
}
