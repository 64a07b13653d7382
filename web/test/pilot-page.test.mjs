// The pilot-page command: its help and version, its options, the title it takes, and the
// files it refuses; the pages it makes are tested in the browser by the learner tests.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { inflateSync } from 'node:zlib';
import { pilotPage, tempFolder } from './learner-helpers.mjs';

// A part of a page (web/learner/payload.js reads them): its header line and the bytes after it.
function pagePart(html, id) {
  const base64 = html.match(new RegExp(`<script type="application/octet-stream" id="${id}">([^<]*)</script>`))[1];
  const bytes = inflateSync(Buffer.from(base64, 'base64'));
  const end = bytes.indexOf(10);
  return { header: JSON.parse(bytes.subarray(0, end).toString()), rest: bytes.subarray(end + 1) };
}

// The settings and the lesson a page holds.
function lessonPart(html) {
  const { header, rest } = pagePart(html, 'pilot-lesson');
  return { settings: header, lesson: rest };
}

// The entry points a page's module offers, as its loader names them (the module's own export
// names are minified).
function moduleEntryPoints(html) {
  const { header, rest } = pagePart(html, 'pilot-module');
  let at = 0;
  for (const { name, size } of header) {
    if (name.startsWith('pilot-') && name.endsWith('.js')) {
      const loader = rest.subarray(at, at + size).toString();
      return [...new Set(loader.match(/\b_pilot_web_\w+/g))].sort();
    }
    at += size;
  }
  throw new Error('the page holds no module');
}

describe('pilot-page', () => {
  const dir = tempFolder();
  const LESSON = 'R:\nR:   My first lesson  \nT:Hello\nA: $WHO\nC: #S = 1\n';
  writeFileSync(join(dir, 'lesson.pil'), LESSON);

  test('--help and --version', () => {
    const help = pilotPage(['--help'], dir);
    assert.equal(help.status, 0);
    assert.match(help.stdout, /^Usage: pilot-page \[OPTIONS\] LESSON\n/);
    for (const option of ['-o FILE', '--title', '--score', '--out-of', '--mastery', '--learner', '--scorm']) {
      assert.ok(help.stdout.includes(option), option);
    }
    assert.match(pilotPage(['--version'], dir).stdout, /^pilot-page \d+\.\d+\.\d+\n$/);
  });

  test('the page: the title from the first remark with text, the settings, the lesson as it is',
    () => {
      const made = pilotPage(['lesson.pil', '--score=#S', '--out-of', '5', '--mastery', '3',
        '--learner', '$WHO'], dir);
      assert.deepEqual(made, { status: 0, stdout: 'wrote lesson.html\n', stderr: '' });
      const html = readFileSync(join(dir, 'lesson.html'), 'utf8');
      assert.match(html, /<title>My first lesson<\/title>/);
      const part = lessonPart(html);
      const { texts, ...settings } = part.settings;
      assert.deepEqual(settings, { title: 'My first lesson', lesson: 'lesson.pil', score: '#S',
        outOf: 5, mastery: 3, learner: '$WHO', lang: 'en' });
      assert.equal(texts.again, 'Start again');
      assert.match(html, /<html lang="en">/);
      assert.equal(part.lesson.toString(), LESSON);
    });

  test('the module of the page runs and records lessons, and leaves the checker out', () => {
    assert.equal(pilotPage(['lesson.pil', '-o', 'module.html'], dir).status, 0);
    const names = moduleEntryPoints(readFileSync(join(dir, 'module.html'), 'utf8'));
    for (const name of ['_pilot_web_run', '_pilot_web_record', '_pilot_web_title']) assert.ok(names.includes(name), name);
    assert.deepEqual(names.filter((name) => name.includes('check')), []);
  });

  test('a title given, or the file name, made safe for the page', () => {
    writeFileSync(join(dir, 'plain.pil'), Buffer.from('T:caf\xe9\n', 'latin1'));
    pilotPage(['plain.pil', '-oplain.html'], dir);
    assert.equal(lessonPart(readFileSync(join(dir, 'plain.html'), 'utf8')).settings.title, 'plain.pil');
    pilotPage(['plain.pil', '-o', 'given.html', '--title', '</title><script>x</script> & \xff'], dir);
    const html = readFileSync(join(dir, 'given.html'), 'utf8');
    assert.match(html, /<title>&lt;\/title&gt;&lt;script&gt;x&lt;\/script&gt; &amp; \u00ff<\/title>/);
    assert.deepEqual(lessonPart(html).lesson, Buffer.from('T:caf\xe9\n', 'latin1'));
  });

  const refusals = [
    [[], /no lesson to make a page of/],
    [['lesson.pil', 'other.pil'], /one lesson at a time/],
    [['lesson.pil', '--frobnicate'], /unknown option '--frobnicate'/],
    [['lesson.pil', '--score', 'SCORE'], /--score needs a number variable/],
    [['lesson.pil', '--score', '$SCORE'], /--score needs a number variable/],
    [['lesson.pil', '--learner', '#NAME'], /--learner needs a text variable/],
    [['lesson.pil', '--score', '#S', '--out-of', '0'], /--out-of needs a whole number from 1/],
    [['lesson.pil', '--score', '#S', '--mastery', '2x'], /--mastery needs a whole number/],
    [['lesson.pil', '--out-of', '5'], /--out-of needs --score/],
    [['lesson.pil', '-o'], /-o needs a file name/],
    [['missing.pil'], /missing\.pil: No such file or directory/],
    [['.'], /\.: is a folder, not a lesson/],
    [['binary.pil'], /binary\.pil: holds NUL bytes, as a binary file does: it is not a lesson/],
    [['long.pil'], /long\.pil: line 2 is longer than/],
    [['self.html'], /self\.html is the lesson itself: name another file with -o/],
  ];
  test('refuses what it cannot make a page of, with status 2 and a clear message', () => {
    writeFileSync(join(dir, 'binary.pil'), Buffer.from('T:a\0b\n'));
    writeFileSync(join(dir, 'long.pil'), 'T:ok\nT:' + 'x'.repeat(70_000) + '\n');
    writeFileSync(join(dir, 'self.html'), 'T:a lesson named .html\n');
    for (const [args, message] of refusals) {
      const result = pilotPage(args, dir);
      assert.equal(result.status, 2, args.join(' '));
      assert.match(result.stderr, message, args.join(' '));
      assert.equal(result.stdout, '');
    }
    assert.equal(readFileSync(join(dir, 'self.html'), 'utf8'), 'T:a lesson named .html\n');
    assert.equal(existsSync(join(dir, 'binary.html')), false);
  });

  test('a file it cannot write: status 1, and nothing half written', () => {
    const result = pilotPage(['lesson.pil', '-o', join(dir, 'no-such-folder', 'page.html')], dir);
    assert.equal(result.status, 1);
    assert.match(result.stderr, /cannot write .*page\.html: No such file or directory/);
  });
});
