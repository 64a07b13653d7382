// The learner page in a class, at a phone's size and a desktop's: a slip of a key in a number
// answer does not end the lesson, the end stays in view, Start again asks first, answers are
// not coloured as right, a shared computer shows no one's finished run, going on after a
// reload gives back every answer however many, and the page speaks the class's language.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { ROOT, launchBrowser, openPage, runNative, setLesson, startServer } from './helpers.mjs';
import { ANSWER, answer, keepAnswers, learnerOutput, learnerPause, learnerState, makePage, openLearner,
  saveRecord, takeLesson, tempFolder } from './learner-helpers.mjs';

const SIZES = {
  phone: { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
  desktop: { viewport: { width: 1280, height: 800 } },
};
const NUMBER_LESSON = 'R: Spiders\nT:How many legs has a spider?\nA: #LEGS\nT:You said #LEGS.\n' +
  'A:\nT:and "$ANSWER"? Bye.\n';
const CAPITALS = readFileSync(join(ROOT, 'examples/capitals.pil'));
// Many lines before the end, so that the end is far below the top of the page.
const LONG_LESSON = 'T:Name?\nA: $N\nC: #I = 0\n*L\nC: #I = #I + 1\nT:line #I of the summary\n' +
  'J(#I < 80): *L\nT:Your score: 7 out of 8.\n';

describe('the learner page in class', () => {
  const dir = tempFolder();
  let browser;
  const url = (name, lesson, args = []) => pathToFileURL(makePage(dir, name, lesson, args)).href;
  before(async () => { browser = await launchBrowser(); });
  after(async () => { await browser?.close(); });

  for (const [size, options] of Object.entries(SIZES)) {
    test(`${size}: a number answer with blanks is taken, a word is asked again`, async () => {
      const page = await openLearner(browser, url(`number-${size}.pil`, NUMBER_LESSON), options);
      try {
        assert.equal(await learnerPause(page), 'waiting');
        await answer(page, 'six');
        assert.equal(await learnerPause(page), 'waiting');
        assert.equal(await page.inputValue(ANSWER), 'six');
        const hint = page.locator('[data-part="hint"]');
        assert.equal(await hint.textContent(), 'Type a whole number, such as 12.');
        assert.equal(await page.getAttribute(ANSWER, 'aria-invalid'), 'true');
        assert.equal(await page.getAttribute(ANSWER, 'aria-describedby'), await hint.getAttribute('id'));
        const box = await hint.boundingBox();
        assert.ok(box.x >= 0 && box.x + box.width <= options.viewport.width, JSON.stringify(box));
        assert.equal(await learnerOutput(page), 'How many legs has a spider?\n> ');
        // Typing again takes the word away; blanks around a number are taken off; the blanks
        // of an answer for a text are the learner's.
        await page.fill(ANSWER, '8 ');
        assert.equal(await hint.isVisible(), false);
        await page.press(ANSWER, 'Enter');
        const shown = await takeLesson(page, [' x ']);
        assert.deepEqual(shown, runNative(Buffer.from(NUMBER_LESSON), ['8', ' x ']));
        assert.match(await page.textContent('[data-part="screen"]'), /> 8\n/);
        const record = (await saveRecord(page)).bytes.toString();
        assert.deepEqual([...record.matchAll(/^answer:(.*)$/gm)].map((m) => m[1]), [' 8', ' \\sx\\s']);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.context().close();
      }
    });

    test(`${size}: at the end the last lines and the status stay in view`, async () => {
      const page = await openLearner(browser, url(`long-${size}.pil`, LONG_LESSON), options);
      try {
        await takeLesson(page, ['Ann']);
        assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'save');
        const height = options.viewport.height;
        const seen = async (selector) => {
          const box = await page.locator(selector).boundingBox();
          return box.y >= 0 && box.y + box.height <= height + 1;
        };
        assert.ok(await seen('[data-part="status"]'), 'the status line');
        // The last line the lesson printed, where it stands in the window.
        const box = await page.evaluate((text) => {
          const screen = document.querySelector('[data-part="screen"]');
          const walker = document.createTreeWalker(screen, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const at = node.data.indexOf(text);
            if (at < 0) continue;
            const range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + text.length);
            const { y, height } = range.getBoundingClientRect();
            return { y, height };
          }
          return null;
        }, 'Your score: 7 out of 8.');
        assert.ok(box.y >= 0 && box.y + box.height <= height, JSON.stringify(box));
      } finally {
        await page.context().close();
      }
    });
  }

  test('Start again in the middle of a lesson asks first; at the end it does not', async () => {
    const page = await openLearner(browser, url('again.pil', CAPITALS));
    try {
      await learnerPause(page);
      await answer(page, 'Ann');
      await learnerPause(page);
      const before = await learnerOutput(page);
      await page.click('[data-part="again"]');
      assert.equal(await page.isVisible('[data-part="ask"]'), true);
      assert.match(await page.textContent('[data-part="ask"]'), /answers given so far are lost/);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'ask-keep');
      await page.keyboard.press('Enter');  // Carry on
      assert.equal(await page.isVisible('[data-part="ask"]'), false);
      assert.equal(await learnerOutput(page), before);
      assert.equal(await page.evaluate(() => document.activeElement.dataset.part), 'answer');
      await page.click('[data-part="again"]');
      await page.click('[data-part="ask-again"]');
      assert.equal(await learnerPause(page), 'waiting');
      assert.equal(await learnerOutput(page), 'Hello! What is your name?\n> ');
      await takeLesson(page, ['Bo', 'Paris']);
      await page.click('[data-part="again"]');
      assert.equal(await page.isVisible('[data-part="ask"]'), false);
      assert.equal(await learnerPause(page), 'waiting');
    } finally {
      await page.context().close();
    }
  });

  test('answers are shown in the colour of the text, not as right or wrong', async () => {
    for (const scheme of ['light', 'dark']) {
      const page = await openLearner(browser, url('colour.pil', CAPITALS), { colorScheme: scheme });
      try {
        await learnerPause(page);
        await answer(page, 'Ann');
        await learnerPause(page);
        const colours = await page.evaluate(() => ({
          echo: getComputedStyle(document.querySelector('.echo')).color,
          field: getComputedStyle(document.querySelector('[data-part="answer"]')).color,
          text: getComputedStyle(document.querySelector('[data-part="screen"]')).color,
        }));
        assert.deepEqual(colours, { echo: colours.text, field: colours.text, text: colours.text },
          scheme);
      } finally {
        await page.context().close();
      }
    }
  });

  test('a shared computer: a finished run is never offered; an unfinished one says whose',
    async () => {
      const lesson = url('shared.pil', CAPITALS, ['--learner', '$NAME']);
      const context = await browser.newContext();
      try {
        const page = await context.newPage();
        await page.goto(lesson);
        await takeLesson(page, ['Ann', 'Paris']);
        // The next learner at this browser starts afresh.
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await learnerPause(page), 'waiting');
        assert.equal(await learnerOutput(page), 'Hello! What is your name?\n> ');
        await answer(page, 'Zoë');
        await learnerPause(page);
        await answer(page, 'Lyon');
        await learnerPause(page);
        await page.reload();
        await page.waitForSelector('body[data-ready="true"]');
        assert.equal(await learnerState(page), 'offer');
        assert.match(await page.textContent('[data-part="resume-text"]'),
          /^Zoë left this lesson on .*\d.* after 2 answers\. Go on from there, or start again\?$/);
      } finally {
        await context.close();
      }
    });

  test('going on gives back every answer, however many, as pilot runs them', async () => {
    const count = 1500;
    const drill = 'C: #N = 0\n*Q\nC: #N = #N + 1\nT:Sum #N?\nA: #S\nJ(#N < 1500): *Q\nT:Done.\n';
    const answers = Array.from({ length: count }, (_, i) => String(i % 7));
    const page = await openLearner(browser, url('drill.pil', drill));
    try {
      await learnerPause(page);
      await answer(page, answers[0]);
      await learnerPause(page);
      // The answers kept as if the learner had given 1,499 of them before this visit.
      await keepAnswers(page, answers.slice(0, count - 1));
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.match(await page.textContent('[data-part="resume-text"]'), /after 1,499 answers/);
      await page.click('[data-part="go-on"]');
      const shown = await takeLesson(page, answers.slice(count - 1));
      assert.deepEqual(shown, runNative(Buffer.from(drill), answers));
      assert.deepEqual(page.errors, []);
    } finally {
      await page.context().close();
    }
  });

  test('in the class\'s language: the page\'s lang and its texts', async () => {
    const page = await openLearner(browser, url('francais.pil', NUMBER_LESSON, ['--lang', 'fr']));
    try {
      assert.equal(await page.getAttribute('html', 'lang'), 'fr');
      assert.equal(await learnerPause(page), 'waiting');
      assert.equal(await page.textContent('[data-part="again"]'), 'Recommencer');
      assert.equal(await page.textContent('[data-part="status"]'),
        'Tapez votre réponse, puis appuyez sur Entrée.');
      assert.equal(await page.getAttribute(ANSWER, 'aria-label'), 'Votre réponse (Entrée l’envoie)');
      await answer(page, 'huit');
      await learnerPause(page);
      assert.equal(await page.textContent('[data-part="hint"]'),
        'Tapez un nombre entier, par exemple 12.');
      assert.match(await page.textContent('#loading'), /La leçon se charge/);
    } finally {
      await page.context().close();
    }
  });

  test('the playground\'s page for learners in the language chosen beside it', async () => {
    const server = await startServer();
    const playground = await openPage(browser, server.url, { acceptDownloads: true });
    try {
      await setLesson(playground, NUMBER_LESSON);
      await playground.waitForSelector('#learner-lang option[value="de"]', { state: 'attached' });
      await playground.selectOption('#learner-lang', 'de');
      const [download] = await Promise.all([playground.waitForEvent('download'),
        playground.click('#for-learners')]);
      const path = join(dir, 'playground-de.html');
      await download.saveAs(path);
      const page = await openLearner(browser, pathToFileURL(path).href);
      try {
        assert.equal(await page.getAttribute('html', 'lang'), 'de');
        assert.equal(await learnerPause(page), 'waiting');
        assert.equal(await page.textContent('[data-part="again"]'), 'Neu beginnen');
      } finally {
        await page.context().close();
      }
    } finally {
      await playground.context().close();
      server.close();
    }
  });
});
