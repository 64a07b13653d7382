// Makes the screenshots of docs/editors.md (run by hand, not in CI; needs Debian's chromium):
//
//   cd editors/screenshots && npm ci && npm run screenshots
//
// VS Code: the lesson rendered with the extension's TextMate grammar by shiki, in VS Code's
// Light+ theme. Vim: the lesson as Vim's :TOhtml writes it, with the Vim files installed as
// a package and Vim's default colours. Each page is shot with headless Chromium through
// playwright-core, which uses the system browser and downloads none.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { createHighlighter } from 'shiki';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const images = join(repo, 'docs', 'images');
const grammarPath = join(repo, 'editors', 'vscode', 'syntaxes', 'pilot.tmLanguage.json');
const LESSONS = [
  { file: join(repo, 'examples', 'capitals.pil'), name: 'lesson' },
  { file: join(here, 'mistakes.pil'), name: 'mistakes' },
];
const PAGE_WIDTH = 760;
const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// A window of the editor: a title bar with the file name, then the highlighted code.
function page(title, style, code) {
  return `<!DOCTYPE html><html><head><meta charset="UTF-8"><style>
    body { margin: 0; padding: 16px; background: #e8e8e8; width: ${PAGE_WIDTH}px; }
    .window { border: 1px solid #b0b0b0; border-radius: 6px; overflow: hidden; box-shadow: 0 2px 6px #0003; }
    .title { font: 13px sans-serif; padding: 6px 12px; background: #dddddd; color: #333333; border-bottom: 1px solid #c4c4c4; }
    ${style}
  </style></head><body><div class="window"><div class="title">${escapeHtml(title)}</div>${code}</div></body></html>`;
}

async function vscodePages() {
  const grammar = JSON.parse(readFileSync(grammarPath, 'utf8'));
  const highlighter = await createHighlighter({ themes: ['light-plus'], langs: [{ ...grammar, name: 'pilot' }] });
  const style = `
    pre.shiki { margin: 0; padding: 10px 0; font: 14px/1.45 "DejaVu Sans Mono", monospace; counter-reset: line; }
    pre.shiki .line::before { counter-increment: line; content: counter(line); display: inline-block;
      width: 2.5em; margin-right: 1.2em; text-align: right; color: #237893; }`;
  return LESSONS.map(({ file, name }) => ({
    image: `vscode-${name}.png`,
    html: page(`${basename(file)} - VS Code, Light+ theme`, style,
      highlighter.codeToHtml(readFileSync(file, 'utf8').trimEnd(), { lang: 'pilot', theme: 'light-plus' })),
  }));
}

function vimPages() {
  const scratch = mkdtempSync(join(tmpdir(), 'pilot-tohtml-'));
  mkdirSync(join(scratch, 'pack', 'pilot', 'start'), { recursive: true });
  symlinkSync(join(repo, 'editors', 'vim'), join(scratch, 'pack', 'pilot', 'start', 'pilot'));
  return LESSONS.map(({ file, name }) => {
    const out = join(scratch, `${name}.html`);
    execFileSync('vim', ['-Nu', 'NONE', '-i', 'NONE', '-es',
      '--cmd', `set packpath^=${scratch}`, '--cmd', 'packloadall', '--cmd', 'filetype plugin on', '--cmd', 'syntax on',
      '-c', 'set background=light termguicolors', '-c', 'colorscheme default', '-c', 'runtime plugin/tohtml.vim',
      '-c', 'let g:html_no_progress = 1', '-c', 'let g:html_number_lines = 1', '-c', 'let g:html_use_css = 1',
      '-c', 'TOhtml', '-c', `write! ${out}`, '-c', 'qa!', file], { stdio: 'ignore' });
    const html = readFileSync(out, 'utf8');
    const style = html.match(/<style>\s*<!--([\s\S]*?)-->\s*<\/style>/)[1]
      .replace(/^(pre|body) \{/gm, '.vim $1 {')
      .concat('\n.vim pre { margin: 0; padding: 10px 12px; font: 14px/1.45 "DejaVu Sans Mono", monospace; }');
    const code = html.match(/<pre[^>]*>[\s\S]*?<\/pre>/)[0];
    return { image: `vim-${name}.png`, html: page(`${basename(file)} - Vim`, style, `<div class="vim">${code}</div>`) };
  });
}

const executablePath = execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath, args: CHROMIUM_FLAGS });
try {
  const tab = await browser.newPage({ viewport: { width: PAGE_WIDTH + 32, height: 600 }, deviceScaleFactor: 1 });
  mkdirSync(images, { recursive: true });
  for (const { image, html } of [...(await vscodePages()), ...vimPages()]) {
    await tab.setContent(html);
    await tab.locator('.window').screenshot({ path: join(images, image) });
    console.log(`wrote docs/images/${image}`);
  }
} finally {
  await browser.close();
}
