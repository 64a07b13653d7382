// What a reader sees at one character, in words that both editors share: the TextMate
// scopes and the Vim syntax groups are each mapped to one of these, so that one table of
// expectations checks both.
export const CATEGORIES = [
  'error', 'warning', 'comment', 'label', 'variable', 'number', 'operator', 'conditioner',
  'paren', 'instruction', 'colon', 'text', 'plain',
];

// Scope prefixes, tried on the innermost scope first.
const SCOPE_CATEGORIES = [
  ['invalid.illegal', 'error'],
  ['invalid.deprecated', 'warning'],
  ['comment', 'comment'],
  ['entity.name.label', 'label'],
  ['punctuation.definition.label', 'label'],
  ['variable', 'variable'],
  ['punctuation.definition.variable', 'variable'],
  ['constant.numeric', 'number'],
  ['keyword.operator', 'operator'],
  ['storage.modifier.conditioner', 'conditioner'],
  ['punctuation.section', 'paren'],
  ['keyword.other.instruction', 'instruction'],
  ['keyword.control.instruction', 'instruction'],
  ['punctuation.separator.colon', 'colon'],
  ['string', 'text'],
];

const isPrefix = (prefix, scope) => scope === prefix || scope.startsWith(`${prefix}.`);

export function categoryOfScopes(scopes) {
  for (const scope of [...scopes].reverse()) {
    const found = SCOPE_CATEGORIES.find(([prefix]) => isPrefix(prefix, scope));
    if (found) return found[1];
  }
  return 'plain';
}

// Vim group names say what they are; groups that only hold others are plain.
const GROUP_CATEGORIES = [
  [/Error/, 'error'],
  [/Warning/, 'warning'],
  [/^pilot(Remark|EndText)$/, 'comment'],
  [/^pilotLabel(Ref)?$/, 'label'],
  [/Variable$/, 'variable'],
  [/^pilotNumber$/, 'number'],
  [/Operator$/, 'operator'],
  [/Conditioner$/, 'conditioner'],
  [/^pilotParen$/, 'paren'],
  [/Letter$/, 'instruction'],
  [/Colon$/, 'colon'],
  [/^pilot(Text|Keyword)$/, 'text'],
];

export function categoryOfGroup(group) {
  const found = GROUP_CATEGORIES.find(([pattern]) => pattern.test(group));
  return found ? found[1] : 'plain';
}
