// The page as an app: installable and offline when served (Chromium, over
// http://127.0.0.1), and under a Content Security Policy that lets its own script and style
// run and nothing else (Chromium, Firefox and WebKit, over http and from file://).
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/app_test.mjs
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { launch } from './browsers.mjs';
import {
  chosenEngines,
  describeEachBrowser,
  look,
  pagePath,
  pause,
  prompt1,
  serveSite,
  settle,
  siteFiles,
  typeInput,
} from './page_helpers.mjs';

test('installable, and offline after one visit', { skip: !chosenEngines.includes('chromium') }, async () => {
  const site = await serveSite();
  const browser = await launch('chromium');
  try {
    await browser.open(site.address);
    await browser.run('await navigator.serviceWorker.ready');
    const { installabilityErrors } = await browser.protocol('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await browser.protocol('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    // Served: the page asks for its own files beside it, and for nothing else.
    assert.deepEqual([...new Set(site.served)].sort(), [
      '/',
      '/icon-192.png',
      '/icon-512.png',
      '/index.html',
      '/manifest.webmanifest',
      '/sw.js',
    ]);

    await site.close();
    site.server.closeAllConnections();
    await browser.reload();
    await settle(browser);
    assert.equal((await look(browser)).text, prompt1, 'offline, the page from the cache');
    await typeInput(browser, '1 0 4 1\n');
    assert.ok((await look(browser)).output.endsWith(pause), 'and it answers');
  } finally {
    await browser.close();
    await site.close().catch(() => {});
  }
});

test('a new page reaches people once they are online', { skip: !chosenEngines.includes('chromium') }, async () => {
  // A site of its own, whose page is replaced by a new release after the first visit.
  const folder = mkdtempSync(join(tmpdir(), 'retta-site-'));
  for (const file of new Set(Object.values(siteFiles))) copyFileSync(join(dirname(pagePath), file), join(folder, file));
  const site = await serveSite(folder);
  const browser = await launch('chromium');
  try {
    await browser.open(site.address);
    await browser.run('await navigator.serviceWorker.ready');
    await browser.reload();
    await settle(browser);
    assert.ok(
      await browser.run('return navigator.serviceWorker.controller !== null'),
      'the worker answers for the page',
    );
    const page = readFileSync(join(folder, 'index.html'), 'utf8');
    writeFileSync(
      join(folder, 'index.html'),
      page.replace('<h1>La retta per due punti</h1>', '<h1>Nuova versione</h1>'),
    );
    await browser.reload();
    await settle(browser);
    assert.equal(await browser.run("return document.querySelector('h1').textContent"), 'Nuova versione');
  } finally {
    await browser.close();
    await site.close();
    rmSync(folder, { recursive: true, force: true });
  }
});

describeEachBrowser((page) => {
  test("the page's own script runs, and no other", async () => {
    const { browser, address } = page;
    const outcome = await browser.run(`
          window.violations = [];
          document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
          const injected = document.createElement('script');
          injected.textContent = 'window.injected = true';
          document.body.append(injected);
          // The report comes in a task of its own, later on a busy machine.
          for (let waited = 0; waited < 5000 && window.violations.length === 0; waited += 50) {
            await new Promise((done) => setTimeout(done, 50));
          }
          return { injected: window.injected === true, violations: window.violations };`);
    assert.equal(outcome.injected, false, `${address}: an injected script is refused`);
    assert.ok(
      outcome.violations.some((directive) => directive.startsWith('script-src')),
      `${address}: reported as a violation: ${outcome.violations}`,
    );
    await typeInput(browser, '1 0 4 1\n');
    assert.ok((await look(browser)).output.endsWith(pause), `${address}: the page works`);
  });
});
