// What the browser tests of the page share: where the page is, the tables they read, a
// server for the page's folder, a browser in each engine on the page served and from disk,
// and the ways of looking at the page and typing into it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { engines, openBrowser } from './browsers.mjs';

export const here = dirname(fileURLToPath(import.meta.url));
export const pagePath = resolve(process.env.RETTA_PAGE ?? 'build-wasm32/web/index.html');
export const screenshots = resolve(process.env.RETTA_SCREENSHOTS ?? join(dirname(pagePath), '..', 'screenshots'));
export const chosenEngines = (process.env.RETTA_ENGINES ?? engines.join(',')).split(',');
export const axeSource = readFileSync(join(here, '..', '..', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

export const prompt1 = 'Inserisci le coordinate del primo punto per cui passa la retta (x y):  ';
export const prompt2 = 'Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ';
export const resultHead = 'La retta che passa per i due punti ha equazione:  ';
export const pause = 'Premere un tasto per continuare . . . ';

// tests/dialogue_table.txt: label, input (\n, \r, \t, \\ and \xNN for bytes) and result.
export function dialogueTable() {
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

// tests/slip_table.txt: what was handed over before a line (\n for a line end), the line,
// the slip the page finds in it, and the corrections it offers.
export function slipTable() {
  return readFileSync(join(here, '..', 'slip_table.txt'), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split('\t'))
    .map(([handed, line, slip, ...corrections]) => ({
      handed: handed.replaceAll('\\n', '\n'),
      line,
      slip,
      corrections,
    }));
}

// tests/explanation_table.txt, or another table of its form (tests/exact_steps_table.txt):
// rows of a label, an input (escaped as in the dialogue table, \xNN being bytes of UTF-8),
// and the lines of what the explanation says (notes, steps, forms and remarks; or the exact
// steps and their formulas), each as a line of tab-separated fields.
export function explanationTable(name = 'explanation_table.txt') {
  const unescape = (text) =>
    Buffer.from(
      text.replace(/\\(x[0-9a-f]{2}|.)/g, (_, code) =>
        code[0] === 'x' && code.length === 3
          ? String.fromCharCode(parseInt(code.slice(1), 16))
          : ({ n: '\n', r: '\r', t: '\t' }[code] ?? code),
      ),
      'latin1',
    ).toString('utf8');
  const rows = [];
  for (const line of readFileSync(join(here, '..', name), 'utf8').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    if (line.startsWith('== ')) rows.push({ label: line.slice(3), input: '', lines: [] });
    // The escapes are ASCII, so unescaping the UTF-8 text as Latin-1 keeps the rest as it is.
    else if (line.startsWith('input\t'))
      rows.at(-1).input = unescape(Buffer.from(line.slice(6), 'utf8').toString('latin1'));
    else rows.at(-1).lines.push(line);
  }
  return rows;
}

// What the explanation shows: whether it is shown, its text, and what it says in the lines
// of tests/explanation_table.txt.
export async function lookAtExplanation(browser) {
  return browser.run(`
    const section = document.getElementById('explanation');
    const text = (element) => element.textContent;
    const lines = [];
    for (const item of section.querySelectorAll('#readings > li')) {
      lines.push(['reading', item.dataset.coordinate, item.firstChild.textContent].join('\\t'));
      for (const note of item.querySelectorAll('.reading-note')) {
        lines.push(['note', item.dataset.coordinate, note.dataset.kind, text(note)].join('\\t'));
      }
    }
    for (const step of section.querySelectorAll('#steps > li')) lines.push('step\\t' + text(step));
    for (const term of section.querySelectorAll('#exact-forms > dt')) {
      const form = term.nextElementSibling;
      lines.push(['form', form.id.replace(/^exact-/, ''), text(term), text(form)].join('\\t'));
    }
    for (const remark of section.querySelectorAll('#exact-remarks > p')) lines.push('remark\\t' + text(remark));
    return {
      shown: !section.hidden && getComputedStyle(section).display !== 'none',
      lines,
      text: section.textContent,
    };`);
}

// What the page shows: the program's words, what was typed, and which step it is at.
export async function look(browser) {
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

// Waits until `code`, run in the page, returns true; a page still arriving may not answer yet.
export async function until(browser, code, what) {
  for (let attempt = 0; attempt < 400; attempt++) {
    if (await browser.run(code).catch(() => false)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`waited 20 s for ${what}`);
}

// The page takes in what it is handed while the key event is dispatched, and puts the link
// in the address bar and the answer on its list once the answer is painted: in a task set at
// the next frame, or after 200 ms where no frame comes (afterPaint). A round trip that waits
// the same way, then for a task after those, makes sure all of it has happened.
export async function settle(browser) {
  await browser.run(`await new Promise((done) => {
    let over = false;
    const finish = () => over || ((over = true), setTimeout(done));
    requestAnimationFrame(() => setTimeout(finish));
    setTimeout(finish, 250);
  })`);
}

// The page draws the picture's moves at the next animation frame: two frames later they are
// on the screen.
export async function frames(browser) {
  await browser.run('await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))');
}

// A link's fragment for `input`, every byte of its UTF-8 percent-encoded: a link to the
// dialogue in which it was typed. Input that does not end a line is handed over as Ctrl+D
// does, twice: once for the line, once for the end of the input.
export function fragmentOf(input) {
  const bytes = [...Buffer.from(input, 'utf8')].map((byte) => `%${byte.toString(16).padStart(2, '0')}`).join('');
  return input.endsWith('\n') || input.endsWith('\x1a') ? bytes : `${bytes}%04%04`;
}

export const answered = async (browser) => (await look(browser)).output.endsWith(pause);

// Hands the line over by `press()` (Enter, say): a line the page holds back with advice goes,
// as typed, at the second press. Whether the answer is then out.
export async function handOver(browser, press = () => browser.press('Enter')) {
  await press();
  await settle(browser);
  if (await adviceShown(browser)) {
    await press();
    await settle(browser);
  }
  return answered(browser);
}

// Types `input` as keys: characters as themselves, a line end as Enter, a Ctrl-Z byte as
// Ctrl+Z, Escape and Delete as those keys; bytes no key makes are left out (a carriage
// return never comes from a keyboard). Where the input ends without the program having
// its answer, Ctrl+D hands over the rest and then ends the input, as at a terminal.
// A line held back with advice is handed over as typed, by the same key once more. Stops
// once the answer is out.
export async function typeInput(browser, input) {
  for (const character of input) {
    const code = character.charCodeAt(0);
    if (character === '\n') {
      if (await handOver(browser, () => browser.press('Enter'))) return;
    } else if (code === 0x1a) {
      if (await handOver(browser, () => browser.chord('z'))) return;
    } else if (code === 0x1b) {
      await browser.press('Escape');
    } else if (code === 0x7f) {
      await browser.press('Delete');
    } else if ((code >= 0x20 && code < 0x7f) || code >= 0xa0) {
      await browser.type(character);
    }
  }
  for (let i = 0; i < 2 && !(await answered(browser)); i++) {
    await handOver(browser, () => browser.chord('d'));
  }
}

// From now on every run of the page's program traps as it writes the message of its pause,
// as a fault in the program would: the write's last call to the page, where it says how much
// it wrote, calls the one export of a module made for that, (module (func (export "f")
// unreachable)), once the message is in the dialogue. The page runs its program as before
// after `stopTrapping(browser)`.
export async function trapEveryRun(browser) {
  const trappingModule = [
    0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 5, 1, 1, 102, 0, 0, 10, 5, 1, 3, 0, 0, 11,
  ];
  await browser.run(`
    const trap = new WebAssembly.Instance(new WebAssembly.Module(new Uint8Array(${JSON.stringify(trappingModule)}))).exports.f;
    const { decode } = TextDecoder.prototype;
    const { setUint32 } = DataView.prototype;
    let pausing = false;
    window.stopTrapping = () => {
      TextDecoder.prototype.decode = decode;
      DataView.prototype.setUint32 = setUint32;
    };
    TextDecoder.prototype.decode = function (...args) {
      const text = decode.apply(this, args);
      if (text.includes(${JSON.stringify(pause.trim())})) pausing = true;
      return text;
    };
    DataView.prototype.setUint32 = function (...args) {
      if (pausing) {
        pausing = false;
        trap();
      }
      return setUint32.apply(this, args);
    };`);
}
export const stopTrapping = (browser) => browser.run('window.stopTrapping()');

// Whether the advice beside the field is shown: a line held back before it goes.
export const adviceShown = (browser) => browser.run("return !document.getElementById('advice').hidden");

// A new run, by keyboard: a key that types nothing ends the pause, then Enter on "Ricomincia".
export async function startAgain(browser) {
  if ((await answered(browser)) && !(await look(browser)).ended) {
    await browser.press('Escape');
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

export async function axeViolations(browser) {
  return browser.run(`
    if (!window.axe) { ${axeSource} ; window.axe = axe; }
    const results = await window.axe.run(document);
    return results.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));`);
}

// The picture as it is on the screen, in CSS pixels of the window.
export async function pictureOnScreen(browser) {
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
export function scaleOf(picture, axis) {
  const coordinate = axis === 'x' ? 0 : 1;
  const grid = picture.grid.filter((g) => g.axis === axis).map((g) => g.ends[0][coordinate]);
  const values = picture.ticks.filter((t) => t.axis === axis).map((t) => Number(t.text));
  assert.ok(values.length >= 2 && values.length === grid.length, `${axis}: ticks and grid lines`);
  const last = values.length - 1;
  const perValue = (grid[last] - grid[0]) / (values[last] - values[0]);
  return { perValue, at: (value) => grid[0] + (value - values[0]) * perValue };
}

export function distanceFromLine([[x1, y1], [x2, y2]], [x, y]) {
  return Math.abs((y2 - y1) * (x - x1) - (x2 - x1) * (y - y1)) / Math.hypot(x2 - x1, y2 - y1);
}

// Whole dialogues as the panel shows them, typed lines in it: line by line, typing ahead,
// and the two ways of ending the input.
export const transcripts = [
  {
    input: '1 0\n4 1\n',
    text: `${prompt1}1 0\n${prompt2}4 1\n${resultHead}y = 0.333333 * x + -0.333333\n${pause}`,
  },
  { input: '1 1 2 2\n', text: `${prompt1}1 1 2 2\n${prompt2}${resultHead}y = 1 * x + 0\n${pause}` },
  { input: '1 1\x1a', text: `${prompt1}1 1^Z${prompt2}${resultHead}y = 1 * x + 0\n${pause}` },
  { input: '2 3', text: `${prompt1}2 3${prompt2}${resultHead}y = 1.5 * x + 0\n${pause}` },
  { input: '\n1\n\n1\n', text: `${prompt1}\n1\n\n1\n${prompt2}${resultHead}y = 1 * x + 0\n${pause}` },
];

export const pictureCases = [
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
    note: "ordinata all'origine",
  },
];

export function checkPicture(picture, pictureCase, result) {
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

// The files of the page's folder that the page may ask for when it is served: itself, and
// what makes it an installable app. Anything else is answered 404 and counted.
export const siteFiles = {
  '/': 'index.html',
  '/index.html': 'index.html',
  '/manifest.webmanifest': 'manifest.webmanifest',
  '/sw.js': 'sw.js',
  '/icon-192.png': 'icon-192.png',
  '/icon-512.png': 'icon-512.png',
};
export const contentTypes = {
  html: 'text/html; charset=utf-8',
  webmanifest: 'application/manifest+json',
  js: 'text/javascript',
  png: 'image/png',
};

// Serves the page's folder on 127.0.0.1; `served` lists every path asked for.
export async function serveSite(folder = dirname(pagePath)) {
  const served = [];
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    served.push(path);
    const file = siteFiles[path];
    if (file === undefined) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'content-type': contentTypes[file.split('.').pop()], 'cache-control': 'no-cache' });
    response.end(readFileSync(join(folder, file)));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    served,
    close: () => new Promise((done) => server.close(done)),
    server,
  };
}

// The server of the page's folder that a file's tests share, started before the first of
// them and closed after the last: call this at the top level of the file, where the hooks
// it adds are the file's. Its `address` and `served` are there once the tests run.
let fileSite = null;
export function sharedSite() {
  if (fileSite === null) {
    let site = null;
    before(async () => {
      site = await serveSite();
    });
    after(() => site?.close());
    fileSite = {
      get address() {
        return site.address;
      },
      get served() {
        return site.served;
      },
    };
  }
  return fileSite;
}

// For each chosen engine and each origin (http, from the file's shared server, and
// file://), a describe named after them, in which `body(page)` adds tests. Before them a
// browser is opened on the page, `page.browser`, at `page.address`, and closed after them;
// `page.served()` lists the paths the server was asked for since; `page.engine` and
// `page.origin` say which this is. Call it at the top level of the file.
export function describeEachBrowser(body) {
  const site = sharedSite();
  for (const engine of chosenEngines) {
    for (const origin of ['http', 'file']) {
      describe(`${engine}, ${origin}`, () => {
        let servedBefore = 0;
        const page = {
          engine,
          origin,
          browser: null,
          address: null,
          served: () => site.served.slice(servedBefore),
        };
        before(async () => {
          page.address = origin === 'http' ? site.address : pathToFileURL(pagePath).href;
          servedBefore = site.served.length;
          page.browser = await openBrowser(engine, page.address);
        });
        after(async () => {
          await page.browser?.close();
        });
        body(page);
      });
    }
  }
}
