// The page's pure parts, in-process: the reports read from a run's output, the interpreter's
// line numbers on the editor's lines, and the lesson in a link.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { MAX_LESSON_BYTES, MAX_LESSON_LINES } from '../page/lesson_size.js';
import { ReportScanner, editorLines } from '../page/reports.js';
import { changedLines, lineAfter } from '../page/line_map.js';
import { hasLesson, lessonFragment, lessonFromFragment } from '../page/share.js';

describe('reports in the output', () => {
  test('ordinary and fatal reports, in pieces and after prompts', () => {
    const scanner = new ReportScanner();
    for (const piece of ['Hi\n** Err', "or: Undefined variable: '$A' on li", 'ne 12\n> > ** Error: ',
      'Bad relational expression on line 3\n', '** FATAL Error: Attempt to divide by zero!\n']) {
      scanner.add(piece);
    }
    assert.deepEqual(scanner.current().map((f) => f.line), [12, 3]);
    assert.deepEqual(scanner.finish(7), [
      { line: 12, severity: 'error', message: "Undefined variable: '$A'", source: 'run' },
      { line: 3, severity: 'error', message: 'Bad relational expression', source: 'run' },
      { line: 7, severity: 'fatal', message: 'Attempt to divide by zero!', source: 'run' },
    ]);
  });

  test('text that only resembles a report is not one', () => {
    const scanner = new ReportScanner();
    scanner.add('say ** Error: x on line 2\n** Error: no line number\n  3 > T:** Error: y on line 3\n');
    assert.deepEqual(scanner.finish(0), []);
  });

  test('a last line without its line feed is read at the end', () => {
    const scanner = new ReportScanner();
    scanner.add('** FATAL Error: Out of memory!');
    assert.deepEqual(scanner.finish(4).map((f) => [f.line, f.severity]), [[4, 'fatal']]);
  });
});

describe("the interpreter's lines on the editor's lines", () => {
  // [text, editor line of each of the interpreter's lines]
  const cases = [
    ['', []],
    ['T:a\n', [1]],
    ['T:a\nT:b', [1, 2]],
    ['\n\n', [1, 2]],
    [`${'x'.repeat(254)}\nT:b\n`, [1, 2]],          // 254 bytes and the line feed: one line
    [`${'x'.repeat(255)}\nT:b\n`, [1, 1, 2]],       // the line feed alone is a second line
    [`${'x'.repeat(510)}\nT:b\n`, [1, 1, 1, 2]],
    [`${'x'.repeat(255)}`, [1]],                     // the text's end makes no line
    [`${'é'.repeat(130)}\nT:b\n`, [1, 1, 2]],       // 260 bytes of UTF-8
    [`${'😀'.repeat(64)}\nT:b\n`, [1, 1, 2]],       // 256 bytes: four a character
    [`${'✓'.repeat(85)}\nT:b\n`, [1, 1, 2]],       // 255 bytes: three a character
  ];
  for (const [text, lines] of cases) {
    test(`${JSON.stringify(text.slice(0, 12))}... (${text.length} characters)`, () => {
      assert.deepEqual(editorLines(text), lines);
    });
  }
});

describe('lines through an edit', () => {
  const before = 'T:a\nT:b\nT:c\nT:d';
  // [after, where lines 1 to 4 of `before` are in it]
  const cases = [
    [before, [1, 2, 3, 4]],
    ['T:a\nT:bb\nT:c\nT:d', [1, 2, 3, 4]],                 // a line edited in place
    ['R: new\nT:a\nT:b\nT:c\nT:d', [2, 3, 4, 5]],          // a line put in above
    ['T:a\nT:c\nT:d', [1, null, 2, 3]],                     // a line taken out
    ['T:a\nT:b\nT:c\nT:d\n', [1, 2, 3, 4]],                // a line feed at the end
    ['T:a\nT:\nb\nT:c\nT:d', [1, null, 4, 5]],             // a line cut in two
    ['T:aT:b\nT:c\nT:d', [null, null, 2, 3]],               // two lines joined
    ['T:a\nX:1\nX:2\nT:d', [1, 2, 3, 4]],                  // two lines replaced by two
    ['', [null, null, null, null]],
  ];
  for (const [after, lines] of cases) {
    test(JSON.stringify(after), () => {
      const change = changedLines(before, after);
      assert.deepEqual([1, 2, 3, 4].map((line) => lineAfter(line, change)), lines);
    });
  }
});

describe('a lesson in the link', () => {
  test('the fragment gives back the very lesson', async () => {
    for (const lesson of ['', 'T:Hello\n', 'T:Grüße ✓ 😀\r\n\tA:\n', 'R: x\n'.repeat(20000)]) {
      const fragment = await lessonFragment(lesson);
      assert.ok(hasLesson(fragment));
      assert.match(fragment, /^#lesson=[A-Za-z0-9_-]*$/);
      assert.equal(await lessonFromFragment(fragment), lesson);
    }
  });

  test('a long lesson is compressed', async () => {
    const fragment = await lessonFragment('T:The same line again\n'.repeat(2000));
    assert.ok(fragment.length < 500, `${fragment.length} characters`);
  });

  test('a damaged or cut fragment says so', async () => {
    const good = await lessonFragment('T:Some lesson text that is long enough to cut\n');
    for (const bad of ['#lesson=***', '#lesson=AAAA', good.slice(0, -6), '#lesson=' + btoa('\xff\xfe')]) {
      await assert.rejects(lessonFromFragment(bad), /could not be read/);
    }
    assert.equal(hasLesson('#other'), false);
  });

  test('a link holds at most a lesson of the limits, and inflates no further', async () => {
    const fragment = (bytes) => '#lesson=' + deflateRawSync(bytes, { level: 9 }).toString('base64url');
    const fullBytes = `R:${'x'.repeat(MAX_LESSON_BYTES - 3)}\n`;
    const fullLines = 'T:x\n'.repeat(MAX_LESSON_LINES);
    for (const lesson of [fullBytes, fullLines]) {
      assert.equal(await lessonFromFragment(fragment(Buffer.from(lesson))), lesson);
    }
    // A byte more, a line more, and a payload of 87 KB that inflates to 64 MiB.
    for (const bytes of [Buffer.from(fullBytes + 'x'), Buffer.from(fullLines + 'T:x'),
      Buffer.alloc(64 << 20, 'A')]) {
      await assert.rejects(lessonFromFragment(fragment(bytes)),
        { message: 'The lesson in this link is larger than a lesson may be here ' +
          '(1 MiB or 20,000 lines): it was not opened.' });
    }
  });
});
