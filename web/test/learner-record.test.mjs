// The learner's record: a scenario file saved by the learner page, which pilot-test replays as
// it stands, beside the lesson: it passes on the lesson it came from, at the end or saved on
// the way, whatever bytes the answers hold, and fails where the lesson has changed since.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { ROOT, STEP_MS, launchBrowser, runNative } from './helpers.mjs';
import { ANSWER, PILOT_TEST, answer, learnerPause, makePage, openLearner,
  saveRecord, takeLesson, tempFolder } from './learner-helpers.mjs';

const CAPITALS = readFileSync(join(ROOT, 'examples/capitals.pil'));

// pilot-test on the record saved as `name` in `dir`: { status, text }.
function replay(dir, name, bytes) {
  writeFileSync(join(dir, name), bytes);
  const result = spawnSync(PILOT_TEST, [name], { cwd: dir, timeout: STEP_MS });
  if (result.error) throw result.error;
  return { status: result.status, text: result.stdout.toString() + result.stderr.toString() };
}

// The digest pilot-test names the lesson `bytes` by in a record made at the terminal, for the
// page's record to be held to: the same digest from the module and the native build.
function nativeDigest(dir, bytes) {
  writeFileSync(join(dir, 'digest-of.pil'), bytes);
  const result = spawnSync(PILOT_TEST, ['--record', 'digest-of.scenarios', '--force', 'digest-of.pil'],
    { cwd: dir, timeout: STEP_MS, input: '' });
  if (result.error) throw result.error;
  return /^digest: (.*)$/m.exec(readFileSync(join(dir, 'digest-of.scenarios'), 'utf8'))?.[1];
}

describe("the learner's record", () => {
  const dir = tempFolder();
  let browser;
  before(async () => { browser = await launchBrowser(); });
  after(async () => { await browser?.close(); });

  test('at the end: every answer, the whole output, the learner, the score and the date',
    async () => {
      const page = await openLearner(browser, pathToFileURL(makePage(dir, 'capitals.pil', CAPITALS,
        ['--learner', '$NAME', '--score', '#POINTS', '--out-of', '8', '--mastery', '4'])).href);
      try {
        const answers = ['Zoë O\'Brien', 'Lyon', 'Paris'];
        const shown = await takeLesson(page, answers);
        const saved = await saveRecord(page);
        assert.match(saved.name, /^capitals-Zoë-OBrien-\d{8}-\d{4}\.scenarios$/);
        const text = saved.bytes.toString('utf8');
        const lines = text.split('\n');
        assert.match(lines[0], /^# The record of one learner's run of "A short lesson: .*", saved by its learner page\.$/);
        assert.equal(lines[1], `# Replay it with: pilot-test ${saved.name}`);
        assert.equal(lines[2], 'lesson: capitals.pil');
        assert.equal(lines[3], `digest: ${nativeDigest(dir, CAPITALS)}`);
        assert.match(lines[4], /^scenario: Zoë O'Brien, \d{4}-\d\d-\d\d \d\d:\d\d$/);
        assert.deepEqual(lines.slice(5, 15).map((l) => l.replace(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/, 'DATE')), [
          "learner: Zoë O'Brien", 'learner variable: $NAME', 'date: DATE', 'score: 4 of 8',
          'score variable: #POINTS', 'mastery: 4', "answer: Zoë O'Brien", 'answer: Lyon',
          'answer: Paris', 'status: 0']);
        const output = lines.slice(15).filter((l) => l !== '').map((l) => l.slice(2)).join('\n') + '\n';
        assert.equal(output, shown.output);
        const replayed = replay(dir, saved.name, saved.bytes);
        assert.equal(replayed.status, 0, replayed.text);
        // A changed lesson: the record no longer passes.
        writeFileSync(join(dir, 'capitals.pil'), CAPITALS.toString().replace('Right, $NAME!', 'Yes, $NAME!'));
        const changed = replay(dir, saved.name, saved.bytes);
        assert.equal(changed.status, 1, changed.text);
        assert.match(changed.text, /Right, Zoë O'Brien!/);
      } finally {
        writeFileSync(join(dir, 'capitals.pil'), CAPITALS);
        await page.context().close();
      }
    });

  test('on the way: the lesson waits for the next answer there', async () => {
    const page = await openLearner(browser, pathToFileURL(makePage(dir, 'capitals.pil', CAPITALS)).href);
    try {
      await learnerPause(page);
      await answer(page, 'Ann');
      assert.equal(await learnerPause(page), 'waiting');
      const saved = await saveRecord(page);
      assert.match(saved.name, /^capitals-learner-\d{8}-\d{4}\.scenarios$/);
      const text = saved.bytes.toString('utf8');
      assert.match(text, /\nscenario: learner, [\d: -]+\ndate: [\dT:Z-]+\nanswer: Ann\ninput waits\n\| Hello! What is your name\?\n\| > Welcome, Ann\. Let us talk about capitals\.\n\| What is the capital of France\?\n\| > \\\n$/);
      assert.doesNotMatch(text, /^(learner|score|status):/m);
      const replayed = replay(dir, saved.name, saved.bytes);
      assert.equal(replayed.status, 0, replayed.text);
      // The lesson goes on after the record.
      assert.equal((await takeLesson(page, ['Paris'])).status, 0);
    } finally {
      await page.context().close();
    }
  });

  test('answers of any bytes are kept as they were typed', async () => {
    const answers = ['  blanks around  ', 'tab\there', 'back\\slash\\', '=1+1', '', 'é ✓ 😀',
      'control \u0001\u007f', 'before\u0000after', 'x'.repeat(300)];
    const lesson = answers.map(() => 'A: $X\nT:[$X]\n').join('') + 'T:done\n';
    const page = await openLearner(browser, pathToFileURL(makePage(dir, 'bytes.pil', lesson)).href);
    try {
      for (const text of answers) {
        assert.equal(await learnerPause(page), 'waiting');
        await page.$eval(ANSWER, (field, value) => { field.value = value; }, text);
        await page.press(ANSWER, 'Enter');
      }
      assert.equal(await learnerPause(page), 'ended');
      const saved = await saveRecord(page);
      const text = saved.bytes.toString('utf8');
      assert.ok(text.includes('answer: \\s blanks around \\s\n'), text);
      assert.ok(text.includes('answer:\n'));
      assert.ok(text.includes('answer: before\\x00after\n'), text);
      assert.doesNotMatch(text, /[\x00-\x08\x0b-\x1f\x7f]/);
      assert.equal(replay(dir, saved.name, saved.bytes).status, 0);
      assert.ok(text.endsWith('| done\n'));
      assert.equal(runNative(lesson, answers).status, 0);
    } finally {
      await page.context().close();
    }
  });

  test('a long name makes a record file name under 255 bytes', async () => {
    const page = await openLearner(browser, pathToFileURL(makePage(dir, 'capitals.pil', CAPITALS,
      ['--learner', '$NAME'])).href);
    try {
      await learnerPause(page);
      await answer(page, 'Ö'.repeat(127) + 'x');
      await learnerPause(page);
      const saved = await saveRecord(page);
      assert.ok(Buffer.byteLength(saved.name) < 255, saved.name);
      assert.match(saved.name, /^capitals-Ö{50}-\d{8}-\d{4}\.scenarios$/);
    } finally {
      await page.context().close();
    }
  });
});
