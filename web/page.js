'use strict';
// The page around the program: it hands the program the lines typed into the field, shows
// what the program writes, and draws the picture the program describes. The program reads,
// computes and prints every number; nothing here does.
(() => {
  const log = document.getElementById('console');
  const form = document.getElementById('entry-form');
  const field = document.getElementById('entry');
  const again = document.getElementById('again');
  const figure = document.getElementById('figure');
  const svg = document.getElementById('picture');
  const caption = document.getElementById('picture-note');
  const SVG = 'http://www.w3.org/2000/svg';
  // Why the program did not draw the line, by the number it gives.
  const notes = [
    '',
    'Retta non disegnata: la sua intercetta è troppo grande per essere rappresentata.',
    "Retta non disegnata: a questa scala gli arrotondamenti dell'equazione la staccherebbero dai punti.",
  ];
  const pauseKeysIgnored = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'Tab']);

  // The program, embedded in the page as hexadecimal text: the browser's own decoder where
  // it has one, two characters a byte otherwise. The module is small enough to compile
  // at once, so that the first prompt is there as soon as the page is.
  const hex = document.getElementById('retta-module').textContent.trim();
  const fromHex = (text) => {
    const nibble = (code) => (code <= 57 ? code - 48 : code - 87);
    const bytes = new Uint8Array(text.length / 2);
    for (let i = 0; i < bytes.length; i++) {
      bytes[i] = (nibble(text.charCodeAt(2 * i)) << 4) | nibble(text.charCodeAt(2 * i + 1));
    }
    return bytes;
  };
  const program = new WebAssembly.Module(Uint8Array.fromHex ? Uint8Array.fromHex(hex) : fromHex(hex));

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // Everything handed over to the program since the run began, oldest first: its bytes,
  // and what the dialogue shows of them once the program reads them (nothing for the key
  // that ends the pause, nor for the end of the input).
  let given = [];
  let phase = 'asking';  // then 'paused' once the answer is out, then 'ended'
  let shown = [];

  class Waiting {}

  // Runs the program from the start over everything handed over so far. It is
  // deterministic, so each run repeats the earlier runs' output exactly and goes on from
  // there, up to where it asks for more than it has been given: the page waits there as a
  // console waits in a read, without holding up the browser. A run takes milliseconds.
  function run() {
    let memory;
    // What the dialogue shows: the program's output, and what was typed as the program
    // reads it, as a console echoes it.
    const segments = [];
    const say = (typed, words) => {
      const last = segments[segments.length - 1];
      if (last && last.typed === typed) last.text += words;
      else segments.push({ typed, text: words });
    };
    let line = 0;
    let offset = 0;
    let exited = false;
    let picture = null;
    const output = new TextDecoder();

    const buffers = (iovs, count) => {
      const view = new DataView(memory.buffer);
      const list = [];
      for (let i = 0; i < count; i++) {
        list.push(new Uint8Array(memory.buffer, view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true)));
      }
      return list;
    };
    const text = (address, length) => decoder.decode(new Uint8Array(memory.buffer, address, length));
    const element = (name, attributes, content) => {
      const node = document.createElementNS(SVG, name);
      for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
      if (content !== undefined) node.textContent = content;
      picture.parts.push(node);
      return node;
    };

    const wasi = {
      fd_read(fd, iovs, count, readAddress) {
        if (fd !== 0) return 8;  // EBADF
        if (line === given.length) throw new Waiting();
        const entry = given[line];
        if (offset === 0 && entry.echo) say(true, entry.echo);
        let total = 0;
        for (const buffer of buffers(iovs, count)) {
          const part = entry.bytes.subarray(offset, offset + buffer.length);
          buffer.set(part);
          offset += part.length;
          total += part.length;
        }
        if (offset === entry.bytes.length) {
          line++;
          offset = 0;
        }
        new DataView(memory.buffer).setUint32(readAddress, total, true);
        return 0;
      },
      fd_write(fd, iovs, count, writtenAddress) {
        if (fd !== 1 && fd !== 2) return 8;
        let total = 0;
        for (const buffer of buffers(iovs, count)) {
          say(false, output.decode(buffer, { stream: true }));
          total += buffer.length;
        }
        new DataView(memory.buffer).setUint32(writtenAddress, total, true);
        return 0;
      },
      poll_oneoff: () => 52,  // ENOSYS: reads here never have to wait
    };

    // The picture, in the program's own units: its square is `side` wide, with room for the
    // tick labels left of it and below it.
    const page = {
      frame(side, left, top, right, bottom, fontSize) {
        // The program has just written its result line: the last line so far.
        const lines = segments.map((segment) => segment.text).join('').trimEnd().split('\n');
        const result = lines[lines.length - 1];
        picture = {
          parts: [], side, fontSize, viewBox: [-left, -top, left + side + right, top + side + bottom], note: 0, labels: [],
          // Its equation follows the two blanks after the colon.
          equation: result.slice(result.lastIndexOf('  ') + 2),
        };
        element('rect', { class: 'frame', x: 0, y: 0, width: side, height: side });
      },
      tick(axis, position, row, label, length) {
        const { side, fontSize } = picture;
        const name = axis === 0 ? 'x' : 'y';
        if (axis === 0) {
          element('line', { class: 'grid', 'data-axis': name, x1: position, y1: 0, x2: position, y2: side });
          element('text', { class: 'tick', 'data-axis': name, x: position, y: side + (row + 1) * (fontSize + 4), 'text-anchor': 'middle' }, text(label, length));
        } else {
          element('line', { class: 'grid', 'data-axis': name, x1: 0, y1: position, x2: side, y2: position });
          element('text', { class: 'tick', 'data-axis': name, x: -fontSize / 2, y: position + fontSize / 3, 'text-anchor': 'end' }, text(label, length));
        }
      },
      axis(axis, position) {
        const { side } = picture;
        if (axis === 0) element('line', { class: 'axis', x1: 0, y1: position, x2: side, y2: position });
        else element('line', { class: 'axis', x1: position, y1: 0, x2: position, y2: side });
      },
      line(fromX, fromY, toX, toY) {
        element('line', { class: 'line', x1: fromX, y1: fromY, x2: toX, y2: toY });
      },
      note(why) {
        picture.note = why;
      },
      point(x, y, labelLeft, labelBelow, label, length) {
        const words = text(label, length);
        picture.labels.push(words);
        element('circle', { class: 'point', cx: x, cy: y, r: 4 });
        element('text', {
          class: 'label',
          x: labelLeft ? x - 8 : x + 8,
          y: labelBelow ? y + 8 + picture.fontSize : y - 8,
          'text-anchor': labelLeft ? 'end' : 'start',
        }, words);
      },
    };

    const instance = new WebAssembly.Instance(program, { wasi_snapshot_preview1: wasi, retta_page: page });
    memory = instance.exports.memory;
    try {
      instance.exports._start();
      exited = true;
    } catch (stop) {
      if (!(stop instanceof Waiting)) throw stop;
    }
    return { segments, exited, picture };
  }

  function show({ segments, exited, picture }) {
    // Only what is new is added, so that a screen reader announces just that.
    const same = (a, b) => a.typed === b.typed && a.text === b.text;
    let kept = 0;
    while (kept < shown.length && kept < segments.length && same(shown[kept], segments[kept])) kept++;
    if (kept === shown.length - 1 && kept < segments.length && shown[kept].typed === segments[kept].typed &&
        segments[kept].text.startsWith(shown[kept].text)) {
      log.childNodes[kept].append(segments[kept].text.slice(shown[kept].text.length));
      kept++;
    }
    while (log.childNodes.length > kept) log.lastChild.remove();
    for (const segment of segments.slice(kept)) {
      const span = document.createElement('span');
      if (segment.typed) span.className = 'typed';
      span.textContent = segment.text;
      log.append(span);
    }
    shown = segments;

    if (picture && figure.hidden) {
      const [left, top, width, height] = picture.viewBox;
      svg.setAttribute('viewBox', `${left} ${top} ${width} ${height}`);
      svg.setAttribute('width', width);
      svg.setAttribute('height', height);
      svg.setAttribute('font-size', picture.fontSize);
      const title = document.createElementNS(SVG, 'title');
      title.id = 'picture-title';
      title.textContent = `Grafico della retta ${picture.equation}, per i punti ${picture.labels.join(' e ')}`;
      svg.replaceChildren(title, ...picture.parts);
      caption.textContent = notes[picture.note];
      figure.hidden = false;
    }
    if (exited) {
      phase = 'ended';
      field.disabled = true;
      again.hidden = false;
      again.focus();
    } else if (picture) {
      phase = 'paused';
    }
  }

  // Hands the program `bytes`, shown in the dialogue as `echo` once the program reads them;
  // no bytes at all stand for the end of the input.
  function hand(bytes, echo) {
    given.push({ bytes, echo });
    show(run());
  }

  const endPause = () => hand(encoder.encode('\n'), '');

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (phase !== 'asking') return;
    hand(encoder.encode(`${field.value}\n`), `${field.value}\n`);
    field.value = '';
  });
  // As at a console: Ctrl+D hands over the line without a line end, or on an empty line
  // ends the input; Ctrl+Z hands over the line and the byte that ends a Windows console's
  // input.
  field.addEventListener('keydown', (event) => {
    if (phase !== 'asking' || !event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    if (key !== 'd' && key !== 'z') return;
    event.preventDefault();
    const words = field.value;
    field.value = '';
    if (key === 'z') hand(encoder.encode(`${words}\x1a`), `${words}^Z`);
    else if (words !== '') hand(encoder.encode(words), words);
    else hand(new Uint8Array(0), '');
  });
  // A key that did something else already (handed over a line) does not also end the pause
  // that its line led to.
  document.addEventListener('keydown', (event) => {
    if (phase !== 'paused' || event.defaultPrevented || pauseKeysIgnored.has(event.key)) return;
    event.preventDefault();
    endPause();
  });
  document.addEventListener('pointerdown', (event) => {
    if (phase !== 'paused') return;
    event.preventDefault();
    endPause();
  });
  again.addEventListener('click', () => {
    given = [];
    shown = [];
    phase = 'asking';
    log.textContent = '';
    svg.replaceChildren();
    caption.textContent = '';
    figure.hidden = true;
    again.hidden = true;
    field.disabled = false;
    field.focus();
    show(run());
  });

  field.focus();
  show(run());
})();
