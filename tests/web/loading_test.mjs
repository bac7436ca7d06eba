// The page before its program is ready, in Chromium, Firefox and WebKit: it comes with the
// program's first prompt, the very text a live run writes, and takes keys at once; what is
// handed over before the program is ready is kept, and handed to it in order. The program's
// readiness is held back on purpose, as a slow connection holds it back: the server sends the
// page up to its module, then waits to be told to send the rest. An exercise answered as the
// program gets ready goes on top of those kept. And from disk, the page opens as it does over
// http.
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/loading_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launch } from './browsers.mjs';
import {
  chosenEngines,
  contentTypes,
  look,
  pagePath,
  pause,
  prompt1,
  prompt2,
  resultHead,
  siteFiles,
  until,
} from './page_helpers.mjs';

const moduleMark = '<script id="retta-module"';

// Serves the page's folder, but sends the page only up to its module until `release()`.
async function serveHeldBack() {
  const page = readFileSync(pagePath);
  const cut = page.indexOf(moduleMark);
  assert.ok(cut > 0, 'the module comes last in the page');
  let release;
  const released = new Promise((resolve) => (release = resolve));
  const server = createServer(async (request, response) => {
    const file = siteFiles[new URL(request.url, 'http://localhost').pathname];
    if (file === undefined) {
      response.writeHead(404);
      response.end();
    } else if (file !== 'index.html') {
      response.writeHead(200, { 'content-type': contentTypes[file.split('.').pop()] });
      response.end(readFileSync(join(dirname(pagePath), file)));
    } else {
      response.writeHead(200, { 'content-type': contentTypes.html, 'cache-control': 'no-store' });
      response.write(page.subarray(0, cut));
      await released;
      response.end(page.subarray(cut));
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    release,
    close: () => {
      release();
      server.closeAllConnections();
      return new Promise((done) => server.close(done));
    },
  };
}

const state = (browser) => browser.run('return document.documentElement.dataset.state');

// Opens the page in `engine` with its program held back, and runs `use(browser, site)` from
// the moment the page's script has taken over.
async function whileHeldBack(engine, use) {
  const site = await serveHeldBack();
  const browser = await launch(engine, { waitForLoad: false });
  try {
    await browser.viewport(1280, 800);
    await browser.openWithoutWaiting(site.address);
    await until(browser, "return document.documentElement.dataset.state === 'loading'", "the page's script");
    await use(browser, site);
  } finally {
    await browser.close();
    await site.close();
  }
}

for (const engine of chosenEngines) {
  test(`${engine}: what is typed before the program is ready is kept and handed over in order`, () =>
    whileHeldBack(engine, async (browser, site) => {
      const before = await look(browser);
      assert.equal(before.text, prompt1, 'the first prompt, before the program is there');
      // Marked, to tell whether the live run keeps the very element or writes it again.
      await browser.run("document.querySelector('#console span').dataset.first = 'yes'");

      // A line, Enter, and the start of the next, as a person types on a slow connection.
      await browser.click('#entry');
      await browser.type('1 0');
      await browser.press('Enter');
      await browser.type('4');
      assert.equal(await state(browser), 'loading', 'the program is still held back');
      assert.equal((await look(browser)).text, prompt1, 'nothing read yet');
      assert.equal(await browser.run("return document.getElementById('entry').value"), '4');

      site.release();
      await until(browser, "return document.documentElement.dataset.state === 'asking'", 'the program');
      const ready = await look(browser);
      assert.equal(ready.text, `${prompt1}1 0\n${prompt2}`, 'the line typed before, read as the first point');
      assert.equal(ready.focus, 'entry');
      assert.equal(
        await browser.run("return document.querySelector('#console span').dataset.first"),
        'yes',
        "the live run's first prompt is the page's, byte for byte: nothing written again",
      );
      assert.equal(await browser.run("return document.getElementById('entry').value"), '4', 'the line being typed');

      await browser.type(' 1');
      await browser.press('Enter');
      await browser.run('await new Promise((done) => setTimeout(done))');
      assert.equal(
        (await look(browser)).text,
        `${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`,
      );
      // The address follows once the answer is painted, which a busy machine may put off.
      await until(browser, "return location.href.endsWith('#1%200%0A4%201%0A')", 'both lines in the link');
      assert.deepEqual(await browser.errors(), []);
    }));

  // The exercise is answered as the program gets ready, and listed before the list kept is
  // read from the browser, which waits for tasks of its own; an input too long to keep is
  // listed for the visit alone, where the list shown puts it.
  test(`${engine}: an exercise done as the program gets ready goes on top of those kept`, () =>
    whileHeldBack(engine, async (browser, site) => {
      // Two kept at an earlier visit.
      await browser.run(
        "localStorage.setItem('retta.esercizi', JSON.stringify(['0%200%0A1%201%0A', '1%200%0A4%201%0A']))",
      );
      await browser.click('#entry');
      await browser.run(`document.getElementById('entry').value = '1 1' + ' '.repeat(300000) + '2 -1'`);
      await browser.press('Enter');
      site.release();
      const listed = () =>
        browser.run(`return [...document.querySelectorAll('#exercises > li')].map((item) =>
          [item.querySelector('.exercise-points').textContent, item.querySelector('.exercise-equation').textContent])`);
      await until(
        browser,
        "return document.querySelectorAll('#exercises > li').length === 3",
        'the three listed, with their answers',
      );
      assert.deepEqual(await listed(), [
        ['1 1 2 -1', 'y = -2 * x + 3'],
        ['0 0 · 1 1', 'y = 1 * x + 0'],
        ['1 0 · 4 1', 'y = 0.333333 * x + -0.333333'],
      ]);
      assert.deepEqual(await browser.errors(), []);
    }));

  test(`${engine}: from disk, the first prompt and then the program`, async () => {
    const browser = await launch(engine);
    try {
      await browser.viewport(1280, 800);
      await browser.open(pathToFileURL(pagePath).href);
      const seen = await look(browser);
      assert.equal(seen.text, prompt1);
      assert.equal(seen.focus, 'entry');
      assert.equal(await state(browser), 'asking');
      await browser.type('2 3 4 5');
      await browser.press('Enter');
      await browser.run('await new Promise((done) => setTimeout(done))');
      assert.ok((await look(browser)).output.endsWith(`${resultHead}y = 1 * x + 1\n${pause}`));
      assert.deepEqual(await browser.errors(), []);
    } finally {
      await browser.close();
    }
  });
}
