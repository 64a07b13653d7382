// editors/textmate/grammar.mjs: the TextMate grammar for pilot lessons, written as code so
// that every limit and character class is named once. Run it to write the grammar files:
//
//   node editors/textmate/grammar.mjs
//
// It writes editors/vscode/syntaxes/pilot.tmLanguage.json (VS Code, shiki, GitHub-style
// highlighters) and editors/textmate/pilot.tmLanguage (the XML property list that TextMate
// and Sublime Text read). The tests check that both files are up to date.
//
// Every line of a lesson stands alone, so every rule starts at the beginning of a line and
// ends at its end. Scopes under invalid.illegal mark what the interpreter reports or what
// can never work; scopes under invalid.deprecated mark what runs but is almost certainly
// not what the author meant (the traps of the guide's Pitfalls).

import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const MAX_WORD_CHARS = 19; // longest word the interpreter's scanner accepts in C:, A:, M:
const MAX_NAME_CHARS = 19; // longest variable name, sigil included

// What ends a word of the interpreter's scanner: blanks, line ends, operator characters.
const WORD_ENDS = String.raw` \t\r\n+\-*/()=<>`;
const WORD = `[^${WORD_ENDS}]`; // a character of a scanner word
const NAME = '[A-Za-z0-9_]'; // a character of a name after $ or # in a text
// The engine hands each line over with its line feed, which a negated class would match.
const NOT_BLANK = String.raw`[^ \t\n]`;
const LONG_WORD = `${WORD}{${MAX_WORD_CHARS + 1},}`;
const LONG_SIGIL_WORD = `[$#]${WORD}{${MAX_WORD_CHARS},}`; // with the sigil, too long as well
// The relational operators as the scanner cuts them; the pairs of equal characters are two
// tokens, so they never form an operator and are matched here only to be marked.
const RELATION_OPERATOR = '=<|=>|<=|<>|>=|><|==|<<|>>|[=<>]';
const LEFT_SIDE = '[^=<>():]*'; // a condition's left side ends at an operator or a parenthesis

const SCOPE = {
  instruction: 'keyword.other.instruction.pilot',
  flow: 'keyword.control.instruction.pilot',
  conditioner: 'storage.modifier.conditioner.pilot',
  colon: 'punctuation.separator.colon.pilot',
  conditionBegin: 'punctuation.section.condition.begin.pilot',
  conditionEnd: 'punctuation.section.condition.end.pilot',
  text: 'string.unquoted.text.pilot',
  keyword: 'string.unquoted.keyword.pilot',
  textVariable: 'variable.other.text.pilot',
  numberVariable: 'variable.other.number.pilot',
  sigil: 'punctuation.definition.variable.pilot',
  label: 'entity.name.label.pilot',
  labelStar: 'punctuation.definition.label.pilot',
  number: 'constant.numeric.integer.pilot',
  arithmetic: 'keyword.operator.arithmetic.pilot',
  comparison: 'keyword.operator.comparison.pilot',
  assignment: 'keyword.operator.assignment.pilot',
  parens: 'punctuation.section.parens.pilot',
  remark: 'comment.line.remark.pilot',
  endText: 'comment.line.ignored.pilot',
};

const error = (what) => `invalid.illegal.${what}.pilot`;
const warning = (what) => `invalid.deprecated.${what}.pilot`;
const named = (name) => ({ name });
const include = (rule) => ({ include: `#${rule}` });

// What stands between a conditioner and the colon is ignored: marked when it is not blank.
const ignored = { match: String.raw`\S(?:.*\S)?`, name: warning('ignored') };

// References in texts (T:, continuation lines, C: $NAME=): the sigil and the longest run of
// letters, digits and _. With the sigil, a run of MAX_NAME_CHARS or more is too long.
const reference = {
  patterns: [
    // longer than any variable's name: pilot types it as it stands
    { match: `[$#]${NAME}{${MAX_NAME_CHARS},}`, name: warning('long-reference') },
    { match: `[$#][0-9]${NAME}*`, name: warning('digit-name') },
    { match: String.raw`(\$)${NAME}+`, name: SCOPE.textVariable, captures: { 1: named(SCOPE.sigil) } },
    { match: `(#)${NAME}+`, name: SCOPE.numberVariable, captures: { 1: named(SCOPE.sigil) } },
    { match: '[$#]', name: warning('sigil-alone') },
  ],
};

// A minus in front of a variable, where it negates (at the start, behind an operator or a
// parenthesis), gives 0: a minus negates a number, never a variable.
const MINUS_VARIABLE = { match: String.raw`(?:(?<=[(+\-*/=])|\G)[ \t]*-[ \t]*#${WORD}*`, name: warning('minus-variable') };

// Arithmetic: both sides of a condition and the value of C: #NAME =.
const expression = {
  patterns: [
    MINUS_VARIABLE,
    { match: LONG_WORD, name: error('name-too-long') },
    { match: String.raw`\$${WORD}*`, name: error('string-variable') },
    { match: `(#)${WORD}*`, name: SCOPE.numberVariable, captures: { 1: named(SCOPE.sigil) } },
    // a word that begins with digits counts as those digits: 12abc is 12, 1.5 is 1
    { match: `([0-9]+)(${WORD}*)`, captures: { 1: named(SCOPE.number), 2: named(warning('ignored')) } },
    // any other word counts as 0
    { match: `[^${WORD_ENDS}$#0-9]${WORD}*`, name: warning('zero-word') },
    { match: String.raw`[+\-*/]`, name: SCOPE.arithmetic },
    { match: '[()]', name: SCOPE.parens },
    { match: '[=<>]+', name: error('operator') },
  ],
};

// A condition has no AND, OR or NOT: they are words of its arithmetic.
const conditionSide = {
  patterns: [
    { match: String.raw`(?i)(?<![^ \t()])(?:and|or|not)(?![^ \t()])|${WORD}*(?:&&|\|\|)${WORD}*`, name: error('condition-and-or') },
    include('expression'),
  ],
};

const relationOperator = {
  patterns: [
    { match: '><|==|<<|>>', name: error('operator') },
    { match: '=<|=>', name: warning('equality') }, // they test equality, not an order
    { match: '<=|<>|>=|[=<>]', name: SCOPE.comparison },
  ],
};

// Applied right after the instruction letter, up to the first colon (not included).
const head = {
  patterns: [
    {
      match: String.raw`\G([YN])([^:]*)(?=:)`,
      captures: { 1: named(SCOPE.conditioner), 2: { patterns: [include('ignored')] } },
    },
    // an empty left side, or one in parentheses: the left side cannot be evaluated
    { match: String.raw`\G\((?=[ \t]*[=<>()])[^:]*(?=:)`, name: error('condition') },
    // an empty right side
    { match: String.raw`\G\(${LEFT_SIDE}(?:${RELATION_OPERATOR})[ \t]*\)[ \t]*(?=:)`, name: error('condition') },
    // ( left operator right ), then only blanks up to the colon
    {
      match: String.raw`\G(\()(${LEFT_SIDE})(${RELATION_OPERATOR})([^:]*)(\))([ \t]*)(?=:)`,
      name: 'meta.condition.pilot',
      captures: {
        1: named(SCOPE.conditionBegin),
        2: { patterns: [include('condition-side')] },
        3: { patterns: [include('relation-operator')] },
        4: { patterns: [include('condition-side')] },
        5: named(SCOPE.conditionEnd),
      },
    },
    // ( expression ): true when not 0; whatever follows the ) is ignored
    {
      match: String.raw`\G(\()(${LEFT_SIDE})(\))([^:]*)(?=:)`,
      name: 'meta.condition.pilot',
      captures: {
        1: named(SCOPE.conditionBegin),
        2: { patterns: [include('condition-side')] },
        3: named(SCOPE.conditionEnd),
        4: { patterns: [include('ignored')] },
      },
    },
    // ( expression ( ...: the left side ends at the second (, the rest is ignored
    {
      match: String.raw`\G(\()(${LEFT_SIDE})(\([^:]*)(?=:)`,
      name: 'meta.condition.pilot',
      captures: {
        1: named(SCOPE.conditionBegin),
        2: { patterns: [include('condition-side')] },
        3: named(warning('ignored')),
      },
    },
    // text after the ) is not read as pilot means it
    { match: String.raw`\G\([^:]*\)[^:]*(?=:)`, name: error('condition') },
    // not closed before the colon: the right side runs on to the colon
    { match: String.raw`\G\([^:]*(?=:)`, name: warning('condition-parenthesis') },
    // Ty: and Tn: have no condition
    {
      match: String.raw`\G([yn])([^:]*)(?=:)`,
      captures: { 1: named(warning('lowercase-conditioner')), 2: { patterns: [include('ignored')] } },
    },
    // T Y: and T (#A > 1): have no condition either
    {
      match: String.raw`\G([ \t]+)([YNyn(][^:]*)(?=:)`,
      captures: { 2: named(warning('detached-conditioner')) },
    },
    { match: String.raw`\G([^:]+)(?=:)`, captures: { 1: { patterns: [include('ignored')] } } },
  ],
};

const colon = { 1: named(SCOPE.colon) };
const body = (extra) => ({ begin: '(:)', beginCaptures: colon, end: '$', ...extra });

const bodies = {
  type: body({ contentName: SCOPE.text, patterns: [include('reference')] }),

  // Only the first word counts: a variable to store the answer in, or nothing.
  accept: body({
    patterns: [
      { match: String.raw`\G([ \t]*)(${LONG_SIGIL_WORD})`, captures: { 2: named(error('name-too-long')) } },
      {
        match: String.raw`\G([ \t]*)((\$)${WORD}*)`,
        captures: { 2: named(SCOPE.textVariable), 3: named(SCOPE.sigil) },
      },
      {
        match: String.raw`\G([ \t]*)((#)${WORD}*)`,
        captures: { 2: named(SCOPE.numberVariable), 3: named(SCOPE.sigil) },
      },
      { match: String.raw`\G([ \t]*)(\S.*)$`, captures: { 2: named(error('bad-identifier')) } },
      { match: String.raw`([ \t]*)(\S(?:.*\S)?)`, captures: { 2: named(warning('ignored')) } },
    ],
  }),

  // Keywords are cut as the scanner cuts words: commas do not separate them, and every
  // operator character is a keyword of its own.
  match: body({
    patterns: [
      { match: LONG_WORD, name: error('name-too-long') },
      { match: String.raw`(\$)${WORD}*`, name: SCOPE.textVariable, captures: { 1: named(SCOPE.sigil) } },
      // a number, or a variable that holds one, matches inside longer numbers too
      { match: `#${WORD}*`, name: warning('keyword-number') },
      { match: `(?<![^${WORD_ENDS}])[0-9]{2,}(?![^${WORD_ENDS}])`, name: warning('keyword-number') },
      // a keyword of one character matches any answer that holds it
      { match: `(?<![^${WORD_ENDS}])[^${WORD_ENDS}$#](?![^${WORD_ENDS}])`, name: warning('keyword-short') },
      { match: ',', name: warning('comma') },
      { match: `[^${WORD_ENDS}$#,][^${WORD_ENDS},]*`, name: SCOPE.keyword },
      { match: String.raw`[+\-*/()=<>]`, name: warning('operator-keyword') },
    ],
  }),

  compute: body({
    patterns: [
      { match: String.raw`\G([ \t]*)(${LONG_SIGIL_WORD})`, captures: { 2: named(error('name-too-long')) } },
      {
        begin: String.raw`\G([ \t]*)((\$)${WORD}*)([ \t]*)(=[<>]?)`,
        beginCaptures: {
          2: named(SCOPE.textVariable),
          3: named(SCOPE.sigil),
          5: { patterns: [include('assignment-operator')] },
        },
        end: '$',
        contentName: SCOPE.text,
        patterns: [include('reference')],
      },
      {
        begin: String.raw`\G([ \t]*)((#)${WORD}*)([ \t]*)(=[<>]?)`,
        beginCaptures: {
          2: named(SCOPE.numberVariable),
          3: named(SCOPE.sigil),
          5: { patterns: [include('assignment-operator')] },
        },
        end: '$',
        // an operator at the end has no number after it
        patterns: [{ match: String.raw`[+\-*/](?=[ \t]*$)`, name: error('missing-number') }, include('expression')],
      },
      { match: String.raw`\G([ \t]*)([$#].*)$`, captures: { 2: named(error('missing-equals')) } },
      { match: String.raw`\G([ \t]*)(\S.*)$`, captures: { 2: named(error('bad-left-hand-side')) } },
    ],
  }),

  // The label name is the text after the colon without its first character.
  jump: body({
    name: 'meta.label-reference.pilot',
    patterns: [
      // blanks behind the name are part of it: the label line with them is the one warned of
      { match: String.raw`\G([ \t])(\*(?:.*${NOT_BLANK})?)([ \t]*)$`, captures: { 2: named(SCOPE.label) } },
      { match: String.raw`\G(\*.*)$`, captures: { 1: named(error('missing-blank')) } },
      { match: String.raw`\G([ \t])([ \t]+\*.*)$`, captures: { 2: named(warning('indented-label')) } },
      // any character behind the colon is passed over, as the blank is
      { match: String.raw`\G([^ \t*])(\*(?:.*${NOT_BLANK})?)([ \t]*)$`, captures: { 2: named(SCOPE.label) } },
      { match: String.raw`\G(.+)$`, captures: { 1: named(error('no-label')) } },
    ],
  }),

  end: body({ patterns: [{ match: String.raw`\S(?:.*\S)?`, name: SCOPE.endText }] }),
};
bodies.use = bodies.jump;

// J: and U: with nothing after the colon but one character look for the empty name.
const emptyLabelName = {
  match: '(:)(.?)$',
  captures: { 1: named(`${SCOPE.colon} ${error('missing-label')}`) },
};

const INSTRUCTIONS = [
  { letter: 'T', kind: 'type', scope: SCOPE.instruction },
  { letter: 'A', kind: 'accept', scope: SCOPE.instruction },
  { letter: 'M', kind: 'match', scope: SCOPE.instruction },
  { letter: 'C', kind: 'compute', scope: SCOPE.instruction },
  { letter: 'J', kind: 'jump', scope: SCOPE.flow },
  { letter: 'U', kind: 'use', scope: SCOPE.flow },
  { letter: 'E', kind: 'end', scope: SCOPE.flow },
];
const ALL_LETTERS = INSTRUCTIONS.map(({ letter }) => letter + letter.toLowerCase()).join('');

function instruction({ letter, kind, scope }) {
  const flowToLabel = kind === 'jump' || kind === 'use';
  return {
    name: `meta.instruction.${kind}.pilot`,
    begin: String.raw`^([ \t]*)([${letter}${letter.toLowerCase()}])(?=[^:]*:)`,
    beginCaptures: { 2: named(scope) },
    end: '$',
    patterns: [include('head'), ...(flowToLabel ? [emptyLabelName] : []), include(`${kind}-body`)],
  };
}

export function buildGrammar() {
  const repository = {
    head,
    ignored,
    reference,
    expression,
    'relation-operator': relationOperator,
    'condition-side': conditionSide,
    'assignment-operator': {
      patterns: [
        { match: '=[<>]', name: warning('equality') },
        { match: '=', name: SCOPE.assignment },
      ],
    },
  };
  for (const [kind, rule] of Object.entries(bodies)) repository[`${kind}-body`] = rule;
  for (const entry of INSTRUCTIONS) repository[entry.kind] = instruction(entry);

  return {
    name: 'PILOT',
    scopeName: 'source.pilot',
    fileTypes: ['pil'],
    comment: 'Generated by editors/textmate/grammar.mjs; edit that file, not this one.',
    patterns: [
      { match: String.raw`^[ \t]*[Rr].*$`, name: SCOPE.remark },
      // an instruction or a remark behind a label's first word is part of its name, never run
      {
        match: String.raw`^((\*)[^ \t]*)([ \t]+)((?:[${ALL_LETTERS}](?::|[YN]:|\([^:]*:)|[Rr](?::|[YN]:|\()).*)$`,
        name: 'meta.label.pilot',
        captures: { 1: named(SCOPE.label), 2: named(SCOPE.labelStar), 4: named(warning('label-instruction')) },
      },
      {
        match: String.raw`^((\*)(?:.*${NOT_BLANK})?)([ \t]*)$`,
        name: 'meta.label.pilot',
        captures: { 1: named(SCOPE.label), 2: named(SCOPE.labelStar), 3: named(warning('trailing-blanks')) },
      },
      // legal, but a search for a label passes it by
      { match: String.raw`^([ \t]+)(\*.*)$`, captures: { 2: named(warning('indented-label')) } },
      {
        begin: String.raw`^([ \t]*)(:)`,
        beginCaptures: { 2: named(SCOPE.colon) },
        end: '$',
        name: 'meta.continuation.pilot',
        contentName: SCOPE.text,
        patterns: [include('reference')],
      },
      ...INSTRUCTIONS.map(({ kind }) => include(kind)),
      { match: `^[ \\t]*[${ALL_LETTERS}][^:]*$`, name: error('missing-colon') },
      { match: `^[ \\t]*[^ \\t*:${ALL_LETTERS}Rr].*$`, name: error('unknown-statement') },
      { match: String.raw`^[ \t]+$`, name: error('unknown-statement') },
    ],
    repository,
  };
}

// The XML property list form, for TextMate and Sublime Text.
export function toPlist(value) {
  const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const write = (item, indent) => {
    const pad = '\t'.repeat(indent);
    if (typeof item === 'string') return `${pad}<string>${escape(item)}</string>`;
    if (Array.isArray(item)) {
      return [`${pad}<array>`, ...item.map((element) => write(element, indent + 1)), `${pad}</array>`].join('\n');
    }
    const entries = Object.entries(item);
    return [
      `${pad}<dict>`,
      ...entries.flatMap(([key, element]) => [`${pad}\t<key>${escape(key)}</key>`, write(element, indent + 1)]),
      `${pad}</dict>`,
    ].join('\n');
  };
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
    '<plist version="1.0">',
    write(value, 0),
    '</plist>',
    '',
  ].join('\n');
}

const here = dirname(fileURLToPath(import.meta.url));
export const JSON_PATH = join(here, '..', 'vscode', 'syntaxes', 'pilot.tmLanguage.json');
export const PLIST_PATH = join(here, 'pilot.tmLanguage');
export const grammarJson = () => `${JSON.stringify(buildGrammar(), null, 2)}\n`;
export const grammarPlist = () => toPlist(buildGrammar());

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  writeFileSync(JSON_PATH, grammarJson());
  writeFileSync(PLIST_PATH, grammarPlist());
  console.log(`wrote ${JSON_PATH}\nwrote ${PLIST_PATH}`);
}
