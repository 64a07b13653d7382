// The page's own behaviour in a real browser: the trace switch, reports beside the lines, a
// closed input, Stop, Share and the link, the draft, the keyboard alone, 200% zoom, and
// nothing fetched from anywhere but the page's own folder.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { lessonFragment } from '../page/share.js';
import { ROOT, focusedId, lessonText, nextPause, openPage, paneOutput, playLesson, runNative,
  runState, selectedText, setLesson, usePlayground, waitForLesson } from './helpers.mjs';

const CAPITALS = readFileSync(join(ROOT, 'examples/capitals.pil'), 'utf8');
const QUIZ = readFileSync(join(ROOT, 'examples/quiz.pil'), 'utf8');

// The markers beside the editor's lines: { line: severity }.
function markers(page) {
  return page.$$eval('.marker', (all) =>
    Object.fromEntries(all.map((m) => [m.dataset.line, m.className.replace('marker ', '')])));
}

// The interpreter's reports listed below the editor (the checker's are tested on their own).
function findingTexts(page) {
  return page.$$eval('#run-findings li button', (all) => all.map((b) => b.textContent));
}

describe('the playground page', () => {
  const shared = usePlayground();
  let server;
  let browser;
  let page;
  before(() => ({ server, browser, page } = shared));

  test('opens with the capitals lesson and the interpreter version', async () => {
    assert.equal(await lessonText(page), CAPITALS);
    await page.waitForFunction(() => /interpreter: \d/.test(document.getElementById('version').textContent));
    const numbers = await page.$$eval('.cm-lineNumbers .cm-gutterElement',
      (all) => all.filter((e) => e.checkVisibility({ visibilityProperty: true })).map((e) => e.textContent));
    assert.deepEqual(numbers, CAPITALS.split('\n').map((_, i) => String(i + 1)));
    assert.equal(await page.textContent('#shown'), 'Your lesson, kept in this browser.');
  });

  test('a lesson the browser refuses to keep is said to be so', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const other = await context.newPage();
    try {
      await other.goto(server.url);
      await other.waitForSelector('body[data-ready="true"]');
      await setLesson(other, 'T:a lesson\n');
      assert.equal(await other.textContent('#shown'),
        'Your lesson, which this browser does not keep: save it to a file.');
      // The examples and the lesson are kept for the visit all the same.
      await other.getByRole('button', { name: 'quiz.pil', exact: true }).click();
      await other.click('#mine');
      assert.equal(await lessonText(other), 'T:a lesson\n');
    } finally {
      await context.close();
    }
  });

  test("an example is shown apart from the teacher's lesson, and a reload brings back what " +
    'was shown', async () => {
    const other = await openPage(browser, server.url);
    const example = (name) => other.getByRole('button', { name, exact: true });
    const reload = async () => {
      await other.reload();
      await other.waitForSelector('body[data-ready="true"]');
    };
    const mine = 'T:the lesson I am writing\n';
    try {
      await setLesson(other, mine);
      await example('quiz.pil').click();
      assert.equal(await lessonText(other), QUIZ);
      assert.equal(await example('quiz.pil').getAttribute('aria-pressed'), 'true');
      assert.equal(await other.getAttribute('#mine', 'aria-pressed'), 'false');
      assert.equal(await other.textContent('#shown'),
        'The example quiz.pil. Your own lesson is kept: "Your lesson" brings it back.');
      await reload();
      assert.equal(await lessonText(other), QUIZ);
      // The example changed is kept as such, apart from the teacher's lesson.
      await other.focus('#editor');
      await other.keyboard.type('R: tried\n');
      assert.equal(await other.textContent('#shown'), 'The example quiz.pil, with your ' +
        'changes, kept in this browser. Your own lesson is kept: "Your lesson" brings it back.');
      await other.click('#mine');
      assert.equal(await lessonText(other), mine);
      await reload();
      assert.equal(await lessonText(other), mine);
      await example('quiz.pil').click();
      assert.equal(await lessonText(other), `R: tried\n${QUIZ}`);
      // Put back as it was, after a question; Ctrl+Z brings the changes back.
      other.once('dialog', (dialog) => dialog.accept());
      await other.click('#put-back');
      assert.equal(await lessonText(other), QUIZ);
      assert.equal(await other.isVisible('#put-back'), false);
      await other.focus('#editor');
      await other.keyboard.press('Control+Z');
      assert.equal(await lessonText(other), `R: tried\n${QUIZ}`);
      await example('capitals.pil').click();
      assert.equal(await lessonText(other), CAPITALS);
      await reload();
      await other.click('#mine');
      assert.equal(await lessonText(other), mine);
      assert.deepEqual(other.errors, []);
    } finally {
      await other.context().close();
    }
  });

  test('the trace switch runs the lesson as pilot -d does', async () => {
    await setLesson(page, CAPITALS);
    const shown = await playLesson(page, { trace: true, lines: ['Ann', 'Rome', 'Paris'] });
    const expected = runNative(CAPITALS, Buffer.from('Ann\nRome\nParis\n'), true);
    assert.ok(expected.output.includes('get_to_label(*RIGHT)'));
    assert.equal(shown.output, expected.output);
    assert.equal(shown.status, 0);
    assert.match(await page.textContent('#status'), /exit status 0/);
  });

  test('a fatal error ends the run with status 1, marked on the line that ran last', async () => {
    const lesson = 'T:Give a number\nA: #N\nT:never\n';
    await setLesson(page, lesson);
    const shown = await playLesson(page, { lines: ['abc'] });
    assert.deepEqual(shown, runNative(lesson, Buffer.from('abc\n'), false));
    assert.equal(shown.status, 1);
    assert.match(await page.textContent('#status'), /ended with an error: exit status 1/);
    assert.deepEqual(await markers(page), { 2: 'fatal' });
    assert.deepEqual(await findingTexts(page),
      ['Line 2: Fatal error: Invalid format for numerical input!']);
  });

  test('reports name the editor line, also behind a line the interpreter reads in pieces',
    async () => {
      // The first line is 300 bytes: the interpreter reads it as two lines, the second of
      // them an unknown statement.
      const lesson = `R:${'x'.repeat(298)}\nT:Hello $WHO\nT:ok\nJ: *NOWHERE\n`;
      await setLesson(page, lesson);
      const shown = await playLesson(page);
      assert.deepEqual(shown, runNative(lesson, Buffer.alloc(0), false));
      assert.match(shown.output, /^\*\* Error: Unknown statement on line 2\n.*on line 3\n/);
      assert.deepEqual(await markers(page), { 1: 'error', 2: 'error', 4: 'fatal' });
      assert.deepEqual(await findingTexts(page), [
        'Line 1, column 256: Error: Unknown statement',
        "Line 2: Error: Undefined variable: '$WHO'",
        "Line 4: Fatal error: Label '*NOWHERE' not found in program",
      ]);
      // A report takes the cursor to its line.
      await page.locator('#run-findings li button').nth(2).click();
      assert.equal(await selectedText(page), 'J: *NOWHERE');
      assert.equal(await focusedId(page), 'editor');
      // Editing marks the reports as older than the text; they follow their lines.
      await page.keyboard.press('End');
      await page.keyboard.type(' ');
      assert.equal(await page.isVisible('#findings-stale'), true);
      await page.keyboard.press('Control+Home');
      await page.keyboard.insertText('R: a line put in above\n');  // as a paste
      assert.deepEqual(await findingTexts(page), [
        'Line 2, column 256: Error: Unknown statement',
        "Line 3: Error: Undefined variable: '$WHO'",
        "Line 5: Fatal error: Label '*NOWHERE' not found in program",
      ]);
      await page.locator('#run-findings li button').nth(2).click();
      assert.equal(await selectedText(page), 'J: *NOWHERE ');
      // A report whose line is cut in two has no line to go to.
      await page.locator('#run-findings li button').nth(1).click();
      await page.keyboard.press('ArrowRight');
      for (let i = 0; i < '$WHO'.length; i++) await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('Enter');
      assert.deepEqual(await page.$$eval('#run-findings li', (all) => all.map((li) =>
        [li.firstElementChild.tagName, li.textContent])), [
        ['BUTTON', 'Line 2, column 256: Error: Unknown statement'],
        ['SPAN', "Line 3, changed since: Error: Undefined variable: '$WHO'"],
        ['BUTTON', "Line 6: Fatal error: Label '*NOWHERE' not found in program"],
      ]);
      // A new run replaces them.
      await setLesson(page, 'T:fine\n');
      await playLesson(page);
      assert.deepEqual(await markers(page), {});
      assert.match(await page.textContent('#findings-empty'), /no reports/);
    });

  test('closing the input with the button ends it as a closed standard input', async () => {
    const lesson = 'A: $ONE\nT:one=$ONE\nA: $TWO\nT:two=[$TWO]\nA:\nT:done\n';
    await setLesson(page, lesson);
    await page.click('#run');
    assert.equal(await nextPause(page), 'waiting');
    await page.fill('#answer', 'first');
    await page.press('#answer', 'Enter');
    assert.equal(await nextPause(page), 'waiting');
    await page.fill('#answer', 'half');  // typed, then the input is closed: it is the answer
    await page.click('#close-input');
    assert.equal(await nextPause(page), 'ended');
    const expected = runNative(lesson, Buffer.from('first\nhalf'), false);
    assert.equal(await paneOutput(page), expected.output);
    assert.match(await page.textContent('#pane'), /> half\^D\n/);
    assert.equal(await page.isDisabled('#answer'), true);
    // The next run has an open input again.
    await page.click('#run');
    assert.equal(await nextPause(page), 'waiting');
    await page.click('#stop');
  });

  test('Stop ends a loop that never asks for an answer, and the tab stays responsive',
    async () => {
      await setLesson(page, 'C: #N = 0\n*LOOP\nC: #N = #N + 1\nJ: *LOOP\n');
      await page.click('#run');
      await page.waitForTimeout(300);
      assert.equal(await runState(page), 'running');
      // The page answers at once while the lesson runs.
      const started = Date.now();
      await setLesson(page, await lessonText(page));
      assert.ok(Date.now() - started < 2000);
      await page.click('#stop');
      assert.equal(await runState(page), 'stopped');
      assert.equal(await page.isEnabled('#run'), true);
      assert.equal(await page.isDisabled('#stop'), true);
      // The next run starts in a fresh worker.
      await setLesson(page, 'T:after the stop\n');
      assert.equal((await playLesson(page)).output, 'after the stop\n');
    });

  test('a loop that types without end shows its output while it runs, until Stop', async () => {
    await setLesson(page, '*LOOP\nT:again\nJ: *LOOP\n');
    await page.click('#run');
    await page.waitForFunction(() => document.getElementById('screen').textContent.length > 1000);
    assert.equal(await runState(page), 'running');
    await page.click('#stop');
    assert.equal(await runState(page), 'stopped');
    // Of a flood the pane shows the newest lines and notes where it left some out, so lines
    // may be cut there; nothing else is shown.
    const text = await paneOutput(page);
    assert.match(text, /(again\n){100}/);
    assert.match(text, /^[agin\n]+$/);
  });

  test('a long burst of output before a question reaches the pane whole', async () => {
    // About 60,000 characters at once, more than one post of a running lesson carries.
    const lesson = 'C: #I = 0\n*LOOP\nC: #I = #I + 1\nT:Line #I of the long table of lines\n' +
      'J(#I < 1500): *LOOP\nA: $X\nT:got $X\n';
    await setLesson(page, lesson);
    const shown = await playLesson(page, { lines: ['it'] });
    const expected = runNative(lesson, Buffer.from('it\n'), false);
    assert.ok(expected.output.length > 50_000);
    assert.deepEqual(shown, expected);
  });

  test('Share puts the lesson into the link, and the link opens it', async () => {
    const lesson = 'T:Grüße, $NAME ✓\nA: $NAME\nT:Hallo $NAME!\n';
    await setLesson(page, lesson);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value !== '');
    const link = await page.inputValue('#share-link');
    assert.ok(link.startsWith(`${server.url}#lesson=`), link);
    assert.equal(await page.evaluate(() => location.href), link);
    const other = await openPage(browser, link);
    try {
      assert.equal(await lessonText(other), lesson);
      // Shown apart from the teacher's own lesson, and shown again after a reload.
      assert.equal(await other.getAttribute('#link-view', 'aria-pressed'), 'true');
      assert.equal(await other.textContent('#shown'),
        'The lesson of the link. Your own lesson is kept: "Your lesson" brings it back.');
      await other.click('#mine');
      assert.equal(await lessonText(other), CAPITALS);
      await other.click('#link-view');
      const shown = await playLesson(other, { lines: ['Eva'] });
      assert.deepEqual(shown, runNative(lesson, Buffer.from('Eva\n'), false));
      // Another link asks first before the changes made to this lesson are dropped.
      await other.focus('#editor');
      await other.keyboard.press('Control+End');
      await other.keyboard.type('R: changed\n');
      const next = await lessonFragment('T:the next lesson\n');
      for (const accept of [false, true]) {
        const [dialog] = await Promise.all([other.waitForEvent('dialog'),
          other.evaluate((hash) => { location.hash = hash; }, next)]);
        assert.match(dialog.message(), /^Open the lesson of this link in place of/);
        await (accept ? dialog.accept() : dialog.dismiss());
        if (!accept) {
          await other.waitForSelector('#load-message:visible');
          assert.equal(await other.textContent('#load-message'), 'The lesson of this link was not opened.');
          assert.equal(await lessonText(other), `${lesson}R: changed\n`);
          await other.evaluate(() => { location.hash = ''; });
        }
      }
      await waitForLesson(other, 'T:the next lesson\n');
      assert.deepEqual(other.errors, []);
    } finally {
      await other.context().close();
    }
    // Editing the lesson takes the old one out of the address, so a reload keeps the edit.
    await page.focus('#editor');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('T:more\n');
    assert.equal(await page.evaluate(() => location.hash), '');
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await lessonText(page), lesson + 'T:more\n');
  });

  test('a damaged link says so and leaves the editor usable', async () => {
    const other = await openPage(browser, `${server.url}#lesson=not-a-lesson`);
    try {
      assert.match(await other.textContent('#load-message'), /could not be read/);
      assert.equal(await other.isVisible('#load-message'), true);
      assert.equal(await lessonText(other), CAPITALS);
    } finally {
      await other.context().close();
    }
  });

  test('a link that inflates past the lesson limit is refused, and the lesson stays', async () => {
    // 87 KB of link that inflate to 64 MiB.
    const bomb = '#lesson=' + deflateRawSync(Buffer.alloc(64 << 20, 'A'), { level: 9 })
      .toString('base64url');
    const other = await openPage(browser, server.url);
    try {
      await setLesson(other, 'T:my own lesson\n');
      const refused = /^The lesson in this link is larger than a lesson may be here \(1 MiB or 20,000 lines\)/;
      await other.evaluate((hash) => { location.hash = hash; }, bomb);
      await other.waitForSelector('#load-message:visible');
      assert.match(await other.textContent('#load-message'), refused);
      assert.equal(await lessonText(other), 'T:my own lesson\n');
      // Opened with the link, the page says the same and shows the lesson it had.
      await other.reload();
      await other.waitForSelector('body[data-ready="true"]');
      assert.match(await other.textContent('#load-message'), refused);
      assert.equal(await lessonText(other), 'T:my own lesson\n');
      assert.deepEqual(other.errors, []);
    } finally {
      await other.context().close();
    }
  });

  test('a lesson is opened from a file, dropped on the editor, and saved as a file', async () => {
    const other = await openPage(browser, server.url, { acceptDownloads: true });
    const lesson = 'T:Grüße from a file\nE:\n';
    const chosen = (files) => Promise.all([other.waitForEvent('filechooser'), other.click('#open')])
      .then(([chooser]) => chooser.setFiles(files));
    const file = (name, text) => ({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
    const drop = async (files) => {
      const transfer = await other.evaluateHandle((all) => {
        const data = new DataTransfer();
        for (const [name, bytes] of all) data.items.add(new File([new Uint8Array(bytes)], name));
        return data;
      }, files.map(([name, bytes]) => [name, [...bytes]]));
      await other.dispatchEvent('#editor', 'drop', { dataTransfer: transfer });
    };
    const saved = async (press) => {
      const [download] = await Promise.all([other.waitForEvent('download'), press()]);
      const chunks = [];
      for await (const chunk of await download.createReadStream()) chunks.push(chunk);
      return [download.suggestedFilename(), Buffer.concat(chunks).toString()];
    };
    // Does `action`, answers the question it asks, and returns the question.
    const asked = async (accept, action) => {
      const [dialog] = await Promise.all([other.waitForEvent('dialog'), action()]);
      await (accept ? dialog.accept() : dialog.dismiss());
      return dialog.message();
    };
    try {
      // The teacher's lesson holds the capitals lesson: opening a file asks first.
      assert.match(await asked(false, () => chosen(file('unit3.pil', lesson))),
        /^Replace your lesson with unit3\.pil\? What your lesson holds now is lost/);
      assert.equal(await lessonText(other), CAPITALS);
      await asked(true, () => chosen(file('unit3.pil', lesson)));
      await waitForLesson(other, lesson);
      assert.equal(await other.textContent('#shown'), 'Your lesson (unit3.pil), kept in this browser.');
      // Saved under its name, with the edit, by the button or Ctrl+S.
      await other.focus('#editor');
      await other.keyboard.press('Control+End');
      await other.keyboard.type('R: more\n');
      assert.deepEqual(await saved(() => other.click('#save')), ['unit3.pil', `${lesson}R: more\n`]);
      assert.deepEqual(await saved(() => other.keyboard.press('Control+S')),
        ['unit3.pil', `${lesson}R: more\n`]);
      // A file dropped on the editor is opened the same way.
      await asked(true, () => drop([['dropped.pil', Buffer.from('T:dropped\n')]]));
      await waitForLesson(other, 'T:dropped\n');
      await other.reload();
      await other.waitForSelector('body[data-ready="true"]');
      assert.equal(await lessonText(other), 'T:dropped\n');
      // What cannot be a lesson is refused with a message, and the lesson stays.
      for (const [files, message] of [
        [[['latin1.pil', Buffer.from('T:Gr\xfc\xdfe\n', 'latin1')]],
          'The file latin1.pil could not be opened: it is not text in UTF-8.'],
        [[['big.pil', Buffer.alloc((1 << 20) + 1, 'x')]], 'The file big.pil is larger than a ' +
          'lesson may be here (1 MiB or 20,000 lines): it was not opened.'],
        [[['a.pil', Buffer.from('T:a\n')], ['b.pil', Buffer.from('T:b\n')]],
          'Drop one file: 2 were dropped, and none was opened.'],
      ]) {
        await drop(files);
        await other.waitForFunction(() => !document.getElementById('load-message').hidden);
        assert.equal(await other.textContent('#load-message'), message);
        assert.equal(await lessonText(other), 'T:dropped\n');
      }
      // A file as long as a lesson may be is opened at once.
      const long = 'T:a line of a long lesson\n'.repeat(20_000);
      await asked(true, () => chosen(file('long.pil', long)));
      await waitForLesson(other, long);
      // An example is saved under its own name.
      await other.getByRole('button', { name: 'quiz.pil', exact: true }).click();
      assert.deepEqual(await saved(() => other.click('#save')), ['quiz.pil', QUIZ]);
      assert.deepEqual(other.errors, []);
    } finally {
      await other.context().close();
    }
  });

  test('works from the keyboard alone', async () => {
    const other = await openPage(browser, server.url);
    try {
      // Every control can be reached with Tab.
      const reached = new Set();
      for (let i = 0; i < 20; i++) {
        await other.keyboard.press('Tab');
        reached.add(await focusedId(other));
      }
      for (const id of ['mine', 'open', 'save', 'share', 'capitals.pil', 'quiz.pil', 'run', 'trace',
        'editor']) {
        assert.ok(reached.has(id), `Tab does not reach ${id}`);
      }
      // Tab leaves the editor, Shift+Tab comes back, and neither types anything.
      await other.focus('#editor');
      await other.keyboard.press('Tab');
      assert.notEqual(await focusedId(other), 'editor');
      await other.keyboard.press('Shift+Tab');
      assert.equal(await focusedId(other), 'editor');
      assert.equal(await lessonText(other), CAPITALS);
      // Ctrl+Enter runs; the answer field has the focus; Enter answers.
      await other.focus('#editor');
      await other.keyboard.press('Control+Enter');
      assert.equal(await nextPause(other), 'waiting');
      assert.equal(await focusedId(other), 'answer');
      await other.keyboard.type('Ann');
      await other.keyboard.press('Enter');
      assert.equal(await nextPause(other), 'waiting');
      await other.keyboard.type('Paris');
      await other.keyboard.press('Enter');
      assert.equal(await nextPause(other), 'ended');
      assert.equal(await paneOutput(other),
        runNative(CAPITALS, Buffer.from('Ann\nParis\n'), false).output);
      // The focus is not lost with the answer field.
      assert.equal(await focusedId(other), 'run');
      // During a run, Stop is reached with Shift+Tab from the answer field; Enter stops.
      await other.focus('#editor');
      await other.keyboard.press('Control+A');
      await other.keyboard.type('*L\nJ: *L\n');
      await other.keyboard.press('Control+Enter');
      for (let i = 0; i < 20; i++) {
        if (await focusedId(other) === 'stop') break;
        await other.keyboard.press('Shift+Tab');
      }
      await other.keyboard.press('Enter');
      assert.equal(await runState(other), 'stopped');
      assert.equal(await focusedId(other), 'run');
    } finally {
      await other.context().close();
    }
  });

  test('at 200% zoom the page fits its window and can be used', async () => {
    // A window of 1280 by 800 pixels at 200% zoom lays the page out in 640 by 400.
    const other = await openPage(browser, server.url,
      { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 });
    try {
      const widths = await other.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
        client: document.documentElement.clientWidth }));
      assert.ok(widths.scroll <= widths.client, JSON.stringify(widths));
      for (const selector of ['#run', '#stop', '#trace', '#share', '#editor-box', '#pane']) {
        const box = await other.locator(selector).boundingBox();
        assert.ok(box && box.x >= 0 && box.x + box.width <= 640, `${selector} ${JSON.stringify(box)}`);
      }
      const shown = await playLesson(other, { lines: ['Ann', 'Paris'] });
      assert.equal(shown.status, 0);
    } finally {
      await other.context().close();
    }
  });

  test('on a phone, lines scroll inside the editor, shaded where they go on, and no keyboard ' +
    'hints are shown', async () => {
    const phone = await openPage(browser, server.url,
      { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
    try {
      const editor = () => phone.evaluate(() => {
        const box = document.getElementById('editor-box');
        const scroller = box.shadowRoot.querySelector('.cm-scroller');
        const line = box.shadowRoot.querySelector('.cm-line');
        const style = getComputedStyle(line);
        const context = document.createElement('canvas').getContext('2d');
        context.font = `${style.fontSize} ${style.fontFamily}`;
        const room = scroller.clientWidth - box.shadowRoot.querySelector('.cm-gutters').offsetWidth -
          parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        return { columns: Math.floor(room / context.measureText('x').width),
          shaded: box.classList.contains('more-right'),
          page: document.documentElement.scrollWidth - document.documentElement.clientWidth };
      });
      await phone.waitForSelector('.editor.more-right');
      let shown = await editor();
      assert.equal(shown.page, 0);
      assert.ok(shown.columns >= 38, `${shown.columns} columns in view`);
      assert.equal(shown.shaded, true);
      // Scrolled to the end of its longest line, the editor has no shade.
      await phone.$eval('.cm-scroller', (scroller) => { scroller.scrollLeft = scroller.scrollWidth; });
      await phone.waitForFunction(() => !document.querySelector('.editor.more-right'));
      shown = await editor();
      assert.equal(shown.page, 0);
      // Every hint: the Run row's, the editor's, Close input's, the debugger's.
      const hints = (where) => where.$$eval('.keys', (all) => all.map((e) => e.checkVisibility()));
      const onPhone = await hints(phone);
      assert.ok(onPhone.length >= 3, String(onPhone.length));
      assert.deepEqual(onPhone, onPhone.map(() => false));
      assert.equal(await phone.innerText('#close-input'), 'Close input');
      // With a mouse and a keyboard they are shown.
      assert.deepEqual(await hints(page), onPhone.map(() => true));
    } finally {
      await phone.context().close();
    }
  });

  test('at 1280 pixels wide the examples are in one row', async () => {
    const wide = await openPage(browser, server.url, { viewport: { width: 1280, height: 800 } });
    try {
      // Each whole in the row, and the row one button high.
      const row = await wide.$eval('.examples-row', (toolbar) => {
        const box = toolbar.getBoundingClientRect();
        return { height: box.height, items: [...toolbar.querySelectorAll('.label, button')].map((e) => {
          const item = e.getBoundingClientRect();
          return { height: item.height, inside: item.left >= box.left && item.right <= box.right };
        }) };
      });
      assert.equal(row.items.length, 6);
      const tallest = Math.max(...row.items.map((item) => item.height));
      assert.ok(row.items.every((item) => item.inside) && row.height < 1.5 * tallest,
        JSON.stringify(row));
    } finally {
      await wide.context().close();
    }
  });

  test('a module that cannot be loaded is reported at Run, and the page stays usable',
    async () => {
      const context = await browser.newContext();
      await context.route('**/pilot-web.wasm', (route) => route.abort());
      const other = await context.newPage();
      try {
        await other.goto(server.url);
        await other.waitForSelector('body[data-ready="true"]');
        assert.equal(await other.isVisible('#no-script'), false);
        await other.click('#run');
        await other.waitForSelector('#status[data-state="crashed"]');
        assert.match(await other.textContent('#status'), /The interpreter failed/);
        assert.equal(await other.isEnabled('#run'), true);
        assert.equal(await other.isDisabled('#stop'), true);
      } finally {
        await context.close();
      }
    });

  test('everything the page loads comes from its own folder', async () => {
    const context = await browser.newContext();
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    const other = await context.newPage();
    try {
      await other.goto(server.url);
      await other.waitForSelector('body[data-ready="true"]');
      await playLesson(other, { lines: ['Ann', 'Paris'] });
      await other.click('#share');
      await other.waitForFunction(() => document.getElementById('share-link').value !== '');
      const outside = requests.filter((url) => !url.startsWith(server.url) && !url.startsWith('data:'));
      assert.deepEqual(outside, []);
      assert.ok(requests.some((url) => url.endsWith('/pilot-web.wasm')));
    } finally {
      await context.close();
    }
  });
});
