// pilot-lsp over its pipes, as an editor speaks to it: the lifecycle, each capability on the
// example lessons and on lessons with mistakes, edits in sequence, places on lines with text
// beyond ASCII in both encodings, and the settings. Bad input: bad-input.test.mjs.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { statementLetters } from '../lib/letters.mjs';
import { EXAMPLES, REPO, exampleLessons } from '../lib/paths.mjs';
import { checkNative } from '../lib/native.mjs';
import { Server, applyEdits, errorOf, skip, uriOf } from './client.mjs';


// A lesson with mistakes, some on lines with accented letters and a character beyond the
// Basic Multilingual Plane, and a routine.
const MISTAKES = [
  'T:Voilà, bienvenue 😀! $NOM',  // 1 $NOM is created nowhere
  'A: $RÉPONSE',                  // 2 the name ends at the É
  'M: oui,non Oui OUI Non NON',   // 3 keyword-comma, with a fix
  'JN:*FIN',                      // 4 label-not-found: the blank is missing
  'U: *ROUTINE',
  'Ty:toujours',                  // 6 conditioner-case, with a fix
  '*FIN',
  'E:',
  '*ROUTINE',
  'C: #N = #N + 1',
  'T:Déjà #N fois',
  'E:',
  '',
].join('\n');

// pilot-check's findings on a lesson, as JSON.
function checkerFindings(text, options = []) {
  const dir = mkdtempSync(join(tmpdir(), 'pilot-lsp-check-'));
  const file = join(dir, 'lesson.pil');
  writeFileSync(file, text);
  return checkNative(file, options);
}

// A checker's place (line, column in characters, from 1) as a client's position in UTF-16 or
// UTF-8.
function positionOf(text, line, column, utf8 = false) {
  const before = Array.from(text.split('\n')[line - 1] ?? '').slice(0, column - 1).join('');
  return { line: line - 1, character: utf8 ? Buffer.byteLength(before) : before.length };
}

const SEVERITY = { error: 1, warning: 2, note: 3 };

// What the diagnostics of a lesson must be, from pilot-check's findings.
function expectedDiagnostics(text, uri, findings, utf8 = false) {
  return findings.map((f) => {
    const d = {
      range: { start: positionOf(text, f.line, f.column, utf8), end: positionOf(text, f.line, f.end_column, utf8) },
      severity: SEVERITY[f.severity],
      code: f.rule,
      source: 'pilot-check',
      // The notes in the message too, for the clients that show no related information.
      message: [f.message, ...f.notes.map((n) => n.message)].join('\n'),
    };
    if (f.rule === 'unreachable') d.tags = [1];
    if (f.notes.length > 0) {
      d.relatedInformation = f.notes.map((n) => ({
        location: { uri, range: { start: positionOf(text, n.line, n.column, utf8), end: positionOf(text, n.line, n.column, utf8) } },
        message: n.message,
      }));
    }
    return d;
  });
}

describe('pilot-lsp', { skip }, () => {
  let server;
  before(async () => {
    server = new Server();
    await server.initialize();
  });
  after(async () => {
    assert.equal((await server.stop()).code, 0, server.stderr);
  });

  test('publishes the findings of pilot-check on every example lesson and a lesson with mistakes', async () => {
    const lessons = exampleLessons().map((name) => [name, readFileSync(join(EXAMPLES, name), 'utf8')]);
    // A line that pilot reads as two: behind its cut, at byte 256, a J: of its own.
    const long = `T:${'é'.repeat(100)}${'x'.repeat(53)}J:*NOWHERE\nT:Fin $X\n`;
    lessons.push(['mistakes.pil', MISTAKES], ['long.pil', long],
      ['findings.pil', readFileSync(join(REPO, 'editors', 'test', 'fixtures', 'findings.pil'), 'utf8')]);
    for (const [name, text] of lessons) {
      const uri = uriOf(name);
      const diagnostics = await server.open(uri, text);
      assert.deepEqual(diagnostics, expectedDiagnostics(text, uri, checkerFindings(text)), name);
      await server.notify('textDocument/didClose', { textDocument: { uri } });
    }
  });

  test('places findings alike behind CR LF line ends and a byte-order mark', async () => {
    const plain = await server.open(uriOf('plain.pil'), MISTAKES);
    const crlf = await server.open(uriOf('crlf.pil'), MISTAKES.replaceAll('\n', '\r\n'));
    const shift = (list, by) => list.map((d) => ({
      ...d,
      range: Object.fromEntries(Object.entries(d.range).map(([k, p]) => [k, p.line === 0 ? { ...p, character: p.character + by } : p])),
    }));
    const places = (list) => list.map((d) => [d.code, d.range]);
    assert.deepEqual(places(crlf), places(plain));
    // The mark is no part of line 1 for pilot, but a character (U+FEFF) for the client.
    const marked = await server.open(uriOf('mark.pil'), `\uFEFF${MISTAKES}`);
    assert.deepEqual(places(marked), places(shift(plain, 1)));
  });

  test('checks again after each edit, and in incremental edits in sequence', async () => {
    const uri = uriOf('edits.pil');
    assert.deepEqual(await server.open(uri, 'T:Héllo\nJ: *END\n*END\n'), []);
    // One character at a time: the label loses its last letter, then gets it back.
    let diagnostics = await server.change(uri, 2, [{ range: { start: { line: 2, character: 3 }, end: { line: 2, character: 4 } }, text: '' }]);
    assert.deepEqual(diagnostics.map((d) => [d.code, d.range.start.line]), [['label-not-found', 1]]);
    diagnostics = await server.change(uri, 3, [
      { range: { start: { line: 2, character: 3 }, end: { line: 2, character: 3 } }, text: 'D' },
      { range: { start: { line: 0, character: 7 }, end: { line: 0, character: 7 } }, text: ' $X' },  // behind "Héllo"
    ]);
    assert.deepEqual(diagnostics.map((d) => [d.code, d.range]), [
      ['undefined-variable', { start: { line: 0, character: 8 }, end: { line: 0, character: 10 } }],
    ]);
    diagnostics = await server.change(uri, 4, [{ text: 'T:fine\n' }]);  // the whole text
    assert.deepEqual(diagnostics, []);
  });

  test('fixes each finding that has a fix, and all safe ones at once', async () => {
    const uri = uriOf('fixes.pil');
    const diagnostics = await server.open(uri, MISTAKES);
    const actions = await server.request('textDocument/codeAction', {
      textDocument: { uri }, range: { start: { line: 2, character: 0 }, end: { line: 2, character: 10 } }, context: { diagnostics },
    });
    // A plain request gets the fixes at its place and "fix all", which no client asks for by name.
    assert.deepEqual(actions.map((a) => [a.kind, a.title, a.diagnostics?.map((d) => d.code)]), [
      ['quickfix', 'Replace `oui,non` with `oui non`', ['keyword-comma']],
      ['source.fixAll', 'Fix all safe pilot-check findings (3 fixes)', undefined],
    ]);
    const fixed = applyEdits(MISTAKES, actions[0].edit.changes[uri]);
    assert.equal(fixed.split('\n')[2], 'M: oui non Oui OUI Non NON');
    // The jump's missing blank is a fix of its own too, and, being no guess, one of the safe ones.
    const [jump] = await server.request('textDocument/codeAction', {
      textDocument: { uri }, range: { start: { line: 3, character: 3 }, end: { line: 3, character: 3 } }, context: { diagnostics, only: ['quickfix'] },
    });
    assert.equal(jump.title, 'Replace `*FIN` with ` *FIN`');
    const all = await server.request('textDocument/codeAction', {
      textDocument: { uri }, range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } }, context: { diagnostics, only: ['source.fixAll'] },
    });
    assert.deepEqual(all.map((a) => [a.kind, a.title]), [['source.fixAll', 'Fix all safe pilot-check findings (3 fixes)']]);
    const after = applyEdits(MISTAKES, all[0].edit.changes[uri]);
    assert.deepEqual(checkerFindings(after).map((f) => f.rule).filter((r) => ['keyword-comma', 'conditioner-case', 'label-not-found'].includes(r)), []);
    // One application leaves nothing that fix all would fix: a fix that makes room for another
    // (a keyword's comma, then its case) is applied with it.
    const layered = 'A:\nM: yes, Yes\nTY:ok\n';
    await server.open(uriOf('layered.pil'), layered);
    const [once] = await server.request('textDocument/codeAction', {
      textDocument: { uri: uriOf('layered.pil') }, range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } }, context: { diagnostics: [], only: ['source'] },
    });
    const fixedOnce = applyEdits(layered, once.edit.changes[uriOf('layered.pil')]);
    assert.deepEqual(checkerFindings(fixedOnce).filter((f) => f.fix?.safe), [], fixedOnce);
  });

  test('goes to definitions, lists references and renames labels and variables', async () => {
    const text = readFileSync(join(EXAMPLES, 'capitals.pil'), 'utf8');
    const uri = uriOf('capitals.pil');
    await server.open(uri, text);
    const lines = text.split('\n');
    const at = (line, word) => ({ textDocument: { uri }, position: { line, character: lines[line].indexOf(word) + 1 } });
    const places = (locations) => locations.map((l) => `${l.range.start.line}:${l.range.start.character}-${l.range.end.character}`);
    // From J(#TRIES < 3): *QUESTION (line 16) to *QUESTION (line 5); from #TRIES to its C:.
    assert.deepEqual(places(await server.request('textDocument/definition', at(15, '*QUESTION'))), ['4:0-9']);
    assert.deepEqual(places(await server.request('textDocument/definition', at(15, '#TRIES'))), ['5:3-9']);
    assert.equal(await server.request('textDocument/definition', at(6, 'capital')), null);
    const refs = await server.request('textDocument/references', { ...at(2, '$NAME'), context: { includeDeclaration: true } });
    assert.deepEqual(refs.map((l) => l.range.start.line), lines.flatMap((l, i) => (l.includes('$NAME') ? [i] : [])));
    const uses = await server.request('textDocument/references', { ...at(15, '#TRIES'), context: { includeDeclaration: false } });
    assert.deepEqual(uses.filter((l) => l.range.start.line === 5).map((l) => l.range.start.character), [12], 'the C: that creates it is left out');
    // Rename: everywhere, and checked again it has the same findings.
    const prepared = await server.request('textDocument/prepareRename', at(4, '*QUESTION'));
    assert.deepEqual(prepared, { range: { start: { line: 4, character: 0 }, end: { line: 4, character: 9 } }, placeholder: '*QUESTION' });
    const edit = await server.request('textDocument/rename', { ...at(4, '*QUESTION'), newName: 'ASK' });
    const renamed = applyEdits(text, edit.changes[uri]);
    assert.equal(renamed, text.replaceAll('*QUESTION', '*ASK'));
    const variable = await server.request('textDocument/rename', { ...at(5, '#TRIES'), newName: '#TURNS' });
    assert.equal(applyEdits(text, variable.changes[uri]), text.replaceAll('#TRIES', '#TURNS'));
    assert.deepEqual(checkerFindings(renamed), checkerFindings(text));
  });

  test('refuses a new name the lesson cannot hold, saying why', async () => {
    const uri = uriOf('names.pil');
    await server.open(uri, 'C: $NAME = x\nC: #N = 1\nT:$NAME #N\n*A\n*B\nJ: *A\n');
    // A refusal is a null edit, and its reason a message of its own, which every client
    // shows as it is (an error's message comes with its code in front, and ALE shows none).
    const rename = async (line, character, newName) => {
      const before = server.messages.length;
      const edit = await server.request('textDocument/rename', { textDocument: { uri }, position: { line, character }, newName });
      if (edit !== null) return null;
      await server.until(() => server.messages.length > before, 'the reason');
      assert.equal(server.messages.length, before + 1);
      return server.messages[before];
    };
    const cases = [
      [0, 4, 'FIRST NAME', 'a variable\'s name holds no blanks: in a text, pilot ends the name at the first blank'],
      [0, 4, '#NAME', '`$NAME` holds a text, and a rename keeps that: its new name begins with `$` too'],
      [0, 4, 'A_NAME_MUCH_TOO_LONG', '`$A_NAME_MUCH_TOO_LONG` is too long: a variable\'s name has at most 19 characters, its `$` included'],
      [0, 4, 'É', '`$É` cannot be named in a text: a name is `$` or `#` followed by letters, digits and `_`'],
      [0, 4, '5', '`$5` reads as a price or a number in a text, not as a variable: begin it with a letter or `_`'],
      [1, 4, 'NAME', null],  // #NAME is no clash with $NAME
      [3, 1, '*B', '`*B` is already a label of this lesson, on line 5'],
      [3, 1, 'B C', 'a label holds no blanks here: every character of a label line is its name, so a blank is easily missed in a jump'],
      [3, 1, '*' + 'X'.repeat(300), 'line 4 would be longer than 254 characters, which pilot reads as two lines'],
      [0, 0, 'X', 'there is nothing to rename here: put the cursor on a label or a variable'],
    ];
    for (const [line, character, name, message] of cases) {
      assert.deepEqual(await rename(line, character, name), message === null ? null : { type: 1, message: `pilot-lsp cannot rename this: ${message}` }, name);
    }
    // Nothing to rename: null, which the client says in its own words.
    assert.equal(await server.request('textDocument/prepareRename', { textDocument: { uri }, position: { line: 0, character: 0 } }), null);
  });

  test('outlines the labels, with routines marked', async () => {
    const text = readFileSync(join(EXAMPLES, 'capitals.pil'), 'utf8');
    const uri = uriOf('outline.pil');
    await server.open(uri, text);
    const symbols = await server.request('textDocument/documentSymbol', { textDocument: { uri } });
    assert.deepEqual(symbols.map((s) => [s.name, s.kind, s.detail, s.selectionRange.start.line, s.range.start.line]), [
      ['*QUESTION', 2, 'label, 1 jump', 4, 4],
      ['*WRONG', 2, 'label, 1 jump', 13, 13],
      ['*RIGHT', 2, 'label, 1 jump', 18, 18],
      ['*DONE', 2, 'label, 1 jump', 21, 21],
      ['*SCORE', 12, 'routine, 1 call', 26, 26],
    ]);
    assert.equal(symbols[0].range.end.line, 12, 'a label runs to the line before the next');
  });

  test('explains labels, variables, letters, conditioners and findings on hover', async () => {
    const uri = uriOf('hover.pil');
    await server.open(uri, MISTAKES);
    const hover = async (line, character) => (await server.request('textDocument/hover', { textDocument: { uri }, position: { line, character } }))?.contents;
    const parts = async (line, character) => (await hover(line, character)).value.split('\n\n---\n\n');
    assert.deepEqual(await hover(8, 3), { kind: 'markdown', value: '`*ROUTINE` is a routine, on line 9; 1 `U:` calls it' });
    const jump = await parts(3, 5);
    assert.equal(jump.length, 2);
    assert.ok(jump[0].startsWith(`**label-not-found** (error): ${guideExplanation('label-not-found')}\n\n\`\`\`pilot\nJ:*END\n`), jump[0]);
    assert.equal(jump[1], 'no label line is named `FIN`: pilot ends the lesson when it jumps here');
    assert.deepEqual(await parts(9, 5), ['`#N` is a number variable, created on line 10 (`C:`)']);
    // On a finding: the guide's explanation of its rule, with its example.
    assert.deepEqual(await parts(0, 26), [
      `**undefined-variable** (warning): ${guideExplanation('undefined-variable')}\n\n\`\`\`pilot\nC: $who=Ann\nT:Hello, $Who.\n\`\`\``,
      '`$NOM` is a text variable that no `C:` or `A:` of this lesson creates',
    ]);
    assert.deepEqual(await parts(7, 0), ['`E:`: returns from a routine; outside any routine, ends the lesson']);
    assert.deepEqual(await parts(9, 0), ['`C: $NAME=text` `C: #NUMBER = expression`: gives a variable a value']);
    assert.deepEqual(await parts(3, 1), ['`N`, as in `TN:`: the instruction is carried out when the last `M:` found none']);
    const lowerCase = await parts(5, 1);  // "Ty:": no conditioner, so the letter's line
    assert.equal(lowerCase.length, 2);
    assert.ok(lowerCase[0].startsWith(`**conditioner-case** (warning): ${guideExplanation('conditioner-case')}`), lowerCase[0]);
    assert.equal(lowerCase[1], '`T:text`: types the text, with variable references replaced');
    assert.equal(await server.request('textDocument/hover', { textDocument: { uri }, position: { line: 12, character: 0 } }), null);
  });

  test('completes labels after J: and U:, variables after $ and #, letters at the start of a line', async () => {
    const uri = uriOf('complete.pil');
    const text = 'C: #COUNT = 1\nA: $NAME\n*START\n*LOOP\nJ: *\nT:Hello $N\nT(#C\n \nU:\n';
    await server.open(uri, text);
    const complete = async (line, character) => (await server.request('textDocument/completion', { textDocument: { uri }, position: { line, character } })).items;
    const labels = await complete(4, 4);
    // Behind "J: *", the edit leaves the blank and the star be; right behind "U:", it writes both.
    assert.deepEqual(labels.map((i) => [i.label, i.filterText, i.textEdit.newText, i.textEdit.range.start.character, i.textEdit.range.end.character]),
      [['*START', 'START', 'START', 4, 4], ['*LOOP', 'LOOP', 'LOOP', 4, 4]]);
    assert.deepEqual((await complete(8, 2)).map((i) => [i.filterText, i.textEdit.newText, i.textEdit.range.start.character]), [['*START', ' *START', 2], ['*LOOP', ' *LOOP', 2]]);
    assert.deepEqual((await complete(5, 10)).map((i) => [i.label, i.detail, i.textEdit.range.start.character]), [['$NAME', 'text variable, created on line 2', 8]]);
    assert.deepEqual((await complete(6, 4)).map((i) => i.label), ['#COUNT']);
    // Every letter of the statement cut's one list, in its order.
    assert.deepEqual((await complete(7, 1)).map((i) => i.label), statementLetters().map(({ letter }) => `${letter}:`));
    assert.equal((await complete(7, 1))[0].detail, '`T:text`: types the text, with variable references replaced');
  });

  test('folds by labelled blocks, lenses the labels and the first line, hints the links', async () => {
    const uri = uriOf('structure.pil');
    const text = 'A:\nM: oui\nTY:Bien\nU: *ROUTINE\nE:\n*ROUTINE\nT:ici\nE:\n';
    await server.open(uri, text);
    const document = { textDocument: { uri } };
    assert.deepEqual(await server.request('textDocument/foldingRange', document), [{ startLine: 5, endLine: 7 }]);
    const lenses = await server.request('textDocument/codeLens', document);
    assert.deepEqual(lenses.map((l) => [l.range.start.line, l.command.title, l.command.command, l.command.arguments]), [
      [0, 'Run this lesson', 'pilot.runLesson', [uri]],
      [5, '1 call', '', undefined],
    ]);
    const hints = await server.request('textDocument/inlayHint', { ...document, range: { start: { line: 0, character: 0 }, end: { line: 9, character: 0 } } });
    assert.deepEqual(hints.map((h) => [h.position, h.label]), [
      [{ line: 2, character: 3 }, 'M: line 2'],
      [{ line: 3, character: 11 }, 'line 6'],
    ]);
    const highlights = await server.request('textDocument/documentHighlight', { ...document, position: { line: 3, character: 5 } });
    assert.deepEqual(highlights.map((h) => [h.range.start.line, h.kind]), [[3, 2], [5, 3]]);
  });

  // Offered in the capabilities, or asked for in the initialization options by a client that
  // counts bytes without saying so (Vim's ALE).
  for (const [how, capabilityOptions, initializationOptions] of [
    ['when the client offers it', { utf8: true }, undefined],
    ['when the initialization options ask for it', {}, { positionEncoding: 'utf-8' }],
  ]) test(`counts positions in UTF-8 ${how}`, async () => {
    const utf8 = new Server();
    try {
      const { capabilities } = await utf8.initialize(capabilityOptions, initializationOptions);
      assert.equal(capabilities.positionEncoding, 'utf-8');
      const uri = uriOf('utf8.pil');
      const diagnostics = await utf8.open(uri, MISTAKES);
      assert.deepEqual(diagnostics, expectedDiagnostics(MISTAKES, uri, checkerFindings(MISTAKES), true));
      // Behind "T:Voilà, bienvenue 😀! ": byte 26 in UTF-8 (23 code units in UTF-16).
      const [nom] = diagnostics.filter((d) => d.code === 'undefined-variable');
      assert.deepEqual(nom.range.start, { line: 0, character: 26 });
      const edit = await utf8.request('textDocument/rename', { textDocument: { uri }, position: { line: 0, character: 27 }, newName: 'NAME' });
      assert.deepEqual(edit.changes[uri].map((e) => e.range), [{ start: { line: 0, character: 26 }, end: { line: 0, character: 30 } }]);
    } finally {
      await utf8.stop();
    }
  });

  test('takes the rules from the settings, as -W takes them', async () => {
    const lesson = 'A:\nM: Rome rome\nM: a-b\n';
    const configured = new Server();
    try {
      await configured.initialize({}, { warnings: ['no-keyword-case', 'keyword-overlap'] });
      const uri = uriOf('settings.pil');
      const codes = (list) => list.map((d) => d.code);
      assert.deepEqual(codes(await configured.open(uri, lesson)), codes(expectedDiagnostics(lesson, uri, checkerFindings(lesson, ['-Wno-keyword-case', '-Wkeyword-overlap']))));
      await configured.notify('workspace/didChangeConfiguration', { settings: { pilot: { warnings: ['no-all', 'no-such-rule', 'no-label-not-found'] } } });
      await configured.until(() => configured.messages.length > 0, 'a message about the settings');
      assert.deepEqual(configured.messages, [{ type: 2, message: "pilot-lsp: no rule is named 'such-rule' (pilot-check --list-rules lists them); 'label-not-found' is an error, which cannot be turned off" }]);
      await configured.until(() => configured.diagnostics.get(uri).diagnostics.length === 0, 'the diagnostics under the new settings');
    } finally {
      await configured.stop();
    }
  });
});

// The paragraphs of a rule's section of the guide, up to its first example.
function guideExplanation(rule) {
  const guide = readFileSync(join(REPO, 'docs', 'language.md'), 'utf8').split('\n');
  const from = guide.indexOf(`#### ${rule}`) + 1;
  const to = guide.findIndex((line, i) => i > from && line.startsWith('```'));
  return guide.slice(from, to).join('\n').trim();
}
