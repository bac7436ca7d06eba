// The picture as a graph to explore and keep, in Chromium, Firefox and WebKit, over http and
// from file://: zoom and pan by the wheel, a drag, the keys and the buttons, with the
// geometry checked after each (the markers at their coordinates, one scale on both axes,
// labels that are the program's); the crossings with the axes; the pause, which the
// picture's moves leave alone; texts of 10 CSS pixels or more on a phone; the SVG and PNG
// files; and the printed page (Chromium, to PDF).
//
//   RETTA_PAGE=build-wasm32/web/index.html WEBKIT_DISABLE_COMPOSITING_MODE=1 xvfb-run -a node --test tests/web/graph_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { before, test } from 'node:test';
import {
  axeViolations,
  describeEachBrowser,
  dialogueTable,
  frames,
  look,
  pictureOnScreen,
  scaleOf,
  screenshots,
  settle,
  startAgain,
  typeInput,
} from './page_helpers.mjs';

// Where a point's marker must be, by the ticks on the screen; and a label read back as the
// point it names.
function checkGeometry(picture, points, where) {
  const across = scaleOf(picture, 'x');
  const down = scaleOf(picture, 'y');
  assert.ok(Math.abs(across.perValue + down.perValue) < 1e-6 * Math.abs(across.perValue), `${where}: one scale`);
  const step = Math.abs(Number(picture.ticks[1].text) - Number(picture.ticks[0].text));
  points.forEach(([x, y], i) => {
    const [left, top] = picture.points[i] ?? [];
    if (left === undefined) return;
    assert.ok(Math.abs(left - across.at(x)) <= 0.5, `${where}: point ${i} at x ${left}, not ${across.at(x)}`);
    assert.ok(Math.abs(top - down.at(y)) <= 0.5, `${where}: point ${i} at y ${top}, not ${down.at(y)}`);
    const [, labelX, labelY] = /^\((-?[0-9.e+-]+), (-?[0-9.e+-]+)\)$/.exec(picture.labels[i]) ?? [];
    assert.ok(labelX !== undefined, `${where}: a label the program prints: ${picture.labels[i]}`);
    assert.ok(Math.abs(Number(labelX) - x) <= step / 2, `${where}: label ${picture.labels[i]} for x ${x}`);
    assert.ok(Math.abs(Number(labelY) - y) <= step / 2, `${where}: label ${picture.labels[i]} for y ${y}`);
  });
  return { across, down };
}

// The markers from the picture's frame, which the page may move as the dialogue grows.
const markerPositions = (picture) => {
  const [[left, top]] = picture.frame;
  return picture.points.map(([x, y]) => [x - left, y - top]);
};
const near = (a, b, tolerance = 0.75) => Math.abs(a - b) <= tolerance;

async function texts(browser) {
  return browser.run(`
    const svg = document.getElementById('picture');
    const size = Number(svg.getAttribute('font-size')) * svg.getScreenCTM().a;
    return {
      size,
      intercepts: [...svg.querySelectorAll('text.intercept')].map((t) => t.textContent),
      zoomIn: !document.getElementById('zoom-in').disabled,
      zoomOut: !document.getElementById('zoom-out').disabled,
    };`);
}

before(() => mkdirSync(screenshots, { recursive: true }));

describeEachBrowser((page) => {
  const { engine, origin } = page;
  let browser;
  before(() => ({ browser } = page));

  test('zoom and pan by the wheel, a drag, the keys and the buttons, all through the pause', async () => {
    const points = [
      [1, 0],
      [4, 1],
    ];
    await typeInput(browser, '1 0 4 1\n');
    // In view, where the pointer can reach it, before anything is measured.
    await browser.run("document.getElementById('picture').scrollIntoView({ block: 'center' })");
    const first = await pictureOnScreen(browser);
    checkGeometry(first, points, 'the first view');
    const firstScale = scaleOf(first, 'x').perValue;

    // The wheel, over the first point: it stays under the pointer.
    const svgBox = await browser.run(
      "const b = document.getElementById('picture').getBoundingClientRect(); return [b.left, b.top];",
    );
    const [px, py] = first.points[0];
    await browser.wheel('#picture', -200, [px - svgBox[0], py - svgBox[1]]);
    await frames(browser);
    const wheeled = await pictureOnScreen(browser);
    const { across } = checkGeometry(wheeled, points, 'after the wheel');
    assert.ok(across.perValue > firstScale * 1.3, `the wheel enlarges: ${across.perValue} from ${firstScale}`);
    assert.ok(
      near(wheeled.points[0][0], px, 1.5) && near(wheeled.points[0][1], py, 1.5),
      `the point under the wheel stays: ${wheeled.points[0]} vs ${[px, py]}`,
    );
    assert.deepEqual(await axeViolations(browser), []);

    // A drag moves everything with the pointer.
    const before = markerPositions(wheeled);
    await browser.drag('#picture', [200, 200], [260, 230]);
    await frames(browser);
    const dragged = await pictureOnScreen(browser);
    checkGeometry(dragged, points, 'after a drag');
    markerPositions(dragged).forEach(([x, y], i) => {
      assert.ok(
        near(x, before[i][0] + 60, 2) && near(y, before[i][1] + 30, 2),
        `a drag moves point ${i}: ${[x, y]} from ${before[i]}`,
      );
    });

    // The keys, with the picture focused: an arrow pans, + enlarges, 0 goes back.
    await browser.run("document.getElementById('picture').focus()");
    await browser.press('ArrowRight');
    await settle(browser);
    const keyed = await pictureOnScreen(browser);
    checkGeometry(keyed, points, 'after an arrow');
    assert.ok(
      near(markerPositions(keyed)[0][0], markerPositions(dragged)[0][0] - 40, 2),
      'the right arrow shows what is right',
    );
    await browser.press('+');
    await settle(browser);
    checkGeometry(await pictureOnScreen(browser), points, 'after +');
    await browser.press('0');
    await settle(browser);
    const back = await pictureOnScreen(browser);
    markerPositions(back).forEach(([x, y], i) => {
      const [x0, y0] = markerPositions(first)[i];
      assert.ok(near(x, x0) && near(y, y0), `0 goes back to the first view`);
    });

    // The buttons.
    await browser.click('#zoom-in');
    await settle(browser);
    const enlarged = checkGeometry(await pictureOnScreen(browser), points, 'after Ingrandisci');
    assert.ok(Math.abs(enlarged.across.perValue / firstScale - Math.SQRT2) < 0.01, 'Ingrandisci: half a doubling');
    await browser.click('#zoom-out');
    await browser.click('#zoom-out');
    await settle(browser);
    const shrunk = checkGeometry(await pictureOnScreen(browser), points, 'after Riduci');
    assert.ok(Math.abs(shrunk.across.perValue / firstScale - Math.SQRT1_2) < 0.01, 'Riduci: half a doubling');
    assert.deepEqual(await axeViolations(browser), []);

    // None of it ended the pause; a key elsewhere does, and the view stays as it was.
    assert.ok(!(await look(browser)).ended, 'the pause goes on');
    const kept = await pictureOnScreen(browser);
    await browser.run('document.activeElement.blur()');
    await browser.press('Escape');
    await settle(browser);
    assert.ok((await look(browser)).ended, 'a key ends the pause');
    const after = markerPositions(await pictureOnScreen(browser));
    markerPositions(kept).forEach(([x, y], i) => {
      assert.ok(near(after[i][0], x, 0.01) && near(after[i][1], y, 0.01), 'the view survives the end of the pause');
    });
    await startAgain(browser);
  });

  // Touch is Chromium's alone here: the DevTools protocol makes fingers.
  test('two fingers pinch and pan', { skip: engine !== 'chromium' && 'Chromium alone' }, async () => {
    await typeInput(browser, '1 0 4 1\n');
    await browser.run("document.getElementById('picture').scrollIntoView({ block: 'center' })");
    const first = await pictureOnScreen(browser);
    const [x, y] = first.points[0];
    const fingers = (apart, shift = 0) => [
      { x: x - apart + shift, y, id: 1 },
      { x: x + apart + shift, y, id: 2 },
    ];
    const touch = (type, touchPoints) => browser.protocol('Input.dispatchTouchEvent', { type, touchPoints });
    // Apart from 20 to 80 pixels around the first point: four times as large, around it.
    await touch('touchStart', fingers(20));
    for (let apart = 25; apart <= 80; apart += 5) await touch('touchMove', fingers(apart));
    // Then both 30 pixels to the right.
    for (let shift = 10; shift <= 30; shift += 10) await touch('touchMove', fingers(80, shift));
    await touch('touchEnd', []);
    await frames(browser);
    const pinched = await pictureOnScreen(browser);
    const ratio = scaleOf(pinched, 'x').perValue / scaleOf(first, 'x').perValue;
    assert.ok(Math.abs(ratio - 4) < 0.05, `a pinch from 40 to 160 pixels apart: ${ratio}`);
    const [px, py] = pinched.points[0];
    assert.ok(near(px, x + 30, 2) && near(py, y, 2), `the point between the fingers goes with them: ${[px, py]}`);
    assert.ok(!(await look(browser)).ended, 'the pause goes on');
    await startAgain(browser);
  });

  test('where the line crosses the axes', async () => {
    for (const [input, crossings, zoomOuts] of [
      ['-1 -1 1 3', ['(0, 1)', '(-0.5, 0)'], 0],
      ['1 0 4 1', ['(0, -0.333333)'], 0],
      ['100 200 101 203', [], 0],
      ['100 200 101 203', ['(0, -100)', '(33.3333, 0)'], 16],
    ]) {
      await typeInput(browser, `${input}\n`);
      for (let i = 0; i < zoomOuts; i++) await browser.click('#zoom-out');
      await settle(browser);
      const seen = await texts(browser);
      assert.deepEqual(seen.intercepts.slice().sort(), crossings.slice().sort(), `${input}, ${zoomOuts} clicks out`);
      if (zoomOuts > 0) {
        await browser.run("document.getElementById('figure').scrollIntoView()");
        await browser.screenshot(join(screenshots, `${engine}-${origin}-zoomed-out-to-the-intercepts.png`));
      }
      await startAgain(browser);
    }
  });

  // The labels' boxes as the browser lays the texts out (getBBox), in the picture's units:
  // none overlaps another, and the line crosses none.
  async function labelsClear(where) {
    const { boxes, line } = await browser.run(`
      const svg = document.getElementById('picture');
      const boxes = [...svg.querySelectorAll('text.label, text.intercept')].map((t) => {
        const b = t.getBBox();
        return { text: t.textContent, left: b.x, top: b.y, right: b.x + b.width, bottom: b.y + b.height };
      });
      const l = svg.querySelector('line.line');
      const line = l && ['x1', 'y1', 'x2', 'y2'].map((name) => Number(l.getAttribute(name)));
      return { boxes, line };`);
    for (const [i, a] of boxes.entries()) {
      for (const b of boxes.slice(i + 1)) {
        const apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        assert.ok(apart, `${where}: «${a.text}» and «${b.text}» overlap`);
      }
      if (line === null) continue;
      // The segment against the box: sampled finely, a point inside the box is a crossing.
      const [x1, y1, x2, y2] = line;
      for (let k = 0; k <= 2000; k++) {
        const x = x1 + ((x2 - x1) * k) / 2000;
        const y = y1 + ((y2 - y1) * k) / 2000;
        const inside = x > a.left + 0.5 && x < a.right - 0.5 && y > a.top + 0.5 && y < a.bottom - 0.5;
        assert.ok(!inside, `${where}: the line crosses «${a.text}»`);
      }
    }
  }

  test('Mostra gli assi: both crossings and both points in one press, labels clear', async () => {
    for (const [input, crossings] of [
      ['10 12 12 13', ['(0, 7)', '(-14, 0)']],
      ['100 200 101 203', ['(0, -100)', '(33.3333, 0)']],
      // Crossings that meet at the view's scale, marked once.
      ['1.5 2 3 4', ['(0, -5.96046e-08)']],
    ]) {
      await typeInput(browser, `${input}\n`);
      await labelsClear(`${input}, the first view`);
      await browser.click('#show-axes');
      await settle(browser);
      const seen = await texts(browser);
      assert.deepEqual(seen.intercepts.slice().sort(), crossings.slice().sort(), input);
      const title = await browser.run("return document.getElementById('picture-title').textContent");
      for (const crossing of crossings) assert.ok(title.includes(crossing), `${input}: ${title}`);
      await labelsClear(`${input}, the axes shown`);
      assert.deepEqual(await axeViolations(browser), []);
      await startAgain(browser);
    }
  });

  test('close points get labels that tell them apart, and the text alternative follows the view', async () => {
    for (const input of ['0.01198497 -0.0965426 0.01198501 -0.09654261', '-430564.9 548908.2 -430564.8 548908.2']) {
      await typeInput(browser, `${input}\n`);
      const labels = await browser.run(
        "return [...document.querySelectorAll('#picture text.label')].map((t) => t.textContent)",
      );
      assert.equal(labels.length, 2, input);
      assert.notEqual(labels[0], labels[1], `${input}: ${labels}`);
      await labelsClear(input);
      await startAgain(browser);
    }
    const title = () => browser.run("return document.getElementById('picture-title').textContent");
    await typeInput(browser, '10 12 12 13\n');
    const first = await title();
    assert.match(first, /In questa vista/);
    assert.doesNotMatch(first, /intersezione con l'asse x/);
    await browser.click('#show-axes');
    await settle(browser);
    const axes = await title();
    assert.notEqual(axes, first, 'the text alternative changes with the view');
    assert.match(axes, /l'intersezione con l'asse y \(0, 7\)/);
    assert.match(axes, /l'intersezione con l'asse x \(-14, 0\)/);
    await startAgain(browser);
  });

  test('as far in and out as floats go, the buttons say so', async () => {
    await typeInput(browser, '1 0 4 1\n');
    // The picture's keys, each the same step as a button's, ten at a time, with a look at the
    // buttons after each ten (a click and a look for each of the ~300 steps took minutes in
    // WebKit); then one step back, which turns the button on again, and the last step by the
    // button.
    const zoomAll = async (key, back, button, most) => {
      await browser.run("document.getElementById('picture').focus()");
      for (let i = 0; i < most / 10 && (await texts(browser))[button]; i++) await browser.type(key.repeat(10));
      await browser.type(back);
      assert.ok((await texts(browser))[button], `${button} on again one step back`);
      await browser.click(button === 'zoomIn' ? '#zoom-in' : '#zoom-out');
    };
    await zoomAll('+', '-', 'zoomIn', 60);
    const deepest = await texts(browser);
    assert.ok(!deepest.zoomIn, 'Ingrandisci is off at the deepest view');
    const picture = await pictureOnScreen(browser);
    const ticks = picture.ticks.filter((t) => t.axis === 'x').map((t) => t.text);
    assert.equal(new Set(ticks).size, ticks.length, `neighbouring ticks print differently: ${ticks}`);
    await browser.click('#first-view');
    await zoomAll('-', '+', 'zoomOut', 300);
    assert.ok(!(await texts(browser)).zoomOut, 'Riduci is off at the widest view');
    await startAgain(browser);
  });

  test('texts of 10 CSS pixels or more on a phone', async () => {
    await browser.viewport(375, 667);
    for (const input of ['1 0 4 1', '-123456.7 0.001 -123456.6 0.002', '1e-45 0 3.4e38 3.4e38']) {
      await typeInput(browser, `${input}\n`);
      const { size } = await texts(browser);
      assert.ok(size >= 10, `${input}: texts at ${size} CSS pixels`);
      assert.deepEqual(await axeViolations(browser), []);
      await browser.run("document.getElementById('figure').scrollIntoView()");
      await browser.screenshot(join(screenshots, `${engine}-${origin}-phone-${input.split(' ')[0]}.png`));
      await startAgain(browser);
    }
    await browser.viewport(1280, 800);
  });

  test('the picture as a file of its own', async () => {
    await typeInput(browser, '0.1 0.2 0.3 0.5\n');
    await browser.click('#zoom-in');
    // What the page hands the browser to save, caught on its way; the download itself is
    // Chromium's test below.
    await browser.run(`
          window.saved = [];
          const create = URL.createObjectURL;
          const click = HTMLAnchorElement.prototype.click;
          URL.createObjectURL = (blob) => { window.saved.push(blob); return create(blob); };
          HTMLAnchorElement.prototype.click = function () {};
          window.restoreSaving = () => {
            URL.createObjectURL = create;
            HTMLAnchorElement.prototype.click = click;
          };`);
    await browser.click('#save-svg');
    await settle(browser);
    const svgText = await browser.run('return window.saved[0].text()');
    assert.match(svgText, /^<\?xml/);
    assert.match(svgText, /<title>Grafico della retta y = 1\.5 \* x \+ 0\.05, per i punti/);
    assert.match(svgText, /<style>[^<]*\.line \{/);
    assert.ok(!svgText.includes('var(--background)') || svgText.includes('--background: #ffffff'), 'light colours');
    assert.ok(!svgText.includes('var('), 'colours written out, for programs that know no CSS variables');
    assert.match(svgText, /<text class="caption"[^>]*>y = 1\.5 \* x \+ 0\.05<\/text>/, 'the equation inside the image');
    const folder = mkdtempSync(join(tmpdir(), 'retta-svg-'));
    try {
      writeFileSync(join(folder, 'retta.svg'), svgText);
      execFileSync('rsvg-convert', [join(folder, 'retta.svg'), '--output', join(folder, 'retta.png')]);
      assert.ok(readFileSync(join(folder, 'retta.png')).subarray(1, 4).toString() === 'PNG');
      // The file drawn by librsvg and by the browser, with the texts left out (their fonts
      // differ): the same line, axes, grid and markers. Every pixel with ink in one drawing
      // has ink within a pixel of it in the other, but for 3 % at most (edges smoothed
      // differently), and where both have ink the colours differ by 48 at most on average.
      const [left, top, width, height] = /viewBox="([^"]+)"/
        .exec(svgText)[1]
        .split(' ')
        .map(Number)
        .map((n, i) => (i < 2 ? n : Math.ceil(n)));
      // At one unit a pixel and a whole number of them, so that both draw the very same
      // geometry, whatever each does with a fractional size.
      const withoutTexts = svgText
        .replace(/<text[^>]*>[^<]*<\/text>/g, '')
        .replace(
          / viewBox="[^"]*" width="[^"]*" height="[^"]*"/,
          ` viewBox="${left} ${top} ${width} ${height}" width="${width}" height="${height}"`,
        );
      writeFileSync(join(folder, 'shapes.svg'), withoutTexts);
      execFileSync('rsvg-convert', [join(folder, 'shapes.svg'), '-o', join(folder, 'shapes.png')]);
      const png = readFileSync(join(folder, 'shapes.png')).toString('base64');
      const compared = await browser.run(`
        const draw = async (source) => {
          const image = new Image();
          image.src = source;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = ${width};
          canvas.height = ${height};
          const context = canvas.getContext('2d');
          context.fillStyle = '#ffffff';
          context.fillRect(0, 0, ${width}, ${height});
          context.drawImage(image, 0, 0, ${width}, ${height});
          return context.getImageData(0, 0, ${width}, ${height}).data;
        };
        const browser = await draw('data:image/svg+xml;charset=utf-8,' + encodeURIComponent(${JSON.stringify(withoutTexts)}));
        const rsvg = await draw('data:image/png;base64,${png}');
        const ink = (d, x, y) => {
          if (x < 0 || y < 0 || x >= ${width} || y >= ${height}) return false;
          const i = 4 * (y * ${width} + x);
          return Math.max(255 - d[i], 255 - d[i + 1], 255 - d[i + 2]) > 24;
        };
        const near = (d, x, y) => [-1, 0, 1].some((dx) => [-1, 0, 1].some((dy) => ink(d, x + dx, y + dy)));
        const result = { browserInk: 0, browserMatched: 0, rsvgInk: 0, rsvgMatched: 0, both: 0, colour: 0 };
        for (let y = 0; y < ${height}; y++) {
          for (let x = 0; x < ${width}; x++) {
            if (ink(browser, x, y)) { result.browserInk++; if (near(rsvg, x, y)) result.browserMatched++; }
            if (ink(rsvg, x, y)) { result.rsvgInk++; if (near(browser, x, y)) result.rsvgMatched++; }
            if (ink(browser, x, y) && ink(rsvg, x, y)) {
              const i = 4 * (y * ${width} + x);
              result.both++;
              result.colour += (Math.abs(browser[i] - rsvg[i]) + Math.abs(browser[i + 1] - rsvg[i + 1]) + Math.abs(browser[i + 2] - rsvg[i + 2])) / 3;
            }
          }
        }
        return result;`);
      const report = JSON.stringify(compared);
      assert.ok(compared.browserInk > 1000, report);
      assert.ok(compared.browserMatched >= 0.97 * compared.browserInk, `the browser's ink in librsvg's: ${report}`);
      assert.ok(compared.rsvgMatched >= 0.97 * compared.rsvgInk, `librsvg's ink in the browser's: ${report}`);
      assert.ok(compared.colour / compared.both <= 48, `the same colours: ${report}`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    assert.ok((await look(browser)).output.endsWith('continuare . . . '), 'saving leaves the pause alone');
    await browser.run('window.restoreSaving()');
    await startAgain(browser);
  });

  test('downloads, and the printed page', { skip: engine !== 'chromium' && 'Chromium alone' }, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'retta-downloads-'));
    try {
      await browser.downloadTo(folder);
      await typeInput(browser, '1 0 4 1\n');
      await browser.click('#save-svg');
      await browser.click('#save-png');
      for (
        let i = 0;
        i < 50 && !(existsSync(join(folder, 'retta.svg')) && existsSync(join(folder, 'retta.png')));
        i++
      ) {
        await new Promise((done) => setTimeout(done, 100));
      }
      execFileSync('rsvg-convert', [join(folder, 'retta.svg'), '--output', join(folder, 'check.png')]);
      const png = readFileSync(join(folder, 'retta.png'));
      assert.equal(png.subarray(1, 4).toString(), 'PNG');
      assert.ok(png.readUInt32BE(16) > 800, 'twice the picture');
      await startAgain(browser);

      // On paper: one A4 page for every row of the dialogue table, with the result line.
      for (const row of dialogueTable()) {
        await typeInput(browser, row.input);
        const pdf = join(folder, 'page.pdf');
        await browser.pdf(pdf);
        const pages = /Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf]).toString())[1];
        assert.equal(pages, '1', `${row.label}: one page`);
        const text = execFileSync('pdftotext', ['-layout', pdf, '-']).toString().replace(/\s+/g, ' ');
        assert.ok(text.includes(row.result.replace(/\s+/g, ' ')), `${row.label}: the result line on paper`);
        if (row.label === 'thirds') writeFileSync(join(screenshots, 'printed-thirds.pdf'), readFileSync(pdf));
        await startAgain(browser);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('no error', async () => {
    assert.deepEqual(await browser.errors(), []);
  });
});
