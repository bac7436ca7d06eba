// The link that reopens the dialogue, and long pastes, in Chromium, Firefox and WebKit, over
// http and from file://: a round trip for every row of the dialogue table (the same
// dialogue, answer, picture and explanation from the link, and again after a reload),
// fragments that are malformed, huge or changed by hand, a link too long to make, Copia
// link, and pastes far beyond what a field holds.
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/link_test.mjs
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import {
  axeViolations,
  describeEachBrowser,
  dialogueTable,
  look,
  lookAtExplanation,
  pause,
  prompt1,
  prompt2,
  resultHead,
  settle,
  startAgain,
  typeInput,
  until,
} from './page_helpers.mjs';

// Everything the page shows of a dialogue, to compare one showing with another.
async function everything(browser) {
  const [dialogue, explanation, picture] = await Promise.all([
    look(browser),
    lookAtExplanation(browser),
    browser.run(`
      const svg = document.getElementById('picture');
      return { title: svg.querySelector('title')?.textContent ?? '', labels: [...svg.querySelectorAll('text')].map((t) => t.textContent) };`),
  ]);
  return { text: dialogue.text, explanation: explanation.text, picture };
}

const fragment = (browser) => browser.run('return location.hash');

describeEachBrowser((page) => {
  const { engine } = page;
  let browser;
  let address;
  before(() => ({ browser, address } = page));

  // A fresh load of `link`, not a change of fragment within the page.
  async function openAfresh(link) {
    await browser.open('about:blank');
    await browser.open(link);
    await settle(browser);
  }

  test('a link round trip for every row of the dialogue table', async () => {
    for (const row of dialogueTable()) {
      await typeInput(browser, row.input);
      const typed = await everything(browser);
      const link = await browser.run('return location.href');
      assert.ok(link.startsWith(address), `${row.label}: ${link}`);
      await openAfresh(link);
      assert.deepEqual(await everything(browser), typed, `${row.label}: from the link`);
      if (row.label === 'comma stops the reading') assert.deepEqual(await axeViolations(browser), []);
      if (row.label === 'thirds') {
        assert.ok(link.endsWith('#1%200%0A4%201%0A'), `plain input reads as itself: ${link}`);
        await browser.reload();
        await settle(browser);
        assert.deepEqual(await everything(browser), typed, 'after a reload');
      }
      await startAgain(browser);
      assert.equal(await fragment(browser), '', `${row.label}: Ricomincia clears the link`);
    }
  });

  test('a fragment is input like any other', async () => {
    const thirds = `${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`;
    // Malformed: a % that starts no byte stands for itself, after the answer, where the
    // pause throws it away.
    await openAfresh(`${address}#1%200%0A4%201%0A%ZZ%`);
    assert.equal((await look(browser)).text, thirds);
    // Huge: a line of 30,000 blanks between the numbers.
    await openAfresh(`${address}#1%200${'%20'.repeat(30000)}4%201%0A`);
    const huge = await look(browser);
    assert.ok(huge.output.endsWith(`${resultHead}y = 0.333333 * x + -0.333333\n${pause}`), 'a huge fragment');
    assert.ok(huge.typed.includes('caratteri non mostrati'), 'its echo shortened');
    // Changed by hand: the dialogue it stands for.
    await browser.run("location.hash = '#2%202%0A3%203%0A'");
    await settle(browser);
    assert.equal(
      (await look(browser)).text,
      `${prompt1}2 2\n${prompt2}3 3\n${resultHead}y = 1 * x + 0\n${pause}`,
      'a fragment changed by hand',
    );
    assert.deepEqual(await browser.errors(), []);
    await startAgain(browser);
  });

  test('a link too long is not made, and Copia link copies it', async () => {
    await browser.run(`document.getElementById('entry').value = '1 0 ' + ' '.repeat(9000) + '4 1'`);
    await browser.press('Enter');
    await settle(browser);
    assert.equal(await fragment(browser), '', 'no link');
    assert.match(await browser.run("return document.getElementById('link-note').textContent"), /troppo lungo/);
    assert.match(
      await browser.run("return document.getElementById('link-note').textContent"),
      /\(più di 8000 caratteri\)/,
      "the limit, written the program's way",
    );
    assert.ok((await look(browser)).output.endsWith(pause), 'the input was handed over all the same');
    await startAgain(browser);
    await typeInput(browser, '1 0 4 1\n');
    await browser.click('#copy-link');
    // The clipboard answers in its own time, later on a busy machine.
    await until(browser, "return document.getElementById('link-note').textContent !== ''", "the clipboard's answer");
    const note = await browser.run("return document.getElementById('link-note').textContent");
    assert.ok(note.startsWith('Link copiato.') || note.includes('#1%200%204%201%0A'), note);
    // From disk, the note says the link works only on this computer.
    if (note.startsWith('Link copiato.')) {
      assert.equal(note.includes('funziona solo su questo computer'), page.origin === 'file', note);
    }
    assert.ok(!(await look(browser)).ended, 'copying leaves the pause alone');
    await startAgain(browser);
  });

  // Firefox hands a paste event made by a script no data, as it should; a real paste
  // takes the same way in every browser.
  test(
    'a paste far longer than a field holds',
    { skip: engine === 'firefox' && 'no data in a made paste' },
    async () => {
      for (const megabytes of [1, 8]) {
        // As the browser hands a paste to the page: in a clipboard event.
        await browser.run(`
            const field = document.getElementById('entry');
            field.focus();
            const data = new DataTransfer();
            data.setData('text/plain', '1 0 ' + '0'.repeat(${megabytes} * 1048576) + ' 4 1');
            field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));`);
        const held = await browser.run(`
            const field = document.getElementById('entry');
            return { shown: field.value.length, note: document.getElementById('paste-note').textContent };`);
        assert.ok(held.shown < 10000, `the field shows the ends alone: ${held.shown}`);
        assert.match(held.note, /Invio/);
        const pasted = 8 + megabytes * 1048576;
        assert.ok(held.note.startsWith(`Testo incollato di ${pasted} caratteri:`), held.note);
        await browser.press('Enter');
        await settle(browser);
        const seen = await look(browser);
        // 1 0 and then a zero of a million digits: the second point is (0, 4).
        assert.ok(
          seen.output.endsWith(`${resultHead}y = -4 * x + 4\n${pause}`),
          `${megabytes} MiB: ${seen.output.slice(-80)}`,
        );
        assert.ok(seen.typed.length < 10000 && seen.typed.includes('caratteri non mostrati'), 'the echo, shortened');
        // The echo keeps 2,000 characters at the start and 1,000 at the end of the line.
        assert.ok(seen.typed.includes(`[${pasted + 1 - 3000} caratteri non mostrati]`), 'the count left out');
        await startAgain(browser);
      }
    },
  );
});
