// The web page in Chromium, Firefox and WebKit, over http://127.0.0.1 and from file://,
// used as a person would: every row of the dialogue table typed with key events, typing
// ahead, the pause and a new run by keyboard and by tap, the picture's geometry as it is
// drawn on the screen, axe-core in each state of the page, and nothing reported as an
// error or fetched from anywhere. Screenshots of the result go to RETTA_SCREENSHOTS.
//
//   RETTA_PAGE=build-wasm32/web/index.html RETTA_SCREENSHOTS=build-wasm32/screenshots \
//     xvfb-run -a node --test tests/web/page_test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { engines, launch } from './browsers.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const pagePath = resolve(process.env.RETTA_PAGE ?? 'build-wasm32/web/index.html');
const screenshots = resolve(process.env.RETTA_SCREENSHOTS ?? join(dirname(pagePath), '..', 'screenshots'));
const chosenEngines = (process.env.RETTA_ENGINES ?? engines.join(',')).split(',');
const axeSource = readFileSync(join(here, '..', '..', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

const prompt1 = 'Inserisci le coordinate del primo punto per cui passa la retta (x y):  ';
const prompt2 = 'Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ';
const resultHead = 'La retta che passa per i due punti ha equazione:  ';
const pause = 'Premere un tasto per continuare . . . ';

// tests/dialogue_table.txt: label, input (\n, \r, \t, \\ and \xNN for bytes) and result.
function dialogueTable() {
  const unescape = (text) =>
    text.replace(/\\(x[0-9a-f]{2}|.)/g, (_, code) =>
      code[0] === 'x' && code.length === 3
        ? String.fromCharCode(parseInt(code.slice(1), 16))
        : ({ n: '\n', r: '\r', t: '\t' }[code] ?? code),
    );
  return readFileSync(join(here, '..', 'dialogue_table.txt'), 'latin1')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split('\t'))
    .map(([label, input, result]) => ({ label, input: unescape(input), result: resultHead + result }));
}

// tests/explanation_table.txt: label, input (escaped as in the dialogue table, \xNN being
// bytes of UTF-8), the notes (coordinate=kind+kind ..., or -), and the explicit, decimal and
// implicit forms (- when left out).
function explanationTable() {
  const unescape = (text) =>
    Buffer.from(
      text.replace(/\\(x[0-9a-f]{2}|.)/g, (_, code) =>
        code[0] === 'x' && code.length === 3
          ? String.fromCharCode(parseInt(code.slice(1), 16))
          : ({ n: '\n', r: '\r', t: '\t' }[code] ?? code),
      ),
      'latin1',
    ).toString('utf8');
  return readFileSync(join(here, '..', 'explanation_table.txt'), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split('\t'))
    .map(([label, input, notes, explicitForm, decimalForm, implicitForm]) => ({
      label,
      // The escapes are ASCII, so unescaping the UTF-8 text as Latin-1 keeps the rest as it is.
      input: unescape(Buffer.from(input, 'utf8').toString('latin1')),
      notes,
      forms: { explicit: explicitForm, decimal: decimalForm, implicit: implicitForm },
    }));
}

// What the explanation shows: the notes as the table writes them, and each form without blanks.
async function lookAtExplanation(browser) {
  return browser.run(`
    const section = document.getElementById('explanation');
    const notes = [...section.querySelectorAll('#readings > li')]
      .map((item) => [item.dataset.coordinate, [...item.querySelectorAll('.reading-note')].map((n) => n.dataset.kind)])
      .filter(([, kinds]) => kinds.length > 0)
      .map(([coordinate, kinds]) => coordinate + '=' + kinds.join('+'))
      .join(' ');
    const form = (name) => {
      const element = document.getElementById('exact-' + name);
      return element && section.contains(element) ? element.textContent.replaceAll(' ', '') : '-';
    };
    return {
      shown: !section.hidden && getComputedStyle(section).display !== 'none',
      notes: notes || '-',
      forms: { explicit: form('explicit'), decimal: form('decimal'), implicit: form('implicit') },
      text: section.textContent,
    };`);
}

// What the page shows: the program's words, what was typed, and which step it is at.
async function look(browser) {
  return browser.run(`
    const spans = [...document.querySelectorAll('#console span')];
    return {
      output: spans.filter((s) => !s.classList.contains('typed')).map((s) => s.textContent).join(''),
      typed: spans.filter((s) => s.classList.contains('typed')).map((s) => s.textContent).join(''),
      text: document.getElementById('console').textContent,
      ended: !document.getElementById('again').hidden,
      focus: document.activeElement && document.activeElement.id,
    };`);
}

// The page takes in what it is handed while the key event is dispatched; one more round
// trip makes sure that has happened.
async function settle(browser) {
  await browser.run('return true');
}

const answered = async (browser) => (await look(browser)).output.endsWith(pause);

// Types `input` as keys: characters as themselves, a line end as Enter, a Ctrl-Z byte as
// Ctrl+Z, Escape and Delete as those keys; bytes no key makes are left out (a carriage
// return never comes from a keyboard). Where the input ends without the program having
// its answer, Ctrl+D hands over the rest and then ends the input, as at a terminal.
// Stops once the answer is out.
async function typeInput(browser, input) {
  const handOver = async () => {
    await settle(browser);
    return answered(browser);
  };
  for (const character of input) {
    const code = character.charCodeAt(0);
    if (character === '\n') {
      await browser.press('Enter');
      if (await handOver()) return;
    } else if (code === 0x1a) {
      await browser.chord('z');
      if (await handOver()) return;
    } else if (code === 0x1b) {
      await browser.press('Escape');
    } else if (code === 0x7f) {
      await browser.press('Delete');
    } else if ((code >= 0x20 && code < 0x7f) || code >= 0xa0) {
      await browser.type(character);
    }
  }
  for (let i = 0; i < 2 && !(await answered(browser)); i++) {
    await browser.chord('d');
    await handOver();
  }
}

// A new run, by keyboard: any key ends the pause, then Enter on "Ricomincia".
async function startAgain(browser) {
  if ((await answered(browser)) && !(await look(browser)).ended) {
    await browser.press('k');
    await settle(browser);
  }
  const seen = await look(browser);
  assert.ok(seen.ended, 'the run has ended');
  assert.equal(seen.focus, 'again', 'focus on Ricomincia');
  await browser.press('Enter');
  await settle(browser);
  const fresh = await look(browser);
  assert.equal(fresh.text, prompt1);
  assert.equal(fresh.focus, 'entry');
}

async function axeViolations(browser) {
  return browser.run(`
    if (!window.axe) { ${axeSource} ; window.axe = axe; }
    const results = await window.axe.run(document);
    return results.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));`);
}

// The picture as it is on the screen, in CSS pixels of the window.
async function pictureOnScreen(browser) {
  return browser.run(`
    const svg = document.getElementById('picture');
    const ctm = svg.getScreenCTM();
    const at = (x, y) => { const p = new DOMPoint(x, y).matrixTransform(ctm); return [p.x, p.y]; };
    const ends = (l) => [at(l.x1.baseVal.value, l.y1.baseVal.value), at(l.x2.baseVal.value, l.y2.baseVal.value)];
    const frame = svg.querySelector('rect.frame');
    const line = svg.querySelector('line.line');
    return {
      grid: [...svg.querySelectorAll('line.grid')].map((l) => ({ axis: l.dataset.axis, ends: ends(l) })),
      ticks: [...svg.querySelectorAll('text.tick')].map((t) => ({ axis: t.dataset.axis, text: t.textContent })),
      points: [...svg.querySelectorAll('circle.point')].map((c) => at(c.cx.baseVal.value, c.cy.baseVal.value)),
      labels: [...svg.querySelectorAll('text.label')].map((t) => t.textContent),
      line: line ? ends(line) : null,
      frame: [at(0, 0), at(frame.width.baseVal.value, frame.height.baseVal.value)],
      note: document.getElementById('picture-note').textContent,
      title: svg.querySelector('title').textContent,
    };`);
}

// Where a value lies on an axis, by the first and last of its ticks.
function scaleOf(picture, axis) {
  const coordinate = axis === 'x' ? 0 : 1;
  const grid = picture.grid.filter((g) => g.axis === axis).map((g) => g.ends[0][coordinate]);
  const values = picture.ticks.filter((t) => t.axis === axis).map((t) => Number(t.text));
  assert.ok(values.length >= 2 && values.length === grid.length, `${axis}: ticks and grid lines`);
  const last = values.length - 1;
  const perValue = (grid[last] - grid[0]) / (values[last] - values[0]);
  return { perValue, at: (value) => grid[0] + (value - values[0]) * perValue };
}

function distanceFromLine([[x1, y1], [x2, y2]], [x, y]) {
  return Math.abs((y2 - y1) * (x - x1) - (x2 - x1) * (y - y1)) / Math.hypot(x2 - x1, y2 - y1);
}

// Whole dialogues as the panel shows them, typed lines in it: line by line, typing ahead,
// and the two ways of ending the input.
const transcripts = [
  {
    input: '1 0\n4 1\n',
    text: `${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`,
  },
  { input: '1 1 2 2\n', text: `${prompt1}1 1 2 2\n${prompt2}${resultHead}y = 1 * x + 0\n${pause}` },
  { input: '1 1\x1a', text: `${prompt1}1 1^Z${prompt2}${resultHead}y = 1 * x + 0\n${pause}` },
  { input: '2 3', text: `${prompt1}2 3${prompt2}${resultHead}y = 1.5 * x + 0\n${pause}` },
  { input: '\n1\n\n1\n', text: `${prompt1}\n1\n\n1\n${prompt2}${resultHead}y = 1 * x + 0\n${pause}` },
];

const pictureCases = [
  { label: 'a school line', input: '1 0 4 1', drawn: true, labels: ['(1, 0)', '(4, 1)'] },
  { label: 'vertical', input: '2 3 2 -7', drawn: true, labels: ['(2, 3)', '(2, -7)'] },
  { label: 'horizontal', input: '1 2 3 2', drawn: true, labels: ['(1, 2)', '(3, 2)'] },
  { label: 'a point given twice', input: '1 2 1 2', drawn: true, labels: ['(1, 2)', '(1, 2)'] },
  { label: 'negative zero', input: '-0 -5 -0 5', drawn: true, labels: ['(0, -5)', '(0, 5)'] },
  {
    label: 'smallest and largest',
    input: '1e-45 0 3.4e38 3.4e38',
    drawn: true,
    labels: ['(1.4013e-45, 0)', '(3.4e+38, 3.4e+38)'],
  },
  { label: 'subnormals only', input: '1e-45 0 0 1e-45', drawn: true, labels: ['(1.4013e-45, 0)', '(0, 1.4013e-45)'] },
  // The intercept, 4.7e-46, rounds to 0 in a float: a third of the way between the points.
  {
    label: 'a rounding that would show',
    input: '-1e-45 1e-45 3e-45 -1e-45',
    drawn: false,
    labels: ['(-1.4013e-45, 1.4013e-45)', '(2.8026e-45, -1.4013e-45)'],
    note: 'arrotondamenti',
  },
  // Coordinates no read reached are 0.
  {
    label: 'input that failed to read',
    input: 'abc',
    coordinates: [0, 0, 0, 0],
    drawn: true,
    labels: ['(0, 0)', '(0, 0)'],
  },
  {
    label: 'an intercept too large to draw',
    input: '1.7014118e38 1.7014118e38 8.507059e37 2.5521178e38',
    drawn: false,
    labels: ['(1.70141e+38, 1.70141e+38)', '(8.50706e+37, 2.55212e+38)'],
    note: 'intercetta',
  },
];

function checkPicture(picture, pictureCase, result) {
  const where = pictureCase.label;
  assert.deepEqual(picture.labels, pictureCase.labels, where);
  assert.ok(
    picture.title.includes(result.slice(resultHead.length)),
    `${where}: the text alternative carries the equation`,
  );
  const across = scaleOf(picture, 'x');
  const down = scaleOf(picture, 'y');
  assert.ok(Math.abs(across.perValue + down.perValue) < 1e-6 * Math.abs(across.perValue), `${where}: one scale`);
  const numbers = pictureCase.coordinates ?? pictureCase.input.split(' ').map((word) => Math.fround(Number(word)));
  picture.points.forEach(([x, y], i) => {
    assert.ok(
      Math.abs(x - across.at(numbers[2 * i])) <= 0.5,
      `${where}: point ${i} x ${x} vs ${across.at(numbers[2 * i])}`,
    );
    assert.ok(
      Math.abs(y - down.at(numbers[2 * i + 1])) <= 0.5,
      `${where}: point ${i} y ${y} vs ${down.at(numbers[2 * i + 1])}`,
    );
  });
  if (!pictureCase.drawn) {
    assert.equal(picture.line, null, `${where}: no line drawn`);
    assert.ok(picture.note.includes(pictureCase.note), `${where}: says why: ${picture.note}`);
    return;
  }
  assert.ok(picture.line, `${where}: a line`);
  for (const point of picture.points) {
    assert.ok(
      distanceFromLine(picture.line, point) <= 0.5,
      `${where}: the line passes ${distanceFromLine(picture.line, point)} from a point`,
    );
  }
  // Across the whole view: each end on an edge of the square.
  const [[left, top], [right, bottom]] = picture.frame;
  for (const [x, y] of picture.line) {
    const onEdge = [x - left, right - x, y - top, bottom - y].some((gap) => Math.abs(gap) <= 0.5);
    assert.ok(onEdge, `${where}: a line end at ${x}, ${y} inside the view`);
  }
  assert.equal(picture.note, '', `${where}: no note`);
}

let server;
let served = [];
let httpAddress;

before(async () => {
  mkdirSync(screenshots, { recursive: true });
  const page = readFileSync(pagePath);
  server = createServer((request, response) => {
    served.push(request.url);
    if (request.url === '/' || request.url === '/index.html') {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(page);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  httpAddress = `http://127.0.0.1:${server.address().port}/`;
});

after(() => server.close());

for (const engine of chosenEngines) {
  for (const origin of ['http', 'file']) {
    describe(`${engine}, ${origin}`, () => {
      let browser;
      let address;

      before(async () => {
        browser = await launch(engine);
        served = [];
        address = origin === 'http' ? httpAddress : pathToFileURL(pagePath).href;
        await browser.viewport(1280, 800);
        await browser.open(address);
        await settle(browser);
      });

      after(async () => {
        await browser?.close();
      });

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
        // A tap anywhere ends the pause.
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
        for (const row of explanationTable()) {
          await typeInput(browser, row.input);
          const seen = await lookAtExplanation(browser);
          assert.ok(seen.shown, `${row.label}: the explanation is shown`);
          assert.equal(seen.notes, row.notes, `${row.label}: the notes`);
          for (const name of ['explicit', 'decimal', 'implicit']) {
            assert.equal(seen.forms[name], row.forms[name].replaceAll(' ', ''), `${row.label}: the ${name} form`);
          }
          await startAgain(browser);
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
        await browser.press('k');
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
          await browser.screenshot(
            join(screenshots, `${engine}-${origin}-explanation-fraction-${width}x${height}.png`),
          );
        }
        await browser.viewport(1280, 800);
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

      test('no error, and nothing fetched', async () => {
        assert.deepEqual(await browser.errors(), []);
        const requests = (await browser.requests()).filter((url) => !url.startsWith('data:'));
        assert.ok(
          requests.every((url) => url === address),
          `requests: ${requests.join(', ')}`,
        );
        if (origin === 'http')
          assert.ok(
            served.every((path) => path === '/'),
            `served: ${served.join(', ')}`,
          );
      });
    });
  }
}

// A module whose one export, f, traps at once: (module (func (export "f") unreachable)).
const trappingModule = [
  0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 5, 1, 1, 102, 0, 0, 10, 5, 1, 3, 0, 0, 11,
];

// The page when something goes wrong, and when the browser cannot run it at all.
for (const engine of chosenEngines) {
  describe(`${engine}, when things go wrong`, () => {
    let browser;

    before(async () => {
      browser = await launch(engine);
      await browser.viewport(1280, 800);
      await browser.open(httpAddress);
      await settle(browser);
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

    async function startAfterFailure() {
      await browser.press('Enter');
      await settle(browser);
      assert.equal((await look(browser)).text, prompt1);
      assert.ok(await browser.run("return document.getElementById('status').hidden"), 'the message is gone');
      await typeInput(browser, '1 0\n4 1\n');
      assert.ok((await look(browser)).output.endsWith(`y = 0.333333 * x + -0.333333\n${pause}`));
      await startAgain(browser);
    }

    test('a trap in the program', async () => {
      // Every new instance of the program gets a `paused` that traps.
      await browser.run(`
        const trap = new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array(${JSON.stringify(trappingModule)}))).exports.f;
        const Instance = WebAssembly.Instance;
        window.restoreInstance = () => { WebAssembly.Instance = Instance; };
        WebAssembly.Instance = function (module, imports) {
          imports.retta_page.paused = trap;
          return new Instance(module, imports);
        };`);
      for (const line of ['1 0', '4 1']) {
        await browser.type(line);
        await browser.press('Enter');
        await settle(browser);
      }
      await checkFailure(`${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`);
      await browser.run('window.restoreInstance()');
      await startAfterFailure();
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

    // WebKitWebDriver cannot run a script before the page's, and Firefox's WebDriver BiDi
    // cannot turn scripts off.
    for (const [label, turnedOff, words, engines] of [
      ['without WebAssembly', { webAssembly: false }, /ha bisogno di WebAssembly/, ['chromium', 'firefox']],
      ['without JavaScript', { javaScript: false }, /ha bisogno di JavaScript/, ['chromium']],
    ]) {
      test(label, { skip: !engines.includes(engine) && `not in ${engine}` }, async () => {
        await browser.openWithout(httpAddress, turnedOff);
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
