// The server's colours, held to the table the editor grammars are held to (cases.mjs): every
// line of it in one lesson, its semantic tokens read back as the table's categories. What a
// grammar marks as an error or a warning is the diagnostics' to say, and the protocol has no
// type for a colon, so those expectations are left to the grammars.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { LESSON_PLACES, TRICKY_LINES } from '../cases.mjs';
import { colourMismatches } from '../lib/expect.mjs';
import { EXAMPLES } from '../lib/paths.mjs';
import { Server, skip, uriOf } from './client.mjs';

// The protocol has no type for a colon: colons are left to the grammars too.
const LEFT_TO_OTHERS = new Set(['error', 'warning', 'colon']);

// Each line's characters with the category of the token over them, from the data of
// textDocument/semanticTokens/full and the legend (UTF-16 positions, as JavaScript counts).
function categorized(text, data, legend) {
  const byType = { keyword: 'instruction', modifier: 'conditioner', operator: 'operator', number: 'number',
    variable: 'variable', namespace: 'label', function: 'label', string: 'text', comment: 'comment' };
  const lines = text.split('\n').map((line) => Array.from(line, (char) => ({ char, category: 'plain' })));
  let line = 0, start = 0;
  for (let i = 0; i < data.length; i += 5) {
    line += data[i];
    start = data[i] === 0 ? start + data[i + 1] : data[i + 1];
    const raw = text.split('\n')[line];
    const type = byType[legend.tokenTypes[data[i + 3]]];
    for (let unit = start; unit < start + data[i + 2]; unit++) {
      const index = Array.from(raw.slice(0, unit)).length;
      const char = lines[line][index];
      // The protocol colours a parenthesis as an operator; the table tells them apart.
      char.category = type === 'operator' && '()'.includes(char.char) ? 'paren' : type;
    }
  }
  return lines;
}

describe('semantic tokens', { skip }, () => {
  let server;
  let legend;
  before(async () => {
    server = new Server();
    legend = (await server.initialize()).capabilities.semanticTokensProvider.legend;
  });
  after(async () => {
    await server.stop();
  });

  const tokensOf = async (name, text) => {
    const uri = uriOf(name);
    await server.open(uri, text);
    const { data } = await server.request('textDocument/semanticTokens/full', { textDocument: { uri } });
    return categorized(text, data, legend);
  };

  test('the tricky lines, as the grammars colour them', async (t) => {
    const text = `${TRICKY_LINES.map(({ line }) => line).join('\n')}\n`;
    const lines = await tokensOf('tricky.pil', text);
    for (const [index, { line, expect }] of TRICKY_LINES.entries()) {
      await t.test(JSON.stringify(line), () => assert.deepEqual(colourMismatches(lines[index], expect, LEFT_TO_OTHERS), []));
    }
  });

  test('the chosen places of the example lessons', async () => {
    for (const { file, line, expect } of LESSON_PLACES) {
      const lines = await tokensOf(file, readFileSync(join(EXAMPLES, file), 'utf8'));
      assert.deepEqual(colourMismatches(lines[line - 1], expect, LEFT_TO_OTHERS), [], `${file}:${line}`);
    }
  });
});
