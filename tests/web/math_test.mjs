// Il calcolo esatto as the page shows it, in Chromium, Firefox and WebKit, over http and from
// file://: for the rows of tests/exact_steps_table.txt, each step's sentence and the plain
// text of each of its formulas as the table has them; each formula set in MathML, its
// fractions stacked (the numerator's box above the denominator's), its plain text hidden
// from sight and from screen readers, so that each formula is read once, as mathematics; and
// the exact line's forms likewise in MathML beside their hidden text; and on a phone 375 and
// 320 CSS pixels wide, a page that never scrolls sideways, however long a formula. axe-core
// finds nothing. Screenshots go to RETTA_SCREENSHOTS.
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/math_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, test } from 'node:test';
import {
  axeViolations,
  describeEachBrowser,
  explanationTable,
  screenshots,
  settle,
  startAgain,
  typeInput,
} from './page_helpers.mjs';

before(() => mkdirSync(screenshots, { recursive: true }));

// The text of a word as pdftotext writes it in its XML.
const unescapeXml = (text) =>
  text.replace(/&(apos|quot|lt|gt|amp);/g, (_, name) => ({ apos: "'", quot: '"', lt: '<', gt: '>', amp: '&' })[name]);

// The steps on show: each step's sentence and formulas, as the table writes them, and what
// the MathML of each formula looks like on the screen.
const shownSteps = (browser) =>
  browser.run(`
    const box = (element) => element.getBoundingClientRect();
    return [...document.querySelectorAll('#exact-steps > li')].map((step) => ({
      lines: [
        ...step.querySelectorAll(':scope > p'),
        ...step.querySelectorAll('.formula-text'),
      ].map((element) => element.textContent),
      kinds: [...step.children].map((child) => child.localName === 'p' ? 'step' : 'formula'),
      formulas: [...step.querySelectorAll('.formula')].map((formula) => ({
        rows: formula.querySelectorAll('math').length,
        plainHidden: formula.querySelector('.formula-text').getAttribute('aria-hidden') === 'true' &&
          getComputedStyle(formula.querySelector('.formula-text')).display === 'none',
        stacked: [...formula.querySelectorAll('mfrac')].every((fraction) => {
          const [top, bottom] = [...fraction.children].map(box);
          return top.height > 0 && bottom.height > 0 && top.bottom <= bottom.top + 1;
        }),
        fractions: formula.querySelectorAll('mfrac').length,
        // A minus after no operand (at the start, or after an operator other than a closing
        // parenthesis) is a sign, set close to what follows it; after an operand, a subtraction.
        minuses: [...formula.querySelectorAll('mo')]
          .filter((mo) => mo.textContent === '\u2212')
          .map((mo) => {
            const before = mo.previousElementSibling;
            const sign = before === null || (before.localName === 'mo' && before.textContent !== ')');
            return { sign, setAsSign: mo.getAttribute('form') === 'prefix' };
          }),
        // What the MathML says, leaf by leaf in the order it is read, a subscript as the
        // digit below the line; and the plain text, both without blanks, brackets and slashes,
        // which the two write differently.
        leaves: [...formula.querySelectorAll('math')]
          .flatMap((math) => [...math.querySelectorAll('mi, mn, mo')])
          .map((leaf) =>
            leaf.parentElement.localName === 'msub' && leaf === leaf.parentElement.lastElementChild
              ? String.fromCharCode(0x2080 + Number(leaf.textContent))
              : leaf.textContent,
          )
          .join('')
          .replace(/[\\s()/]/g, ''),
        plain: formula.querySelector('.formula-text').textContent.replace(/[\\s()/]/g, ''),
      })),
    }));`);

// The exact line's forms: each one's text, and, where the form has its MathML, what that says
// (read back as in shownSteps) and whether the text is hidden from sight and screen readers.
const shownForms = (browser) =>
  browser.run(`
    const flat = (element) => [...element.querySelectorAll('mi, mn, mo')]
      .map((leaf) => leaf.parentElement.localName === 'msub' && leaf === leaf.parentElement.lastElementChild
        ? String.fromCharCode(0x2080 + Number(leaf.textContent)) : leaf.textContent)
      .join('').replace(/[\\s()/]/g, '');
    return [...document.querySelectorAll('#exact-forms dd[id]:not([id$="-math"])')].map((text) => {
      const math = document.getElementById(text.id + '-math');
      return {
        id: text.id,
        plain: text.textContent.replace(/[\\s()/]/g, ''),
        leaves: math ? flat(math) : null,
        hidden: text.hidden && text.getAttribute('aria-hidden') === 'true',
        stacked: !math || [...math.querySelectorAll('mfrac')].every((fraction) => {
          const [top, bottom] = [...fraction.children].map((part) => part.getBoundingClientRect());
          return top.bottom <= bottom.top + 1;
        }),
      };
    });`);

describeEachBrowser((page) => {
  const { engine, origin } = page;
  let browser;
  before(() => ({ browser } = page));

  // Every row in Chromium over http; elsewhere a few, which go through the same code.
  const everyRow = engine === 'chromium' && origin === 'http';
  const rows = explanationTable('exact_steps_table.txt').filter((row, i) => everyRow || [0, 2, 11, 17].includes(i));

  test('each step of the table, its formulas set as mathematics', async () => {
    await browser.viewport(1280, 900);
    let signs = 0;
    for (const row of rows) {
      await typeInput(browser, row.input);
      const steps = await shownSteps(browser);
      const expected = row.lines.map((line) => line.split('\t'));
      const lines = steps.flatMap((step) => step.lines.map((text, i) => [i === 0 ? 'step' : 'formula', text]));
      assert.deepEqual(
        lines,
        expected.map((fields) => [fields[0], fields.at(-1)]),
        row.label,
      );
      for (const step of steps) {
        for (const formula of step.formulas) {
          assert.ok(formula.rows >= 1, `${row.label}: a formula in MathML`);
          assert.ok(formula.plainHidden, `${row.label}: its plain text hidden, and from screen readers`);
          assert.ok(formula.stacked, `${row.label}: its fractions stacked`);
          assert.equal(formula.leaves, formula.plain, `${row.label}: the MathML says what the text says`);
          for (const minus of formula.minuses) {
            assert.equal(
              minus.setAsSign,
              minus.sign,
              `${row.label}: a minus set as ${minus.sign ? 'a sign' : 'subtraction'}`,
            );
            if (minus.sign) signs++;
          }
        }
      }
      for (const form of await shownForms(browser)) {
        // The decimal form stays text; so do the words of a slope that is not defined.
        if (form.leaves === null) {
          assert.ok(form.id === 'exact-decimal' || form.id === 'exact-slope', `${row.label}: ${form.id} as text`);
          continue;
        }
        assert.equal(form.leaves, form.plain, `${row.label}: ${form.id} in MathML says what its text says`);
        assert.ok(form.hidden, `${row.label}: ${form.id}'s text hidden, and from screen readers`);
        assert.ok(form.stacked, `${row.label}: ${form.id}'s fractions stacked`);
      }
      await startAgain(browser);
    }
    assert.ok(signs > 0, 'the rows have minus signs');
  });

  test('on a phone the page never scrolls sideways, and axe finds nothing', async () => {
    for (const width of [375, 320]) {
      await browser.viewport(width, 740);
      // A long working: fractions of many digits.
      await typeInput(browser, '0.123456789 -98765.4321\n-0.000123 1234567.89\n');
      const { overflow, fractions } = await browser.run(`
        return {
          overflow: document.documentElement.scrollWidth - innerWidth,
          fractions: document.querySelectorAll('#exact-steps mfrac').length,
        };`);
      assert.ok(fractions > 0, 'fractions shown');
      assert.ok(overflow <= 0, `${width} CSS pixels: the page is ${overflow} pixels too wide`);
      assert.deepEqual(await axeViolations(browser), []);
      await browser.run("document.getElementById('exact-steps').scrollIntoView()");
      await browser.screenshot(join(screenshots, `exact-steps-${engine}-${origin}-${width}.png`));
      await startAgain(browser);
    }
  });

  test("each form's Copia copies its text, and leaves the pause alone", async () => {
    await browser.viewport(1280, 900);
    // A vertical line too, whose slope is words, not a formula.
    for (const input of ['1.5 -2\n3.25 4\n', '2 1\n2 5\n']) {
      await typeInput(browser, input);
      const forms = await browser.run(`
        return [...document.querySelectorAll('#exact-forms dt')].map((label) => {
          const text = document.getElementById(label.nextElementSibling.id);
          return { label: label.textContent, id: text.id, text: text.textContent };
        });`);
      assert.ok(forms.length >= 2, `${input}: forms shown`);
      for (const form of forms) {
        const button = `#${form.id}-copy`;
        const name = await browser.run(`return document.querySelector('${button}').getAttribute('aria-label')`);
        assert.equal(name, `Copia \u00ab${form.label}\u00bb`, `${form.id}: the button names its form`);
        await browser.run("document.getElementById('forms-note').textContent = ''");
        await browser.click(button);
        let note = '';
        for (let tries = 0; tries < 50 && note === ''; tries++) {
          await settle(browser);
          note = await browser.run("return document.getElementById('forms-note').textContent");
        }
        assert.ok(note === `Copiato: ${form.text}` || note === `Copia questo testo: ${form.text}`, note);
        assert.equal(await browser.run('return document.documentElement.dataset.state'), 'paused', form.id);
      }
      await startAgain(browser);
    }
  });

  // Each engine shows its accessibility tree to a test in its own way: Chromium and Firefox
  // give the whole tree (over the DevTools protocol, and from Firefox's own process), WebKit an
  // element's role and name (WebDriver). Whether a formula's plain text is read besides shows
  // in the names of the nodes that hold text: Chromium's and Firefox's text nodes, WebKit's
  // list items and paragraphs, named after their content.
  test('each formula is in the accessibility tree once, as mathematics', async () => {
    await browser.viewport(1280, 900);
    await typeInput(browser, '1.5 -2\n3.25 4\n');
    assert.equal(await browser.run("return document.getElementById('forms-note').textContent"), '');
    const { maths, plain } = await browser.run(`
      return {
        maths: document.querySelectorAll('#explanation math').length,
        plain: [...document.querySelectorAll('.formula-text, #exact-forms dd[aria-hidden="true"]')]
          .map((element) => element.textContent),
      };`);
    assert.ok(maths > 10 && plain.length > 10, 'formulas shown');
    // The number of math nodes, and the names of the nodes that hold text.
    const readTree = async () => {
      if (engine !== 'webkit') {
        const read = await browser.accessibilityTree();
        const mathRole = engine === 'chromium' ? 'MathMLMath' : 'math';
        return {
          mathsRead: read.filter(({ role }) => role === mathRole).length,
          names: read.map(({ name }) => name),
        };
      }
      const mathRoles = await browser.accessibleRoles('#explanation math');
      return {
        mathsRead: mathRoles.filter(({ role }) => role === 'math').length,
        names: (await browser.accessibleRoles('#explanation :is(li, p, dt, dd, h2, h3)')).map(({ name }) => name),
      };
    };
    const { mathsRead, names } = await readTree();
    assert.equal(mathsRead, maths, 'every math element is read');
    if (engine === 'webkit') {
      assert.ok(
        names.some((name) => name.includes('Δ y = y 2 − y 1')),
        'a step is read with its formula, as mathematics',
      );
    }
    for (const text of plain) {
      assert.ok(!names.some((name) => name.includes(text)), `«${text}» is read once, as mathematics`);
    }
    // And a plain text shown to screen readers would be read: the check can fail.
    await browser.run(`
      const text = document.querySelector('#exact-steps .formula-text');
      text.hidden = false;
      text.removeAttribute('aria-hidden');`);
    assert.ok(
      (await readTree()).names.some((name) => name.includes(plain[0])),
      `«${plain[0]}» shown is read`,
    );
    await startAgain(browser);
  });

  test('on paper the fractions stay stacked, and each form is on the line of its name', async () => {
    const input = '1.5 -2\n3.25 4\n';
    await typeInput(browser, input);
    // Printed from the page as it is, or in WebKit from its link, which the page writes in the
    // address once the answer is painted, later where the browser holds back address changes.
    for (let attempt = 0; ; attempt++) {
      if ((await browser.run('return decodeURIComponent(location.hash.slice(1))')) === input) break;
      assert.ok(attempt < 50, 'the link in the address');
      await settle(browser);
    }
    // Each form's name and the plain text of its form, which on paper follows the name.
    const forms = await browser.run(`
      return [...document.querySelectorAll('#exact-forms dt')].map((name) => ({
        name: name.textContent,
        text: name.nextElementSibling.textContent,
      }));`);
    assert.ok(forms.length >= 6, 'the forms');
    const folder = mkdtempSync(join(tmpdir(), 'retta-print-'));
    try {
      const pdf = join(folder, 'page.pdf');
      await browser.pdf(pdf);
      assert.equal(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf]).toString())[1], '1', 'one page');
      // Each word on the paper with its box: y = 24/7 x − 50/7, and the x axis crossed at 25/12.
      const words = [
        ...execFileSync('pdftotext', ['-bbox', pdf, '-'])
          .toString()
          .matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g),
      ].map(([, xMin, yMin, xMax, yMax, text]) => ({ xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax, text }));
      const stacked = (top, bottom) =>
        words.some(
          (above) =>
            above.text === top &&
            words.some(
              (below) =>
                below.text === bottom &&
                below.yMin >= above.yMax - 1 &&
                below.yMin - above.yMax < 10 &&
                below.xMin < above.xMax &&
                above.xMin < below.xMax,
            ),
        );
      for (const [top, bottom] of [
        ['24', '7'],
        ['25', '12'],
      ]) {
        assert.ok(stacked(top, bottom), `${top} over ${bottom}`);
      }
      assert.ok(!words.some((word) => /^\d+\/\d+$/.test(word.text)), 'no fraction on one line');
      // The word that follows a form's name on its line, under La retta esatta, begins as its
      // form does (the letters as themselves: WebKit writes 𝑦 for y). A form that begins with
      // a bracket is left out: WebKit draws a bracket that stretches around a fraction as lines.
      const fromForms = words.findIndex((word) => word.text === 'esatta');
      assert.ok(fromForms >= 0, 'La retta esatta on paper');
      const onPaper = words
        .slice(fromForms)
        .map((word) => ({ ...word, text: unescapeXml(word.text).normalize('NFKC') }));
      for (const { name, text } of forms.filter((form) => !form.text.startsWith('('))) {
        const nameWords = name.split(' ');
        const at = onPaper.findIndex((_, i) => nameWords.every((nameWord, k) => onPaper[i + k]?.text === nameWord));
        assert.ok(at >= 0, `${name} on paper`);
        const last = onPaper[at + nameWords.length - 1];
        const next = onPaper
          .filter((word) => word.yMin < last.yMax && word.yMax > last.yMin && word.xMin > last.xMax)
          .sort((a, b) => a.xMin - b.xMin)[0];
        assert.ok(next?.text.startsWith(text[0]), `${name}: ${next?.text ?? 'nothing'} beside it, for ${text}`);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    await startAgain(browser);
  });

  test('no error', async () => {
    assert.deepEqual(await browser.errors(), []);
  });
});
