// The advice beside the field, in Chromium, Firefox and WebKit, over http and from file://:
// for every line of tests/slip_table.txt, typed after what its row hands over first, the
// line is held back with the program's advice and the corrections of the table, or goes
// as it is; a correction hands its line over at once; Enter again hands the held line over
// as typed, the dialogue then byte for byte what the same input gives without the page's
// advice (from a link, which replays and never advises).
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/advice_test.mjs
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';
import {
  adviceShown,
  axeViolations,
  describeEachBrowser,
  fragmentOf,
  look,
  screenshots,
  settle,
  slipTable,
} from './page_helpers.mjs';

before(() => mkdirSync(screenshots, { recursive: true }));

const advice = (browser) =>
  browser.run(`
    const button = (id) => document.getElementById(id);
    return {
      shown: !document.getElementById('advice').hidden,
      text: document.getElementById('advice-text').textContent,
      buttons: ['use-correction', 'use-correction-2'].filter((id) => !button(id).hidden).map((id) => button(id).textContent),
      field: document.getElementById('entry').value,
      focus: document.activeElement && document.activeElement.id,
      hash: location.hash,
    };`);

describeEachBrowser((page) => {
  const { engine, origin } = page;
  let browser;
  let address;
  before(() => ({ browser, address } = page));

  // The page afresh, with `handed` replayed as a link replays it.
  async function openAfter(handed) {
    await browser.open('about:blank');
    await browser.open(handed === '' ? address : `${address}#${fragmentOf(handed)}`);
    await settle(browser);
  }

  // Every row in Chromium over http; elsewhere, the first row of each slip, which go
  // through the same code.
  const everyRow = engine === 'chromium' && origin === 'http';
  const rows = slipTable().filter((row, i, all) => everyRow || all.findIndex((other) => other.slip === row.slip) === i);

  test('each line of the table is held and corrected, or goes as it is', async () => {
    for (const [i, row] of rows.entries()) {
      const label = `«${row.handed}» then «${row.line}»`;
      await openAfter(row.handed);
      const before = await look(browser);
      const hashBefore = (await advice(browser)).hash;
      await browser.click('#entry');
      await browser.type(row.line);
      await browser.press('Enter');
      await settle(browser);
      const seen = await advice(browser);
      if (row.slip === 'none') {
        assert.equal(seen.shown, false, label);
        assert.ok((await look(browser)).typed.endsWith(`${row.line}\n`), `${label}: handed over`);
        continue;
      }
      assert.equal(seen.shown, true, label);
      assert.match(seen.text, /^Il programma /, label);
      assert.deepEqual(
        seen.buttons,
        row.corrections.map((line) => `Usa «${line}»`),
        label,
      );
      assert.equal(seen.field, row.line, `${label}: the line stays in the field`);
      assert.equal(seen.focus, 'entry', label);
      assert.deepEqual(await look(browser), before, `${label}: nothing handed over`);
      assert.equal(seen.hash, hashBefore, `${label}: a held line is not in the link`);

      // Every other row with a correction takes it; the rest hand the line over as typed.
      if (row.corrections.length > 0 && i % 2 === 0) {
        await browser.click('#use-correction');
        await settle(browser);
        assert.equal(await adviceShown(browser), false, label);
        assert.ok((await look(browser)).typed.endsWith(`${row.corrections[0]}\n`), `${label}: the correction went`);
        continue;
      }
      await browser.press('Enter');
      await settle(browser);
      assert.equal(await adviceShown(browser), false, label);
      const typed = await look(browser);
      await openAfter(`${row.handed}${row.line}\n`);
      assert.equal(typed.text, (await look(browser)).text, `${label}: as typed, byte for byte`);
    }
    assert.deepEqual(await browser.errors(), []);
  });

  test('an edited line is looked at anew, and the advice is accessible', async () => {
    await openAfter('');
    await browser.click('#entry');
    await browser.type('1,5');
    await browser.press('Enter');
    await settle(browser);
    assert.deepEqual((await advice(browser)).buttons, ['Usa «1.5»', 'Usa «1 5»']);
    assert.deepEqual(await axeViolations(browser), []);
    // Looked at in the headless engines (WebKit's driver stalls on a screenshot here).
    if (origin === 'http' && engine !== 'webkit') {
      for (const [width, height] of [
        [390, 844],
        [1280, 800],
      ]) {
        await browser.viewport(width, height);
        await browser.screenshot(join(screenshots, `${engine}-advice-${width}x${height}.png`));
      }
    }
    // Typing on hides the advice; the edited line is held again, for its own slip.
    await browser.type('/3');
    assert.equal(await adviceShown(browser), false);
    await browser.press('Enter');
    await settle(browser);
    const again = await advice(browser);
    assert.equal(again.shown, true);
    assert.deepEqual(again.buttons, []);
    // The second correction of a line that can mean two things hands over that one.
    await browser.press('Backspace');
    await browser.press('Backspace');
    await browser.press('Enter');
    await settle(browser);
    await browser.click('#use-correction-2');
    await settle(browser);
    assert.ok((await look(browser)).typed.endsWith('1 5\n'));
    assert.deepEqual(await browser.errors(), []);
  });
});
