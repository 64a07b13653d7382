// The example lessons, loaded with their buttons and answered as the scenarios of their
// scenario files (examples/*.scenarios, the one place their expected output is written)
// answer them: the pane shows exactly what the pilot command prints for the same answers,
// and the whole output the scenario writes, when it writes one.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import { readExampleScenarios } from './case-files.mjs';
import { ROOT, lessonText, playLesson, runNative, usePlayground } from './helpers.mjs';

const lessons = readdirSync(join(ROOT, 'examples')).filter((f) => f.endsWith('.pil')).sort();
const scenarios = readExampleScenarios();

describe('example lessons', () => {
  const shared = usePlayground();
  let page;
  before(() => ({ page } = shared));

  test('every lesson in examples/ has a button and scenarios', () => {
    assert.ok(lessons.length > 0);
    for (const lesson of lessons) {
      assert.ok(scenarios.some((s) => s.lesson === lesson), lesson);
    }
  });

  for (const lesson of lessons) {
    const text = readFileSync(join(ROOT, 'examples', lesson));
    for (const s of scenarios.filter((x) => x.lesson === lesson)) {
      test(`${s.file}: ${s.name}`, async () => {
        await page.getByRole('button', { name: lesson, exact: true }).click();
        assert.equal(await lessonText(page), text.toString('utf8'));
        const input = Buffer.concat(s.answers.flatMap((a) => [a, Buffer.from('\n')]));
        const expected = runNative(text, input, s.trace);
        const lines = s.answers.map((a) => a.toString('utf8'));
        const shown = await playLesson(page, { trace: s.trace, lines });
        assert.equal(shown.output, expected.output);
        assert.equal(shown.status, expected.status);
        if (s.output !== null) assert.equal(shown.output, s.output.toString('utf8'));
        assert.equal(shown.status, s.status);
        assert.deepEqual(page.errors, []);
      });
    }
  }
});
