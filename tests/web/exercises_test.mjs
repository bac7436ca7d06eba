// Esercizi svolti, and the pause as a student meets it, in Chromium, Firefox and WebKit, over
// http and from file://: exercises done one after another and kept across a reload, each
// reopened to its answer; two tabs of the page sharing one list; the list for the visit where
// the browser refuses storage; the points shown as typed; the key that ends the pause going on
// into the next line; Ricomincia coming without moving anything; and on a phone, reading (a
// tap on the explanation) that leaves the pause alone. Screenshots of the list go to
// RETTA_SCREENSHOTS.
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/exercises_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import {
  answered,
  axeViolations,
  describeEachBrowser,
  look,
  pause,
  prompt1,
  resultHead,
  screenshots,
  settle,
  startAgain,
  stopTrapping,
  trapEveryRun,
} from './page_helpers.mjs';

before(() => mkdirSync(screenshots, { recursive: true }));

// Ten exercises and their answers, as the program prints them; the first and the fourth are
// the same line through different points.
const exercises = [
  ['0 0', '1 1', 'y = 1 * x + 0'],
  ['1 0', '4 1', 'y = 0.333333 * x + -0.333333'],
  ['0 1', '0 5', 'x = 0'],
  ['2 2', '3 3', 'y = 1 * x + 0'],
  ['1 1', '2 -1', 'y = -2 * x + 3'],
  ['0 -3', '1 -1', 'y = 2 * x + -3'],
  ['1 2', '3 2', 'y = 2'],
  ['0 0', '1 1234567', 'y = 1.23457e+06 * x + 0'],
  ['2.5 1', '3.5 2', 'y = 1 * x + -1.5'],
  ['-1 -1', '1 3', 'y = 2 * x + 1'],
];
const fragmentOf = ([first, second]) => `#${first.replace(' ', '%20')}%0A${second.replace(' ', '%20')}%0A`;
const pointsOf = ([first, second]) => `${first} · ${second}`;
// What the buttons of the entry on top are called, for points and an equation.
const namesOnTop = (points, equation) => {
  const which = `esercizio 1 (punti ${points.replaceAll(' · ', ' e ')}): ${equation}`;
  return [`Riapri l'${which}`, `Copia l'equazione dell'${which}`, `Elimina l'${which}`];
};

// The list as it is shown: each entry's points, equation, link (its fragment) and the
// buttons' names.
async function listed(browser) {
  return browser.run(`
    const section = document.getElementById('exercises-section');
    return {
      shown: !section.hidden && getComputedStyle(section).display !== 'none',
      items: [...document.querySelectorAll('#exercises > li')].map((item) => {
        const link = item.querySelector('a.exercise-link');
        return {
          points: item.querySelector('.exercise-points').textContent,
          equation: item.querySelector('.exercise-equation').textContent,
          link: link ? link.hash : null,
          names: [link, ...item.querySelectorAll('button')].filter(Boolean).map((e) => e.getAttribute('aria-label')),
        };
      }),
    };`);
}

// Waits for the list to have `count` entries: the kept ones are answered by the program in
// tasks after the page is ready.
async function untilListed(browser, count) {
  for (let tries = 0; tries < 100; tries++) {
    const seen = await listed(browser);
    if (seen.items.length === count) return seen;
    await settle(browser);
  }
  return listed(browser);
}

// An exercise as its entry shows it: points, equation and link.
const row = (exercise) => [pointsOf(exercise), exercise[2], fragmentOf(exercise)];
const rows = async (browser) => (await listed(browser)).items.map((item) => [item.points, item.equation, item.link]);

// Waits for the list to be `expected` (rows), as a change made in another tab reaches it and
// is answered there in tasks, and holds it to that.
async function untilShown(browser, expected, message) {
  let seen = null;
  for (let tries = 0; tries < 100; tries++) {
    seen = await rows(browser);
    if (isDeepStrictEqual(seen, expected)) break;
    await settle(browser);
  }
  assert.deepEqual(seen, expected, message);
}

// The list as the browser keeps it, as rows' links.
const keptLinks = async (browser) =>
  (await browser.run("return JSON.parse(localStorage.getItem('retta.esercizi'))")).map((fragment) => `#${fragment}`);

// Svuota l'elenco, and back to the field for the next exercise.
async function clearList(browser) {
  await browser.click('#clear-exercises');
  await settle(browser);
  await browser.click('#entry');
}

// Waits for a reopened exercise's run to reach its answer, which puts it on top of the list.
async function untilOnTop(browser, fragment) {
  for (let tries = 0; tries < 100; tries++) {
    if ((await answered(browser)) && (await listed(browser)).items[0]?.link === fragment) return;
    await settle(browser);
  }
}

// The two points typed line by line, as a student does: the answer, then the pause.
async function typePoints(browser, [first, second]) {
  for (const line of [first, second]) {
    await browser.type(line);
    await browser.press('Enter');
    await settle(browser);
  }
  assert.ok(await answered(browser), `${first}, ${second}: the answer`);
}

const boxesOf = (browser, selectors) =>
  browser.run(`return ${JSON.stringify(selectors)}.map((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return [selector, Math.round(box.left), Math.round(box.top + scrollY), Math.round(box.width), Math.round(box.height)];
  })`);

describeEachBrowser((page) => {
  const { engine, origin } = page;
  let browser;
  let reported = 0; // how many errors the page reported of the trap put there on purpose
  before(async () => {
    ({ browser } = page);
    // Each browser starts with a profile of its own; the list starts empty all the same.
    await browser.run("localStorage.removeItem('retta.esercizi'); return true");
    await browser.reload();
  });

  test('ten exercises in a row, kept across a reload, each reopened to its answer', async () => {
    assert.equal((await listed(browser)).shown, false, 'no list before the first answer');
    for (const [index, exercise] of exercises.entries()) {
      await typePoints(browser, exercise);
      const seen = await listed(browser);
      assert.equal(seen.items.length, index + 1, 'listed once the answer is out, at the pause');
      assert.deepEqual(seen.items[0], {
        points: pointsOf(exercise),
        equation: exercise[2],
        link: fragmentOf(exercise),
        names: namesOnTop(pointsOf(exercise), exercise[2]),
      });
      // The next exercise starts from Ricomincia or, every other time, straight from the
      // typing: its first character ends the pause.
      if (index % 2 === 0) await startAgain(browser);
    }
    const newestFirst = [...exercises].reverse();
    const expected = (list) => list.map((exercise) => [pointsOf(exercise), exercise[2], fragmentOf(exercise)]);
    const pairs = (seen) => seen.items.map((item) => [item.points, item.equation, item.link]);
    assert.deepEqual(pairs(await listed(browser)), expected(newestFirst));
    assert.deepEqual(await axeViolations(browser), []);

    await browser.reload();
    const kept = await untilListed(browser, exercises.length);
    assert.deepEqual(pairs(kept), expected(newestFirst), 'kept across a reload, answered by the program again');

    // Each reopened, oldest first: its answer, and it goes to the top, once.
    for (const exercise of exercises) {
      // The oldest not yet reopened is always at the bottom.
      await browser.click('#exercises > li:last-child a.exercise-link');
      await untilOnTop(browser, fragmentOf(exercise));
      const seen = await look(browser);
      assert.ok(seen.output.endsWith(`${resultHead}${exercise[2]}\n${pause}`), `${exercise}: reopened to its answer`);
      const now = await listed(browser);
      assert.equal(now.items.length, exercises.length, `${exercise}: no second entry`);
      assert.deepEqual(now.items[0].link, fragmentOf(exercise), `${exercise}: on top`);
    }
    assert.deepEqual(pairs(await listed(browser)), expected(newestFirst), 'reopened oldest first: as they were');

    // The one on show, reopened again: the page replays it, though its link is the address.
    await browser.press('Escape');
    await settle(browser);
    await browser.click('#exercises > li:nth-child(1) a.exercise-link');
    await untilOnTop(browser, fragmentOf(exercises.at(-1)));
    assert.ok(await answered(browser), 'the dialogue on show, reopened');
    assert.equal((await listed(browser)).items.length, exercises.length);
    await startAgain(browser);
  });

  test('removing one, clearing the list, and what is not listed', async () => {
    const before = (await listed(browser)).items;
    await browser.click('#exercises > li:nth-child(2) button:last-of-type');
    await settle(browser);
    const after = (await listed(browser)).items;
    assert.deepEqual(
      after.map((item) => item.link),
      before.filter((_, index) => index !== 1).map((item) => item.link),
      'Elimina takes off that one alone',
    );
    await browser.reload();
    assert.equal((await untilListed(browser, after.length)).items.length, after.length, 'and it stays off');

    // A run that fails at its pause: every run traps as it writes its pause message, which the
    // page reports.
    const count = after.length;
    assert.deepEqual(await browser.errors(), [], 'no error before');
    await trapEveryRun(browser);
    await browser.type('5 5 6 7');
    await browser.press('Enter');
    await settle(browser);
    await stopTrapping(browser);
    reported = (await browser.errors()).length;
    assert.ok((await look(browser)).ended, 'the run failed');
    assert.equal((await listed(browser)).items.length, count, 'a failed run is not listed');
    await browser.press('Enter'); // Ricomincia, which has the focus
    await settle(browser);
    // Input that ends before the second point: the program answers with zeros for what is
    // missing, which is no exercise done.
    for (const [line, ending] of [
      ['2 3', 'd'],
      ['1 1 2', 'z'],
      ['', 'd'],
    ]) {
      await browser.type(line);
      for (let i = 0; i < 2 && !(await answered(browser)); i++) {
        await browser.chord(ending);
        await settle(browser);
      }
      assert.ok(await answered(browser), `${line}: an answer all the same`);
      assert.equal((await listed(browser)).items.length, count, `${line}, then the end of the input: not listed`);
      await startAgain(browser);
    }
    // Inputs too long for a link, listed with their equations, without a link: one kept
    // across a reload, and one far longer (a paste of a file), listed for the visit alone.
    for (const [blanks, [first, second, equation]] of [
      [9000, exercises[1]],
      [300000, exercises[4]],
    ]) {
      await browser.run(`document.getElementById('entry').value = '${first}' + ' '.repeat(${blanks}) + '${second}'`);
      await browser.press('Enter');
      await settle(browser);
      assert.deepEqual((await listed(browser)).items[0].equation, equation, `${blanks} blanks`);
      assert.equal((await listed(browser)).items[0].points, `${first} ${second}`, `${blanks} blanks run together`);
      assert.equal((await listed(browser)).items[0].link, null, `${blanks} blanks: no link`);
      await startAgain(browser);
    }
    assert.equal((await listed(browser)).items.length, count + 2);
    assert.deepEqual(await axeViolations(browser), []);
    await browser.reload();
    const kept = await untilListed(browser, count + 1);
    assert.deepEqual(
      kept.items.slice(0, 1).map((item) => [item.points, item.equation, item.link]),
      [['1 0 4 1', 'y = 0.333333 * x + -0.333333', null]],
      'the longest input is not kept',
    );
    assert.equal(kept.items.length, count + 1);

    await browser.click('#clear-exercises');
    await settle(browser);
    assert.equal((await listed(browser)).shown, false, "Svuota l'elenco");
    await browser.reload();
    assert.equal((await listed(browser)).items.length, 0, 'and it stays empty');
  });

  test('where the browser keeps nothing, the list lasts for the visit', async () => {
    await browser.run(`
      window.restoreStorage = ((setItem) => () => { Storage.prototype.setItem = setItem; })(Storage.prototype.setItem);
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };`);
    for (const exercise of exercises.slice(0, 2)) {
      await typePoints(browser, exercise);
      await startAgain(browser);
    }
    const seen = await listed(browser);
    assert.deepEqual(
      seen.items.map((item) => item.equation),
      [exercises[1][2], exercises[0][2]],
    );
    await browser.click('#exercises > li:last-child a.exercise-link');
    await untilOnTop(browser, fragmentOf(exercises[0]));
    assert.ok(await answered(browser), 'reopened');
    await startAgain(browser);
    await browser.run('window.restoreStorage()');
    await browser.reload();
    assert.equal((await listed(browser)).items.length, 0, 'nothing kept');
  });

  test('the points as they were typed come before the equation, blanks run together, a long text cut', async () => {
    for (const [lines, points] of [
      [['   2.5    1 ', '3.5     2   '], '2.5 1 · 3.5 2'],
      [['1 1 2 2'], '1 1 2 2'],
      [['-0.333333333 0.6666666667', '1 1'], '-0.333333333 0.66666666…'],
    ]) {
      for (const line of lines) {
        await browser.type(line);
        await browser.press('Enter');
        await settle(browser);
      }
      assert.ok(await answered(browser), `${lines}: the answer`);
      const [top] = (await listed(browser)).items;
      assert.equal(top.points, points, `${lines}`);
      assert.deepEqual(top.names, namesOnTop(points, top.equation), `${lines}: the buttons name the points`);
      await startAgain(browser);
    }
    await browser.reload();
    assert.deepEqual(
      (await untilListed(browser, 3)).items.map((item) => item.points),
      ['-0.333333333 0.66666666…', '1 1 2 2', '2.5 1 · 3.5 2'],
      'the same from the links kept',
    );
  });

  // A tab the browser has frozen in the background hears of another tab's changes late: its
  // own changes are made to the list as the browser keeps it at that moment all the same.
  // The other tab's writing is played here by the test, behind the page's back (a page hears
  // nothing of its own writing).
  test('a change is made to the list as it is kept now, not as this tab last saw it', async () => {
    const keptBehind = (list) =>
      browser.run(
        `localStorage.setItem('retta.esercizi', ${JSON.stringify(JSON.stringify(list.map((e) => fragmentOf(e).slice(1))))}); return true`,
      );
    const [first, second, third] = exercises;
    await keptBehind([first]);
    await browser.reload();
    await untilShown(browser, [row(first)]);
    await keptBehind([second, first]);
    await typePoints(browser, third);
    assert.deepEqual(await keptLinks(browser), [third, second, first].map(fragmentOf), 'the one added meanwhile kept');
    await untilShown(browser, [third, second, first].map(row), 'and shown');
    await keptBehind([third, second]);
    await browser.click('#exercises > li:nth-child(1) button:last-of-type');
    await settle(browser);
    assert.deepEqual(await keptLinks(browser), [fragmentOf(second)], 'the one removed meanwhile not brought back');
    await untilShown(browser, [row(second)], 'nor shown');
    await startAgain(browser);
    await clearList(browser);
  });

  // Two tabs of one site: over http, where the site is the origin.
  test(
    'two tabs keep one list: what is done in one the other shows, and what is taken off stays off',
    { skip: origin !== 'http' && 'two tabs of one site, over http' },
    async () => {
      const other = await browser.openTab(page.address);
      try {
        const [first, second, third, fourth, fifth] = exercises;
        await typePoints(browser, first);
        await untilShown(other, [row(first)], 'the other tab shows it, answered by its program');
        await typePoints(other, second);
        await untilShown(browser, [second, first].map(row), 'and the other way');
        await browser.click('#exercises > li:nth-child(2) button:last-of-type');
        await untilShown(other, [row(second)], 'Elimina: gone from the other tab too');
        await typePoints(other, third);
        await untilShown(browser, [third, second].map(row), 'not brought back by the other tab');
        await browser.click('#exercises > li:last-child a.exercise-link');
        await untilOnTop(browser, fragmentOf(second));
        await untilShown(other, [second, third].map(row), 'reopened: on top in the other tab too');
        await other.click('#clear-exercises');
        await untilShown(browser, [], "Svuota l'elenco: empty in the other tab too");
        assert.equal((await listed(browser)).shown, false);

        // An input too long to keep is listed in its own tab alone, and stays there, in its
        // place, as the other tab adds to the list.
        await typePoints(other, fourth);
        await untilShown(browser, [row(fourth)]);
        await startAgain(browser);
        await browser.run(`document.getElementById('entry').value = '1 1' + ' '.repeat(300000) + '2 -1'`);
        await browser.press('Enter');
        await settle(browser);
        const long = ['1 1 2 -1', exercises[4][2], null];
        await untilShown(browser, [long, row(fourth)]);
        await typePoints(other, fifth);
        await untilShown(browser, [row(fifth), long, row(fourth)], 'the long one kept in its tab, in its place');
        await untilShown(other, [fifth, fourth].map(row), 'and in that tab alone');
        await startAgain(other);
        assert.deepEqual(await other.errors(), []);
      } finally {
        await other.close();
      }
      await startAgain(browser);
      await clearList(browser);
    },
  );

  // WebKitWebDriver runs no script of its own before the page's (see browsers.mjs).
  test(
    'where the browser refuses storage from the start, the list works for the visit, without an error',
    { skip: engine === 'webkit' && 'no script before the page in WebKitWebDriver' },
    async () => {
      const refused = await browser.openTab(page.address, { refuseStorage: true });
      try {
        assert.equal(
          await refused.run("try { localStorage; return 'reached'; } catch { return 'refused'; }"),
          'refused',
        );
        const [first, second] = exercises;
        for (const exercise of [first, second]) {
          await typePoints(refused, exercise);
          await startAgain(refused);
        }
        await untilShown(refused, [second, first].map(row));
        await refused.click('#exercises > li:last-child a.exercise-link');
        await untilOnTop(refused, fragmentOf(first));
        assert.ok((await look(refused)).output.endsWith(`${resultHead}${first[2]}\n${pause}`), 'reopened');
        await untilShown(refused, [first, second].map(row), 'on top, once');
        await refused.click('#exercises > li:last-child button:last-of-type');
        await untilShown(refused, [row(first)], 'Elimina');
        assert.deepEqual(await axeViolations(refused), []);
        assert.deepEqual(await refused.errors(), []);
      } finally {
        await refused.close();
      }
    },
  );

  // Each entry's points on a line of their own at most, on the narrowest phones too; the
  // screenshots are for looking at, in light and, in Chromium, dark.
  test('on a phone and a laptop, each entry as short as it should be', async () => {
    for (const exercise of [exercises[7], ['-0.333333333 0.6666666667', '1 1'], exercises[1]]) {
      await typePoints(browser, exercise);
      await startAgain(browser);
    }
    const schemes = engine === 'chromium' ? ['light', 'dark'] : ['light'];
    try {
      for (const scheme of schemes) {
        if (engine === 'chromium') {
          await browser.protocol('Emulation.setEmulatedMedia', {
            features: [{ name: 'prefers-color-scheme', value: scheme }],
          });
        }
        // MiniBrowser's window is no narrower than 447 px: WebKit is looked at on a laptop alone.
        const sizes = [
          [320, 640],
          [375, 667],
          [1280, 800],
        ].filter(([width]) => engine !== 'webkit' || width > 447);
        for (const [width, height] of sizes) {
          await browser.viewport(width, height);
          const seen = await browser.run(`
            document.getElementById('exercises-section').scrollIntoView();
            return {
              width: innerWidth,
              overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
              lines: [...document.querySelectorAll('.exercise-points')].map((points) => points.getClientRects().length),
            };`);
          await browser.screenshot(join(screenshots, `${engine}-${origin}-exercises-${scheme}-${width}.png`));
          assert.equal(seen.width, width);
          assert.equal(seen.overflow, 0, `${width}: nothing wider than the page`);
          assert.deepEqual(seen.lines, [1, 1, 1], `${width}: the points on one line`);
        }
      }
    } finally {
      if (engine === 'chromium') await browser.protocol('Emulation.setEmulatedMedia', { features: [] });
      await browser.viewport(1280, 800);
    }
  });

  // Chromium alone prints to PDF here.
  test(
    "Stampa gli esercizi prints the list alone; the page's own print, the exercise alone",
    {
      skip: engine !== 'chromium' && 'Chromium alone',
    },
    async () => {
      for (const exercise of exercises.slice(0, 3)) {
        await typePoints(browser, exercise);
        await startAgain(browser);
      }
      const folder = mkdtempSync(join(tmpdir(), 'retta-print-'));
      const printed = async (name) => {
        const pdf = join(folder, name);
        await browser.pdf(pdf);
        const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf]).toString())[1]);
        return { pages, text: execFileSync('pdftotext', ['-layout', pdf, '-']).toString().replace(/\s+/g, ' ') };
      };
      // The page's print dialog is the browser's own: the button is held to what it sets up.
      await browser.run(`window.print = () => { window.printedWith = document.documentElement.className; }`);
      await browser.click('#print-exercises');
      assert.match(await browser.run('return window.printedWith'), /printing-exercises/);
      const list = await printed('list.pdf');
      assert.equal(list.pages, 1);
      assert.match(list.text, /Esercizi svolti/);
      for (const exercise of exercises.slice(0, 3)) {
        assert.ok(list.text.includes(`${pointsOf(exercise)} ${exercise[2]}`), `${exercise}: points and equation`);
      }
      assert.ok(!list.text.includes('Inserisci'), 'no dialogue');
      assert.ok(!/Riapri|Copia|Elimina|Svuota/.test(list.text), 'no links or buttons');
      await browser.run("dispatchEvent(new Event('afterprint'))");
      await browser.click('#entry');
      await typePoints(browser, exercises[3]);
      const own = await printed('page.pdf');
      assert.equal(own.pages, 1, 'one page');
      assert.ok(own.text.includes(`${resultHead}${exercises[3][2]}`.replace(/\s+/g, ' ')), 'the result line');
      assert.ok(!own.text.includes('Esercizi svolti'), 'without the list');
      rmSync(folder, { recursive: true, force: true });
      await startAgain(browser);
    },
  );

  test('Copia copies the equation', async () => {
    await typePoints(browser, exercises[1]);
    await browser.click('#exercises > li:first-child button');
    for (let tries = 0; tries < 20; tries++) await settle(browser);
    const note = await browser.run("return document.getElementById('exercises-note').textContent");
    assert.ok(note.endsWith(exercises[1][2]) && /copia/i.test(note), note);
    assert.ok(!(await look(browser)).ended, 'copying leaves the pause alone');
    await startAgain(browser);
  });

  test('the key that ends the pause begins the next line', async () => {
    await typePoints(browser, exercises[4]);
    await browser.type('3 4');
    await settle(browser);
    const seen = await look(browser);
    assert.equal(seen.text, prompt1, 'a new run');
    assert.equal(seen.focus, 'entry', 'the field keeps the focus');
    assert.equal(await browser.run("return document.getElementById('entry').value"), '3 4');
    await browser.press('Enter');
    await browser.type('5 6');
    await browser.press('Enter');
    await settle(browser);
    assert.ok((await look(browser)).output.endsWith(`${resultHead}y = 1 * x + 1\n${pause}`), 'the next exercise');
    assert.equal((await listed(browser)).items[0].equation, 'y = 1 * x + 1');
    // Space too, which Ricomincia would have taken for a press, throwing the answer away.
    await browser.type(' ');
    await settle(browser);
    assert.equal((await look(browser)).focus, 'entry');
    assert.equal(await browser.run("return document.getElementById('entry').value"), ' ');
    await browser.type('1 2 3 4');
    await browser.press('Enter');
    await settle(browser);
    assert.ok(await answered(browser));
    await startAgain(browser);
  });

  test('Ricomincia comes without moving anything', async () => {
    await typePoints(browser, exercises[1]);
    const around = ['#console', '#entry-form', '#again', '#link-note', '#results', '#exercises-section'];
    const before = await boxesOf(browser, around);
    await browser.press('Escape');
    await settle(browser);
    assert.ok((await look(browser)).ended, 'Ricomincia offered');
    assert.deepEqual(await boxesOf(browser, around), before);
    await startAgain(browser);
  });

  test('on a phone, reading leaves the pause alone; a tap on the dialogue ends it', async () => {
    await browser.viewport(390, 844, { touch: true });
    try {
      await typePoints(browser, exercises[1]);
      const inView = (selector) =>
        browser.run(`
          const element = document.querySelector('${selector}');
          element.scrollIntoView({ block: 'center' });
          const box = element.getBoundingClientRect();
          return [box.left + Math.min(box.width / 2, 40), box.top + box.height / 2];`);
      for (const selector of ['#explanation h3', '#readings li', '#picture-keys', '.intro', '#exercises-section h2']) {
        const at = await inView(selector);
        await settle(browser);
        const scrolled = await browser.run('return scrollY');
        await browser.tap(at);
        await settle(browser);
        assert.ok(!(await look(browser)).ended, `a tap on ${selector} leaves the pause`);
        assert.equal(await browser.run('return scrollY'), scrolled, `a tap on ${selector} scrolls nothing`);
      }
      await browser.screenshot(join(screenshots, `${engine}-${origin}-exercises-390x844.png`));
      await browser.tap(await inView('#console'));
      await settle(browser);
      assert.ok((await look(browser)).ended, 'a tap on the dialogue ends it');
      await browser.tap(await inView('#again'));
      await settle(browser);
      assert.equal((await look(browser)).text, prompt1, 'a tap on Ricomincia');
      await typePoints(browser, exercises[2]);
      await browser.tap(await inView('#entry'));
      await settle(browser);
      assert.ok((await look(browser)).ended, 'a tap on the field ends it');
      assert.deepEqual(await axeViolations(browser), []);
      await browser.tap(await inView('#again'));
      await settle(browser);
    } finally {
      await browser.viewport(1280, 800);
    }
    await browser.run("document.getElementById('exercises-section').scrollIntoView()");
    await browser.screenshot(join(screenshots, `${engine}-${origin}-exercises-1280x800.png`));
  });

  test('no error but the trap put there on purpose', async () => {
    assert.deepEqual((await browser.errors()).slice(reported), []);
  });
});
