// The example lessons, loaded with their buttons and answered as lessons.t answers them:
// the pane shows exactly what the pilot command prints for the same answers.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import { answerLines, readCaseFile } from './case-files.mjs';
import { ROOT, playLesson, runNative, usePlayground } from './helpers.mjs';

const lessons = readdirSync(join(ROOT, 'examples')).filter((f) => f.endsWith('.pil')).sort();
const cases = readCaseFile(ROOT, 'lessons.t').filter((c) => c.programFile);

describe('example lessons', () => {
  const shared = usePlayground();
  let page;
  before(() => ({ page } = shared));

  test('every lesson in examples/ has a button and answers in lessons.t', () => {
    assert.ok(lessons.length > 0);
    for (const lesson of lessons) {
      assert.ok(cases.some((c) => c.programFile === `examples/${lesson}`), lesson);
    }
  });

  for (const lesson of lessons) {
    const text = readFileSync(join(ROOT, 'examples', lesson), 'utf8');
    for (const c of cases.filter((x) => x.programFile === `examples/${lesson}`)) {
      test(`${lesson}: ${c.name}`, async () => {
        await page.getByRole('button', { name: lesson, exact: true }).click();
        assert.equal(await page.inputValue('#editor'), text);
        const expected = runNative(c.program, c.input, false);
        const shown = await playLesson(page, answerLines(c.input));
        assert.equal(shown.output, expected.output);
        assert.equal(shown.status, expected.status);
        assert.deepEqual(page.errors, []);
      });
    }
  }
});
