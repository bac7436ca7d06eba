// The web page in Chromium, Firefox and WebKit, over http://127.0.0.1 and from file://,
// used as a person would: every row of the dialogue table typed with key events, typing
// ahead, the pause and a new run by keyboard and by tap, the picture's geometry as it is
// drawn on the screen, axe-core in each state of the page, and nothing reported as an
// error or fetched from anywhere. Screenshots of the result go to RETTA_SCREENSHOTS.
//
//   RETTA_PAGE=build-wasm32/web/index.html RETTA_SCREENSHOTS=build-wasm32/screenshots \
//     xvfb-run -a node --test tests/web/page_test.mjs
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openBrowser } from './browsers.mjs';
import {
  adviceShown,
  answered,
  axeViolations,
  checkPicture,
  chosenEngines,
  describeEachBrowser,
  dialogueTable,
  explanationTable,
  fragmentOf,
  handOver,
  look,
  lookAtExplanation,
  pause,
  pictureCases,
  pictureOnScreen,
  prompt1,
  prompt2,
  resultHead,
  screenshots,
  settle,
  sharedSite,
  siteFiles,
  startAgain,
  stopTrapping,
  transcripts,
  trapEveryRun,
  typeInput,
} from './page_helpers.mjs';

before(() => mkdirSync(screenshots, { recursive: true }));
const site = sharedSite();

describeEachBrowser((page) => {
  const { engine, origin } = page;
  let browser;
  let address;
  before(() => ({ browser, address } = page));

  test('waiting for the first point', async () => {
    const seen = await look(browser);
    assert.equal(seen.text, prompt1);
    assert.equal(seen.focus, 'entry');
    assert.deepEqual(await axeViolations(browser), []);
  });

  test('every row of the dialogue table', async () => {
    for (const row of dialogueTable()) {
      await typeInput(browser, row.input);
      const seen = await look(browser);
      assert.equal(seen.output, prompt1 + prompt2 + row.result + '\n' + pause, row.label);
      await startAgain(browser);
    }
  });

  test('what was typed shows where the program read it', async () => {
    for (const { input, text } of transcripts) {
      await typeInput(browser, input);
      assert.equal((await look(browser)).text, text, JSON.stringify(input));
      await startAgain(browser);
    }
  });

  test('the result, the picture and the pause', async () => {
    // The dialogues of the tests before are listed among the exercises: the page is shown
    // here as a student's first exercise shows it, with a short list. (WebKit's driver,
    // besides, never returns a screenshot of this page with a list of some 25.)
    await browser.run("document.getElementById('clear-exercises').click(); return true");
    await typeInput(browser, '1 0\n4 1\n');
    const seen = await look(browser);
    assert.equal(seen.text, `${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`);
    assert.deepEqual(await axeViolations(browser), []);
    for (const [width, height] of [
      [1280, 800],
      [375, 667],
    ]) {
      await browser.viewport(width, height);
      await browser.screenshot(join(screenshots, `${engine}-${origin}-${width}x${height}.png`));
      // Narrow or wide, the page never needs sideways scrolling.
      assert.ok(
        await browser.run('return document.documentElement.scrollWidth <= innerWidth'),
        `${width}px: no sideways scrolling`,
      );
    }
    await browser.viewport(1280, 800);
    // A tap on the dialogue ends the pause.
    await browser.click('#console');
    await settle(browser);
    const ended = await look(browser);
    assert.ok(ended.ended);
    assert.ok(ended.text.endsWith(`${pause}\n`));
    assert.deepEqual(await axeViolations(browser), []);
    await startAgain(browser);
  });

  test('a long entry still pauses: only what comes after the pause ends it', async () => {
    for (const blanks of [60000, 70000]) {
      // One entry longer than the program's read buffer, as a paste hands it over.
      await browser.run(`document.getElementById('entry').value = '1 0 4 1' + ' '.repeat(${blanks}) + '9'`);
      await browser.press('Enter');
      await settle(browser);
      const seen = await look(browser);
      assert.ok(seen.output.endsWith(`${resultHead}y = 0.333333 * x + -0.333333\n${pause}`), `${blanks} blanks`);
      assert.ok(!seen.ended, `${blanks} blanks: the pause waits for a key`);
      await startAgain(browser);
    }
  });

  test('at the pause the browser keeps its own keys, and a drag selects without ending it', async () => {
    await typeInput(browser, '1 0 4 1\n');
    await browser.run(`
          window.seenKeys = [];
          addEventListener('keydown', (event) => window.seenKeys.push(event.key + (event.defaultPrevented ? ' cancelled' : '')));`);
    for (const [key, modifier] of [['c', 'Control'], ['f', 'Control'], ['l', 'Control'], ['x', 'Alt'], ['Tab']]) {
      if (modifier) await browser.chord(key, modifier);
      else await browser.press(key);
    }
    await browser.press('Escape'); // closes whatever a shortcut opened, and ends the pause
    await settle(browser);
    const keys = await browser.run('return window.seenKeys');
    assert.deepEqual(
      keys.filter((key) => key.endsWith(' cancelled')),
      ['Escape cancelled'],
      keys.join(', '),
    );
    assert.ok((await look(browser)).ended, 'a plain key ends the pause');
    await startAgain(browser);

    await typeInput(browser, '1 0 4 1\n');
    // Across the start of the result line, as a reader selects it to copy it.
    const start = await browser.run(`
          const panel = document.getElementById('console');
          const node = [...panel.querySelectorAll('span')].find((s) => s.textContent.includes('equazione')).firstChild;
          const range = document.createRange();
          range.setStart(node, node.textContent.indexOf('La retta'));
          range.setEnd(node, node.textContent.indexOf('La retta') + 1);
          const letter = range.getBoundingClientRect();
          const box = panel.getBoundingClientRect();
          return [letter.left - box.left + 1, letter.top - box.top + letter.height / 2];`);
    await browser.drag('#console', start, [start[0] + 300, start[1]]);
    await settle(browser);
    const selected = await browser.run('return String(getSelection())');
    assert.ok(selected.startsWith('La '), `selected: ${JSON.stringify(selected)}`);
    assert.ok(!(await look(browser)).ended, 'a drag does not end the pause');
    await browser.click('#console');
    await settle(browser);
    assert.ok((await look(browser)).ended, 'a tap ends it');
    await startAgain(browser);
  });

  test('the explanation, for every row of its table', async () => {
    // The first rows typed key by key; the others opened as links to their dialogues, which
    // the page replays as it would have taken them typed.
    for (const [index, row] of explanationTable().entries()) {
      if (index < 6) {
        await typeInput(browser, row.input);
      } else {
        await browser.run(`location.hash = ${JSON.stringify(fragmentOf(row.input))}; return true`);
        for (let tries = 0; tries < 50 && !(await answered(browser)); tries++) await settle(browser);
      }
      const seen = await lookAtExplanation(browser);
      assert.ok(seen.shown, `${row.label}: the explanation is shown`);
      assert.deepEqual(seen.lines, row.lines, `${row.label}: what it says`);
      await startAgain(browser);
    }
  });

  test('the field looks disabled during the pause', async () => {
    const looks = () =>
      browser.run(`
        const style = getComputedStyle(document.getElementById('entry'));
        return [style.backgroundColor, style.borderTopStyle, style.color].join(' ');`);
    await browser.click('#entry');
    await browser.type('1 0');
    await browser.press('Enter');
    await settle(browser);
    const asking = await looks();
    await typeInput(browser, '4 1\n');
    assert.ok((await look(browser)).output.endsWith(pause));
    assert.notEqual(await looks(), asking);
    await startAgain(browser);
    assert.equal(await looks(), asking);
  });

  // A phone 320 CSS pixels wide with its text at 200 %: the page reflows, nothing scrolls
  // sideways, and each exact form has most of the width, not a column of one character.
  test('the explanation reflows at 320 pixels with text at 200 %', async () => {
    await browser.viewport(320, 640);
    await browser.run("document.documentElement.style.fontSize = '200%'");
    try {
      await typeInput(browser, '1 0 4 1\n');
      const { wide, forms } = await browser.run(`
        const forms = [...document.querySelectorAll('#exact-forms dd:not([hidden])')].map((dd) => dd.getBoundingClientRect().width);
        return { wide: document.documentElement.scrollWidth - innerWidth, forms };`);
      assert.ok(wide <= 0, `${wide} px too wide`);
      assert.ok(forms.length > 0);
      for (const width of forms) assert.ok(width >= 0.6 * 320 - 64, `a form ${width} px wide`);
      await browser.run("document.getElementById('exact-forms').scrollIntoView()");
      await browser.screenshot(join(screenshots, `${engine}-${origin}-forms-320-text-200.png`));
      await startAgain(browser);
    } finally {
      await browser.run("document.documentElement.style.fontSize = ''");
      await browser.viewport(1280, 800);
    }
  });

  test('the explanation stays after the pause, until Ricomincia', async () => {
    await typeInput(browser, '1,5 2\n');
    const before = await lookAtExplanation(browser);
    assert.ok(before.shown);
    assert.match(before.text, /Come si calcola/);
    assert.deepEqual(await axeViolations(browser), []);
    for (const [width, height] of [
      [1280, 800],
      [375, 667],
    ]) {
      await browser.viewport(width, height);
      await browser.run("document.getElementById('explanation').scrollIntoView()");
      await browser.screenshot(join(screenshots, `${engine}-${origin}-explanation-comma-${width}x${height}.png`));
      assert.ok(await browser.run('return document.documentElement.scrollWidth <= innerWidth'), `${width}px`);
    }
    await browser.viewport(1280, 800);
    await browser.press('Escape');
    await settle(browser);
    assert.ok((await look(browser)).ended);
    assert.ok((await lookAtExplanation(browser)).shown, 'still there once the run has ended');
    assert.deepEqual(await axeViolations(browser), []);
    await startAgain(browser);
    assert.ok(!(await lookAtExplanation(browser)).shown, 'gone with Ricomincia');
    await typeInput(browser, '0.1 0.2 0.3 0.5\n');
    for (const [width, height] of [
      [1280, 800],
      [375, 667],
    ]) {
      await browser.viewport(width, height);
      await browser.run("document.getElementById('explanation').scrollIntoView()");
      await browser.screenshot(join(screenshots, `${engine}-${origin}-explanation-fraction-${width}x${height}.png`));
    }
    await browser.viewport(1280, 800);
    await startAgain(browser);
  });

  // The page looks at the line being typed and runs it while the browser is idle. Enter
  // takes what that made only for the same line after the same dialogue, for a picture of
  // the same width; and shows exactly what a run at Enter shows. A line put in the field by
  // a script makes no input event: Enter then runs it.
  test('the answer worked out while typing', async () => {
    // After the work planned at the last key (at most 100 ms later where there are no idle
    // callbacks).
    const idle = () =>
      browser.run(`await new Promise((done) => window.requestIdleCallback
        ? requestIdleCallback(() => setTimeout(done))
        : setTimeout(done, 200))`);
    const shown = () =>
      browser.run(
        "return ['console', 'figure', 'explanation'].map((id) => document.getElementById(id).outerHTML).join('\\n')",
      );
    // Each line typed, the browser idle, then Enter, with every run at the answer trapping
    // where `trapping` (no line with a slip): the answer then shows that none ran. A line
    // held back with advice goes at the second Enter.
    const typedWithPauses = async (lines, trapping) => {
      for (const [i, line] of lines.entries()) {
        const last = i === lines.length - 1;
        await browser.type(line);
        await idle();
        if (trapping && last) await trapEveryRun(browser);
        await handOver(browser);
        if (trapping && last) await stopTrapping(browser);
      }
    };
    const handedAtEnter = async (lines) => {
      for (const line of lines) {
        await browser.run(`document.getElementById('entry').value = ${JSON.stringify(line)}`);
        await handOver(browser);
      }
    };
    for (const [lines, trapping] of [
      [['1 0', '4 1'], true],
      [['1.5 -2', '3.25 4'], true],
      [['2 2', '2 5'], true],
      [['1 1 1 1'], true],
      [['0.1 0.2 0.3', '0.7'], true],
      [['1 0', '4,5 1'], false], // held back: no run ahead
    ]) {
      await typedWithPauses(lines, trapping);
      const ahead = await shown();
      assert.ok((await answered(browser)) && !(await look(browser)).ended, `${lines}: answered, no failure`);
      await startAgain(browser);
      await handedAtEnter(lines);
      assert.equal(ahead, await shown(), `${lines}: as a run at Enter shows it`);
      await startAgain(browser);
    }

    // What may change between the work ahead on '4 1' (after '1 0') and Enter, which then
    // shows what a run at Enter shows over the dialogue as it is then: the line put in by a
    // script, a link opened, the page narrowed.
    const entry = "document.getElementById('entry').value";
    for (const { what, change, handed, width } of [
      { what: 'the line, without an input event', change: `${entry} = '4 2'`, handed: ['1 0', '4 2'] },
      {
        what: 'the dialogue before it, from a link',
        change: `location.hash = '${fragmentOf('2 0\n')}';
          await new Promise((done) => setTimeout(done, 200));
          ${entry} = '4 1';`,
        handed: ['2 0', '4 1'],
      },
      { what: 'the page, narrowed', handed: ['1 0', '4 1'], width: 375 },
    ]) {
      await typedWithPauses(['1 0'], false);
      await browser.type('4 1');
      await idle();
      if (change) await browser.run(change);
      if (width) await browser.viewport(width, 667);
      await settle(browser);
      await browser.press('Enter');
      await settle(browser);
      const changed = await shown();
      assert.ok((await answered(browser)) && !(await look(browser)).ended, `${what}: answered`);
      await startAgain(browser);
      await handedAtEnter(handed);
      assert.equal(changed, await shown(), what);
      await browser.viewport(1280, 800);
      await startAgain(browser);
    }

    // A slip put in by a script after the look ahead at a line without one: held back.
    await typedWithPauses(['1 0'], false);
    await browser.type('4 1');
    await idle();
    await browser.run(`${entry} = '4,5 1'`);
    await browser.press('Enter');
    await settle(browser);
    assert.ok(await adviceShown(browser), 'the advice on 4,5 1');
    assert.ok(!(await answered(browser)), 'held back');
    await browser.press('Enter');
    await settle(browser);
    await startAgain(browser);
  });

  test('the picture, as drawn', async () => {
    for (const pictureCase of pictureCases) {
      await typeInput(browser, `${pictureCase.input}\n`);
      const seen = await look(browser);
      const result = seen.output.slice(prompt1.length + prompt2.length).split('\n')[0];
      checkPicture(await pictureOnScreen(browser), pictureCase, result);
      await startAgain(browser);
    }
  });

  test('no error, and nothing fetched but the page and its own files', async () => {
    assert.deepEqual(await browser.errors(), []);
    // From disk the page asks for nothing; served, for its own files beside it alone.
    const allowed = origin === 'http' ? Object.keys(siteFiles).map((path) => new URL(path, address).href) : [address];
    const requests = (await browser.requests()).filter((url) => !url.startsWith('data:'));
    assert.ok(
      requests.every((url) => allowed.includes(url.split('#')[0])),
      `requests: ${requests.join(', ')}`,
    );
    if (origin === 'http') {
      const served = page.served();
      assert.ok(
        served.every((path) => path in siteFiles),
        `served: ${served.join(', ')}`,
      );
    }
  });
});

// The page when something goes wrong, and when the browser cannot run it at all.
for (const engine of chosenEngines) {
  describe(`${engine}, when things go wrong`, () => {
    let browser;
    let zoomedOnAFreshPage;

    // The answer to 1 0, 4 1, then Ingrandisci: the picture as the page shows it.
    async function zoomedIn() {
      await typeInput(browser, '1 0\n4 1\n');
      assert.ok((await look(browser)).output.endsWith(`y = 0.333333 * x + -0.333333\n${pause}`));
      await browser.click('#zoom-in');
      await settle(browser);
      return browser.run("return document.getElementById('figure').outerHTML");
    }

    before(async () => {
      browser = await openBrowser(engine, site.address);
      zoomedOnAFreshPage = await zoomedIn();
      await startAgain(browser);
    });

    after(async () => {
      await browser?.close();
    });

    // The dialogue as it was stays, a sentence says what happened, and Ricomincia works.
    async function checkFailure(expectedText) {
      const seen = await look(browser);
      assert.equal(seen.text, expectedText);
      assert.ok(seen.ended, 'Ricomincia is offered');
      assert.equal(seen.focus, 'again');
      const status = await browser.run(`
        const status = document.getElementById('status');
        return status.hidden ? '' : status.textContent;`);
      assert.match(status, /errore/);
      assert.ok(await browser.run("return document.getElementById('entry').disabled"), 'no more typing');
      assert.deepEqual(await axeViolations(browser), []);
    }

    // Then the next run answers, and its picture moves, as on a fresh page.
    async function startAfterFailure() {
      await browser.press('Enter');
      await settle(browser);
      assert.equal((await look(browser)).text, prompt1);
      assert.ok(await browser.run("return document.getElementById('status').hidden"), 'the message is gone');
      assert.equal(await zoomedIn(), zoomedOnAFreshPage, 'Ingrandisci, as on a fresh page');
      assert.ok(await browser.run("return document.getElementById('status').hidden"), 'no failure');
      await startAgain(browser);
    }

    test('a trap in the program', async () => {
      await trapEveryRun(browser);
      for (const line of ['1 0', '4 1']) {
        await browser.type(line);
        await browser.press('Enter');
        await settle(browser);
      }
      await checkFailure(`${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`);
      await stopTrapping(browser);
      await startAfterFailure();
    });

    // Once someone pauses in typing, the page runs an example through the program ahead of the
    // first answer. That run failing says nothing to the user: it is logged, and the dialogue,
    // the link and the list stay as they were; the answer then comes as usual.
    test('the example run ahead of the first answer, failing', async () => {
      await browser.reload(); // a page that has run nothing yet
      const storage = "try { return JSON.stringify(localStorage); } catch { return 'none'; }";
      const kept = await browser.run(storage);
      const logged = (await browser.errors()).length;
      await trapEveryRun(browser);
      await browser.type('1');
      for (let waited = 0; waited < 10000 && (await browser.errors()).length === logged; waited += 100) {
        await new Promise((done) => setTimeout(done, 100));
      }
      assert.equal((await browser.errors()).length, logged + 1, "the example's failure, logged");
      const seen = await look(browser);
      assert.equal(seen.text, prompt1, 'the dialogue as it was');
      assert.ok(!seen.ended, 'no Ricomincia');
      assert.deepEqual(
        await browser.run(`return [
          document.documentElement.dataset.state,
          document.getElementById('status').hidden,
          location.hash,
          document.getElementById('entry').value,
        ]`),
        ['asking', true, '', '1'],
        'still asking, nothing said, no link, the key kept',
      );
      assert.equal(await browser.run(storage), kept, 'no exercise kept');
      await stopTrapping(browser);
      await typeInput(browser, ' 0\n4 1\n');
      assert.ok((await look(browser)).output.endsWith(`y = 0.333333 * x + -0.333333\n${pause}`));
      await startAgain(browser);
    });

    test("an exception in the page's own code", async () => {
      await browser.run(`
        const replaceChildren = Element.prototype.replaceChildren;
        window.restoreReplace = () => { Element.prototype.replaceChildren = replaceChildren; };
        Element.prototype.replaceChildren = function () { throw new Error('broken on purpose'); };`);
      await typeInput(browser, '1 0 4 1\n');
      await checkFailure(`${prompt1}1 0 4 1\n${prompt2}${resultHead}y = 0.333333 * x + -0.333333\n${pause}`);
      await browser.run('window.restoreReplace()');
      await startAfterFailure();
    });

    // Each redraw fails in the middle, with the program's call half done: more times than the
    // program's stack would bear if they were all made on one instance.
    test('a failure in the middle of redrawing the picture, again and again', async () => {
      await typeInput(browser, '1 0 4 1\n');
      await browser.run(`
        const createElementNS = Document.prototype.createElementNS;
        window.restoreCreate = () => { Document.prototype.createElementNS = createElementNS; };
        Document.prototype.createElementNS = function () { throw new Error('broken on purpose'); };`);
      for (let i = 0; i < 16; i++) await browser.click('#zoom-in');
      await settle(browser);
      await browser.run('window.restoreCreate()');
      await checkFailure(`${prompt1}1 0 4 1\n${prompt2}${resultHead}y = 0.333333 * x + -0.333333\n${pause}`);
      await startAfterFailure();
    });

    // WebKitWebDriver cannot run a script before the page's, and Firefox's WebDriver BiDi
    // cannot turn scripts off.
    for (const [label, turnedOff, words, engines] of [
      ['without WebAssembly', { webAssembly: false }, /ha bisogno di WebAssembly/, ['chromium', 'firefox']],
      ['without JavaScript', { javaScript: false }, /ha bisogno di JavaScript/, ['chromium']],
    ]) {
      test(label, { skip: !engines.includes(engine) && `not in ${engine}` }, async () => {
        await browser.openWithout(site.address, turnedOff);
        // The test's own scripts still run: only the page's are stopped.
        const seen = await browser.run(`return {
          text: document.body.innerText,
          form: getComputedStyle(document.getElementById('entry-form')).display,
        };`);
        assert.match(seen.text, words);
        assert.equal(seen.form, 'none', 'no field to type into');
        if (turnedOff.javaScript !== false) assert.deepEqual(await axeViolations(browser), []);
        await browser.screenshot(join(screenshots, `${engine}-${label.replaceAll(' ', '-')}.png`));
      });
    }
  });
}
