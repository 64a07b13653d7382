// The grammar in the real TextMate engine (vscode-textmate with the Oniguruma library that
// VS Code uses): every character of a line with its scopes and its category.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { categoryOfScopes } from './categories.mjs';

const require = createRequire(import.meta.url);
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

let onigLoaded = null;
function loadOniguruma() {
  onigLoaded ??= oniguruma.loadWASM(readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer);
  return onigLoaded.then(() => ({
    createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
    createOnigString: (text) => new oniguruma.OnigString(text),
  }));
}

// Loads the grammar file (JSON or XML property list, told apart by its name).
export async function loadGrammar(path) {
  const registry = new textmate.Registry({
    onigLib: loadOniguruma(),
    loadGrammar: async () => textmate.parseRawGrammar(readFileSync(path, 'utf8'), path),
  });
  const grammar = await registry.loadGrammar('source.pilot');
  if (!grammar) throw new Error(`no grammar for source.pilot in ${path}`);
  return {
    // Each line of the text as a list of { char, scopes, category }, tokenized in order
    // with the state carried from line to line, as an editor does.
    tokenize(text) {
      let state = textmate.INITIAL;
      return text.split('\n').map((line) => {
        const { tokens, ruleStack, stoppedEarly } = grammar.tokenizeLine(line, state);
        if (stoppedEarly) throw new Error(`tokenizing stopped early in ${JSON.stringify(line)}`);
        // every rule ends with its line: one left open would colour the next line
        if (ruleStack.depth !== 1) throw new Error(`a rule stays open after ${JSON.stringify(line)}`);
        state = ruleStack;
        const chars = [];
        for (const token of tokens) {
          for (let index = token.startIndex; index < Math.min(token.endIndex, line.length); index++) {
            chars.push({ char: line[index], scopes: token.scopes, category: categoryOfScopes(token.scopes) });
          }
        }
        return chars;
      });
    },
  };
}
