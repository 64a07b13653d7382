// The page's pure parts, in-process: a report's column, lines followed through an edit (on
// texts, and on the editor's documents and changes), and the lesson in a link.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { ChangeSet, Text } from '@codemirror/state';
import { MAX_LESSON_BYTES, MAX_LESSON_LINES, charColumnOfByte } from '../page/lesson_size.js';
import { changedLines, changedLinesOf, lineAfter } from '../page/line_map.js';
import { hasLesson, lessonFragment, lessonFromFragment } from '../page/share.js';

describe("a report's column, from the byte the module gives", () => {
  // [text, line, byte column, column in characters]
  const cases = [
    ['T:a\n', 1, 1, 1],
    [`R:${'x'.repeat(298)}\nT:b\n`, 1, 256, 256],
    // Byte 256 continues the character whose lead byte ends the first piece: the column is
    // the one after it, as the checker counts the characters of a piece.
    [`T:a\nR:${'é'.repeat(200)}\n`, 2, 256, 130],   // two bytes a character
    [`R:${'😀'.repeat(70)}\n`, 1, 256, 67],          // four, and two UTF-16 units
    ['T:ab\n', 1, 9, 9],                             // behind the line's end, a byte a column
    ['T:a', 5, 3, 3],                                // no such line
  ];
  for (const [text, line, byte, column] of cases) {
    test(`${JSON.stringify(text.slice(0, 12))} line ${line} byte ${byte}`, () => {
      assert.equal(charColumnOfByte(text, line, byte), column);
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
  // The edit as the editor makes it: the part between the texts' common start and end.
  const editOf = (after) => {
    let start = 0;
    while (start < Math.min(before.length, after.length) && before[start] === after[start]) start++;
    let end = 0;
    while (end < Math.min(before.length, after.length) - start &&
      before[before.length - 1 - end] === after[after.length - 1 - end]) end++;
    return ChangeSet.of({ from: start, to: before.length - end,
      insert: after.slice(start, after.length - end) }, before.length);
  };
  for (const [after, lines] of cases) {
    test(JSON.stringify(after), () => {
      const change = changedLines(before, after);
      assert.deepEqual([1, 2, 3, 4].map((line) => lineAfter(line, change)), lines);
      const inEditor = changedLinesOf(Text.of(before.split('\n')), Text.of(after.split('\n')),
        editOf(after));
      assert.deepEqual([1, 2, 3, 4].map((line) => lineAfter(line, inEditor)), lines);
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
