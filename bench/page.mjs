// What a visitor of the web page waits for and downloads, in headless Chromium:
//  - the page's size, everything included, raw and gzip-compressed;
//  - the time from navigation to the first prompt on the screen, which the page comes with,
//    and to the program's being ready for it, beside the time to the load event of an empty
//    page served the same way, in alternating pairs (median ratios);
//  - the time from the Enter that completes the input to the result line on the screen,
//    with the picture and the explanation, over the rows of the dialogue table that end with
//    a line, typed with no pause before Enter, and with a person's (limit: 3 ms); and the
//    time before it, from the key's own time to the page's first sight of it;
//  - the time from an Enter that would hand over a slip ("1,5 2") to the advice beside the
//    field (limit: 3 ms);
//  - a redraw of the picture, from the gesture to the updated DOM;
//  - the time from Enter to the result line for pastes of 1, 8 and 64 MiB;
//  - a visitor's first answer: the same, in a new browser with an empty profile each time,
//    where nothing of the page has run before.
//
//   node bench/page.mjs [build-wasm32/web/index.html]
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { chromiumSwitches } from '../tests/web/browsers.mjs';

const pagePath = process.argv[2] ?? 'build-wasm32/web/index.html';
const page = readFileSync(pagePath);
const empty =
  '<!DOCTYPE html><html lang="it"><head><meta charset="utf-8"><title>vuota</title></head><body></body></html>';
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// As a plain static host serves it, uncompressed, and as one that compresses would.
console.log(
  `page ${pagePath}: ${page.length} bytes (${kib(page.length)}), gzip -9 ${gzipSync(page, { level: 9 }).length} bytes ` +
    `(${kib(gzipSync(page, { level: 9 }).length)}); limit: at most 150 KB (150000 bytes) as served, uncompressed`,
);

// At /isolated, isolated from other origins (the page fetches nothing from them), so that
// the page's clock counts in microseconds: elsewhere a browser rounds it to a tenth of a
// millisecond, as large as the differences in the times after Enter. The loads are timed
// as a plain host serves the page, without it.
const server = createServer((request, response) => {
  const isolation = {
    'cross-origin-opener-policy': 'same-origin',
    'cross-origin-embedder-policy': 'require-corp',
  };
  response.writeHead(200, {
    'content-type': 'text/html; charset=utf-8',
    'cache-control': 'no-store',
    ...(request.url.startsWith('/isolated') ? isolation : {}),
  });
  response.end(request.url === '/empty.html' ? empty : page);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const base = `http://127.0.0.1:${server.address().port}`;
const isolated = `${base}/isolated`;

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: chromiumSwitches,
});
const tab = await browser.newPage();
// Marks, in the page's own clock (0 = the start of navigation), when the first prompt and
// the result line appear, when the program is ready, and when Enter goes down.
function markTimes() {
  window.marks = { prompt: 0, ready: 0, enter: 0, result: 0, advice: 0, queued: 0 };
  addEventListener(
    'keydown',
    (event) => {
      // The Enter that brought the result, not a later one (a row may be answered early);
      // and how long since the key went down, by the key's own time: a key that waits for
      // work already under way on the page waits longer.
      if (event.key === 'Enter' && !window.marks.result) {
        window.marks.enter = performance.now();
        window.marks.queued = window.marks.enter - event.timeStamp;
      }
    },
    true,
  );
  new MutationObserver(() => {
    const text = document.getElementById('console')?.textContent ?? '';
    if (!window.marks.prompt && text.includes('primo punto')) window.marks.prompt = performance.now();
    if (!window.marks.result && text.includes('La retta che passa')) window.marks.result = performance.now();
    const state = document.documentElement.dataset.state;
    if (!window.marks.ready && state && state !== 'loading') window.marks.ready = performance.now();
    if (!window.marks.advice && document.getElementById('advice')?.hidden === false) {
      window.marks.advice = performance.now();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}
await tab.evaluateOnNewDocument(markTimes);

const pairs = [];
for (let i = 0; i < 21; i++) {
  await tab.goto(`${base}/empty.html`, { waitUntil: 'load' });
  const emptyLoad = await tab.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
  await tab.goto(`${base}/`, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.marks.prompt > 0 && window.marks.ready > 0);
  const { prompt, ready } = await tab.evaluate(() => window.marks);
  if (i > 0) pairs.push({ prompt, ready, emptyLoad }); // the first pair warms up
}
const medianOf = (key) => median(pairs.map((pair) => pair[key]));
const ratioOf = (key) => median(pairs.map((pair) => pair[key] / pair.emptyLoad));
console.log(
  `navigation to the first prompt: median ${medianOf('prompt').toFixed(1)} ms, to the program ready for it ` +
    `${medianOf('ready').toFixed(1)} ms; empty page to its load event: median ${medianOf('emptyLoad').toFixed(1)} ms; ` +
    `median ratios over ${pairs.length} pairs: ${ratioOf('prompt').toFixed(2)} and ${ratioOf('ready').toFixed(2)} ` +
    '(goal: at most 2)',
);

const rows = readFileSync(new URL('../tests/dialogue_table.txt', import.meta.url), 'latin1')
  .split('\n')
  .filter((line) => line && !line.startsWith('#'))
  .map((line) => line.split('\t')[1].replace(/\\r/g, ''))
  .filter((input) => /^[ -~]*\\n$/.test(input) && !input.includes('\\x'))
  .map((input) => input.split('\\n').slice(0, -1));
// Typed with no pause before Enter, the answer is worked out after it; after a person's
// pause (150 ms), the page has worked it out while idle, and Enter only shows it.
for (const pauseBeforeEnter of [0, 150]) {
  const waits = [];
  const queued = [];
  for (const lines of rows) {
    await tab.goto(isolated, { waitUntil: 'load' });
    await tab.waitForFunction(() => window.marks.ready > 0);
    for (const line of lines) {
      await tab.keyboard.type(line);
      await new Promise((done) => setTimeout(done, pauseBeforeEnter));
      await tab.keyboard.press('Enter');
      // A line held back with advice goes at the second Enter, as typed.
      if (await tab.evaluate(() => !document.getElementById('advice').hidden)) await tab.keyboard.press('Enter');
    }
    waits.push(await tab.evaluate(() => window.marks.result - window.marks.enter));
    queued.push(await tab.evaluate(() => window.marks.queued));
  }
  console.log(
    `Enter to the result line, with the picture and the explanation, ` +
      `${pauseBeforeEnter ? `after a pause of ${pauseBeforeEnter} ms` : 'at once'}: median ` +
      `${median(waits).toFixed(2)} ms over ${waits.length} rows (slowest ${Math.max(...waits).toFixed(2)} ms; ` +
      `limit: at most 3 ms); before it, from the key's own time: median ${median(queued).toFixed(2)} ms`,
  );
}

// A slip: from the Enter that would hand it over to the advice beside the field.
const adviceWaits = [];
for (const line of ['1,5 2', '(1; 0)', '1/2 3', '\u22123 4', 'A(1, 0)', '1;0', '1 2,5']) {
  await tab.goto(isolated, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.marks.ready > 0);
  await tab.keyboard.type(line);
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => window.marks.advice > 0);
  adviceWaits.push(await tab.evaluate(() => window.marks.advice - window.marks.enter));
}
console.log(
  `Enter to the advice on a slip: median ${median(adviceWaits).toFixed(2)} ms over ${adviceWaits.length} lines ` +
    `(slowest ${Math.max(...adviceWaits).toFixed(2)} ms; limit: at most 3 ms)`,
);

// A redraw: a key on the focused picture (the keys redraw at once; the wheel, a drag and a
// pinch at the next frame), from the event to the updated DOM.
await tab.goto(isolated, { waitUntil: 'load' });
await tab.waitForFunction(() => window.marks.ready > 0);
await tab.keyboard.type('1 0 4 1');
await tab.keyboard.press('Enter');
const redraws = await tab.evaluate(() => {
  const svg = document.getElementById('picture');
  svg.focus();
  const times = [];
  for (let i = 0; i < 200; i++) {
    const key = i % 2 === 0 ? '+' : '-';
    const start = performance.now();
    svg.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    times.push(performance.now() - start);
  }
  return times;
});
console.log(
  `a redraw, from the gesture to the updated DOM: median ${median(redraws).toFixed(2)} ms over ${redraws.length} ` +
    `(slowest ${Math.max(...redraws).toFixed(2)} ms; goal: at most 4 ms)`,
);

// Long pastes: from the Enter that hands one over to the result line.
for (const megabytes of [1, 8, 64]) {
  await tab.goto(isolated, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.marks.ready > 0);
  await tab.evaluate((size) => {
    const data = new DataTransfer();
    data.setData('text/plain', `1 0 ${'0'.repeat(size)} 4 1`);
    document
      .getElementById('entry')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, megabytes * 1048576);
  await tab.keyboard.press('Enter');
  await tab.waitForFunction(() => window.marks.result > 0, { timeout: 60000 });
  const wait = await tab.evaluate(() => window.marks.result - window.marks.enter);
  console.log(`a paste of ${megabytes} MiB: Enter to the result line ${wait.toFixed(0)} ms (goal: at most 1000 ms)`);
}

await browser.close();

// A visitor's first answer: everything above ran in one browser, which by then has compiled
// the page's script and module. A person reads the prompt, types at about eight keys a
// second, and reads the next prompt before typing the second point; not the example that the
// page runs ahead.
const firstAnswers = [];
for (let i = 0; i < 8; i++) {
  const profile = mkdtempSync(join(tmpdir(), 'retta-visitor-'));
  const visitor = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [...chromiumSwitches, `--user-data-dir=${profile}`],
  });
  try {
    const visit = await visitor.newPage();
    await visit.evaluateOnNewDocument(markTimes);
    await visit.goto(isolated, { waitUntil: 'load' });
    await visit.waitForFunction(() => window.marks.ready > 0);
    for (const line of ['-7 12.5', '0.25 -3']) {
      await new Promise((done) => setTimeout(done, 1000));
      await visit.keyboard.type(line, { delay: 120 });
      await visit.keyboard.press('Enter');
    }
    await visit.waitForFunction(() => window.marks.result > 0);
    firstAnswers.push(await visit.evaluate(() => window.marks.result - window.marks.enter));
  } finally {
    await visitor.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
console.log(
  `a visitor's first answer, in a new browser: Enter to the result line, median ${median(firstAnswers).toFixed(2)} ms ` +
    `over ${firstAnswers.length} visits (slowest ${Math.max(...firstAnswers).toFixed(2)} ms)`,
);
server.close();
