// web/learner/interface_text.js: a text of the page's interface, in the page's language, with
// its places filled in. The texts come from the library's table (src/learner/interface_texts.cpp)
// through the page's settings or the module; none is written here.

// The text `key` of `texts` with each {place} of it replaced by `fill[place]`.
export function interfaceText(texts, key, fill = {}) {
  const text = texts?.[key] ?? key;
  return text.replace(/\{(\w+)\}/g, (whole, place) => (place in fill ? String(fill[place]) : whole));
}
