// What the page shows before its program is ready: the output of a run of the program with
// nothing handed over, up to its first read, made by the page's own host of the module
// (web/program.js, with the contract's codes and the page's states) and written as the
// dialogue panel writes it, one span a segment. The page's tests check that the live run
// shows the same, byte for byte.
//
//   node cmake/first_prompt.mjs retta_page.wasm first_prompt.html contract.js page_states.js program.js
import { readFileSync, writeFileSync } from 'node:fs';
import vm from 'node:vm';

const [modulePath, outputPath, ...scripts] = process.argv.slice(2);
const page = vm.createContext({ WebAssembly, TextDecoder, TextEncoder });
for (const script of scripts) vm.runInContext(readFileSync(script, 'utf8'), page, { filename: script });
// No picture or explanation comes before the first read; any call to them would fail the build.
vm.runInContext('function newPicture() { return {}; } function newExplanation() { return {}; }', page);

const { segments, event, failure } = page.runDialogue(new WebAssembly.Module(readFileSync(modulePath)), [], () => 0);
if (failure || event !== vm.runInContext('PageEvent.waiting', page) || segments.length === 0) {
  throw new Error(`the program did not stop at a read: ${event} ${failure ?? ''}`);
}
const escaped = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
writeFileSync(
  outputPath,
  segments.map(({ typed, text }) => `<span${typed ? ' class="typed"' : ''}>${escaped(text)}</span>`).join(''),
);
