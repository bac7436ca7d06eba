// The page's module as the page holds it: compressed with gzip, which the browser undoes
// (DecompressionStream), in base64 text. Less than half the bytes of the module in
// hexadecimal, even where the page itself is served compressed.
//
//   node cmake/module_text.mjs retta_page.wasm module.txt
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

const [modulePath, outputPath] = process.argv.slice(2);
writeFileSync(outputPath, gzipSync(readFileSync(modulePath), { level: 9 }).toString('base64'));
