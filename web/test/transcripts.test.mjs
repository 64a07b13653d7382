// The transcript cases a learner could give the page (tests/transcripts/*.t; see
// case-files.mjs for which), the program typed into the editor and the answers into the
// answer field: the pane shows exactly what the pilot command prints, with the same status.
// The example lessons run in examples.test.mjs, through their buttons.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { answerLines, pageCases, readAllCases } from './case-files.mjs';
import { playLesson, runNative, setLesson, usePlayground } from './helpers.mjs';

const cases = pageCases(readAllCases());

describe('transcript cases in the page', () => {
  const shared = usePlayground();
  let page;
  before(() => ({ page } = shared));

  test('a good share of the cases can be given to the page', () => {
    assert.ok(cases.length >= 100, `only ${cases.length} cases`);
  });

  for (const c of cases) {
    test(`${c.file}: ${c.name}`, async () => {
      const trace = c.args.join(' ') === '-d {prog}';
      const expected = runNative(c.program, c.input, trace);
      await setLesson(page, c.program.toString('utf8'));
      const shown = await playLesson(page, { trace, ...answerLines(c.input) });
      assert.equal(shown.output, expected.output);
      assert.equal(shown.status, expected.status);
      assert.deepEqual(page.errors, []);
    });
  }
});
