// The page's side of the contract with the program, under Node: the module built for the
// page against src/page/page_contract.h, and the page's own host of it (web/program.js, run as
// the page runs it) on the dialogue, the pause and the redraw; the module and the first prompt
// that the built page holds, and its characters, all within Latin-1.
//
//   RETTA_PAGE_BUILD=build-wasm32 node --test tests/web/program_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { dialogueTable } from './page_helpers.mjs';
import vm from 'node:vm';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const build = resolve(process.env.RETTA_PAGE_BUILD ?? join(root, 'build-wasm32'));
const programBytes = readFileSync(join(build, 'retta_page.wasm'));
const program = new WebAssembly.Module(programBytes);
const header = readFileSync(join(root, 'src', 'page', 'page_contract.h'), 'utf8');
const stackSize = Number(
  /RETTA_WASM_STACK_SIZE:[A-Z]*=(\d+)/.exec(readFileSync(join(build, 'CMakeCache.txt'), 'utf8'))[1],
);

// The page's scripts that run the program, in a context of their own, with a picture that
// records the calls it gets instead of building SVG.
const page = vm.createContext({
  WebAssembly,
  TextDecoder,
  TextEncoder,
  DecompressionStream,
  Response,
  atob,
  setTimeout,
});
for (const file of [
  join(build, 'web', 'contract.js'),
  join(root, 'web', 'page_states.js'),
  join(root, 'web', 'program.js'),
]) {
  vm.runInContext(readFileSync(file, 'utf8'), page, { filename: file });
}
vm.runInContext(
  `function recorder(names, done) {
    const calls = [];
    const record = (name) => (...args) => calls.push([name, ...args]);
    const made = { calls, state: null, complete: false };
    for (const name of names) made[name] = record(name);
    made[done] = function () { this.complete = true; };
    return made;
  }
  function newPicture() {
    const picture = recorder(['begin', 'title', 'rectangle', 'segment', 'marker', 'text', 'note'], 'end');
    picture.begin = function (area, fontSize) { this.area = area; this.calls.push(['begin', area, fontSize]); };
    picture.view = function (state) { this.state = state; this.calls.push(['view', state]); };
    return picture;
  }
  function newExplanation() {
    return recorder(['begin', 'reading', 'note', 'step', 'form', 'remark', 'exactStep', 'math', 'mathEnd'], 'end');
  }
  var contract = { Role, Axis, PageEvent, ReadingNote, Slip };`,
  page,
);
const { Role, PageEvent, ReadingNote } = page.contract;

const encoder = new TextEncoder();
// As the page hands them over: the key that ends the pause is not shown.
const entry = (text, duringPause = false) => ({
  bytes: encoder.encode(text),
  echo: duringPause ? '' : text,
  duringPause,
});
const shown = (segments) => segments.map((segment) => segment.text).join('');
// As wide as the picture wants: one CSS pixel a unit.
const run = (entries) => page.runDialogue(program, entries, () => 0);
const markers = (picture) => picture.calls.filter(([name, role]) => name === 'marker' && role === Role.Point);

test('the module imports and exports what the contract declares, and nothing else', () => {
  const declared = (macro) => [...header.matchAll(new RegExp(`^${macro}\\((\\w+)\\)`, 'gm'))].map((m) => m[1]).sort();
  const imports = WebAssembly.Module.imports(program);
  assert.deepEqual(
    imports
      .filter((i) => i.module === 'retta_page')
      .map((i) => i.name)
      .sort(),
    declared('RETTA_PAGE_IMPORT'),
  );
  assert.deepEqual(
    imports
      .filter((i) => i.module !== 'retta_page' && i.kind === 'function')
      .map((i) => i.module)
      .filter((m, i, all) => all.indexOf(m) === i),
    ['wasi_snapshot_preview1'],
  );
  // Its memory comes from the page, which gives one memory to run after run.
  assert.deepEqual(
    imports.filter((i) => i.kind !== 'function'),
    [{ module: 'env', name: 'memory', kind: 'memory' }],
  );
  const exported = WebAssembly.Module.exports(program)
    .filter((e) => e.kind === 'function')
    .map((e) => e.name);
  assert.deepEqual(exported.filter((name) => name !== '_initialize').sort(), declared('RETTA_PAGE_EXPORT'));
  // And its stack pointer, for the page to set an instance back to how it began.
  assert.deepEqual(
    WebAssembly.Module.exports(program).filter((e) => e.kind !== 'function'),
    [{ name: '__stack_pointer', kind: 'global' }],
  );
  // Which is all that a run changes of an instance besides its memory (reusedInstance): the
  // module has no other global, its table is neither imported nor exported, nothing in it
  // can write the table or a segment later (no bulk memory, no reference types), and every
  // segment is active, written once as an instance is made.
  const sections = sectionsOf(programBytes);
  assert.equal(readCount(sections.get(6)), 1, 'one global');
  assert.ok(!sections.has(12), 'no count of data segments, which only passive segments need');
  const data = segmentFlags(sections.get(11), false);
  assert.ok(data.length > 0 && data.every((flag) => flag === 0), `data segments: ${data}`);
  assert.deepEqual(segmentFlags(sections.get(9), true), [0], 'the one element segment');
  const features = WebAssembly.Module.customSections(program, 'target_features');
  const used = features.length ? Buffer.from(features[0]).toString('latin1') : '';
  assert.ok(!/bulk-memory|reference-types/.test(used), used);
});

// The sections of a module's binary, by id: { bytes, at } at the start of each one's content.
function sectionsOf(bytes) {
  const sections = new Map();
  const reader = { bytes, at: 8 };
  while (reader.at < bytes.length) {
    const id = bytes[reader.at++];
    const size = readCount(reader);
    if (id !== 0) sections.set(id, { bytes, at: reader.at });
    reader.at += size;
  }
  return sections;
}
// An unsigned LEB128 number, moving the reader past it.
function readCount(reader) {
  let value = 0;
  for (let shift = 0; ; shift += 7) {
    const byte = reader.bytes[reader.at++];
    value += (byte & 0x7f) * 2 ** shift;
    if (byte < 0x80) return value;
  }
}
// The flags of each segment of a data section (or an element section, `elements`), read up
// to the first that is not 0: an active segment of memory (or table) 0, its offset an
// i32.const, then its bytes (or function indices).
function segmentFlags(section, elements) {
  const reader = { ...section };
  const flags = [];
  for (let count = readCount(reader); count > 0; count--) {
    const flag = readCount(reader);
    flags.push(flag);
    if (flag !== 0 || reader.bytes[reader.at++] !== 0x41) break;
    readCount(reader); // the offset, whose sign does not matter here
    if (reader.bytes[reader.at++] !== 0x0b) break;
    const length = readCount(reader);
    if (elements) {
      for (let i = 0; i < length; i++) readCount(reader);
    } else {
      reader.at += length;
    }
  }
  return flags;
}

// The built page, and what it holds between two marks of its own.
const builtPage = readFileSync(join(build, 'web', 'index.html'), 'utf8');
const between = (start, end) => {
  const from = builtPage.indexOf(start);
  assert.ok(from >= 0, start);
  return builtPage.slice(from + start.length, builtPage.indexOf(end, from + start.length));
};

test('the page holds the module built for it, which its own script unpacks and compiles', async () => {
  const text = between('<script id="retta-module" type="application/gzip">', '</script>');
  const built = readFileSync(join(build, 'retta_page.wasm'));
  // Undone here by zlib, there by the browser's DecompressionStream.
  assert.ok(gunzipSync(Buffer.from(text, 'base64')).equals(built), 'gzip in base64 of retta_page.wasm');
  assert.ok(text.length < built.length, `${text.length} characters for ${built.length} bytes`);
  const compiled = await page.compileProgram(text);
  assert.deepEqual(WebAssembly.Module.exports(compiled), WebAssembly.Module.exports(program));
  assert.deepEqual(WebAssembly.Module.imports(compiled), WebAssembly.Module.imports(program));
  assert.equal(
    shown(page.runDialogue(compiled, [entry('1 0 4 1\n')], () => 0).segments),
    shown(run([entry('1 0 4 1\n')]).segments),
  );
});

test(
  'a module text with a fault is refused by the decompression, whatever part of it the fault is in',
  { timeout: 20000 },
  async () => {
    const packed = Buffer.from(between('<script id="retta-module" type="application/gzip">', '</script>'), 'base64');
    const flipped = (at) => {
      const bytes = Buffer.from(packed);
      bytes[at] ^= 0xff;
      return bytes;
    };
    // Cut short, and a byte wrong in the first part fed to the decompression, in the middle and in
    // the gzip trailer's check.
    for (const faulty of [
      packed.subarray(0, packed.length >> 1),
      flipped(40),
      flipped(packed.length >> 1),
      flipped(packed.length - 6),
    ]) {
      // The decompression's own error, not the compiler's: a fault in the trailer's check alone
      // leaves the module's bytes as they should be.
      await assert.rejects(page.compileProgram(faulty.toString('base64')), (error) => {
        assert.ok(!(error instanceof WebAssembly.CompileError), String(error));
        return true;
      });
    }
  },
);

test('the page has no character beyond Latin-1, so that Chromium decodes it a byte a character', () => {
  // One such character, and all that follows it in the bytes at hand (the whole page, when it
  // arrives at once: the module's text among it) is decoded to two bytes a character, several
  // times as slowly. The script's are escapes.
  const at = builtPage.search(/[\u{100}-\u{10ffff}]/u);
  assert.equal(at, -1, builtPage.slice(Math.max(0, at - 40), at + 40));
});

test('the page comes with the first prompt, byte for byte as a live run writes it', () => {
  const prefilled = between(
    '<div id="console" class="console" role="log" aria-label="Dialogo con il programma">',
    '</div>',
  );
  const live = run([]);
  assert.equal(live.event, PageEvent.waiting);
  // One span, as the dialogue panel writes the program's words, holding exactly its bytes.
  assert.equal(live.segments.length, 1);
  assert.equal(live.segments[0].typed, false);
  assert.equal(prefilled, `<span>${live.segments[0].text}</span>`);
  assert.ok(!/[&<>]/.test(live.segments[0].text), 'nothing in it that HTML would write otherwise');
  assert.equal(live.segments[0].text, 'Inserisci le coordinate del primo punto per cui passa la retta (x y):  ');
});

test('a run waits for input, then pauses with the answer and its picture', () => {
  const asking = run([entry('1 0\n')]);
  assert.equal(asking.event, PageEvent.waiting);
  assert.equal(asking.picture.complete, false);
  const paused = run([entry('1 0\n'), entry('4 1\n')]);
  assert.equal(paused.event, PageEvent.paused);
  assert.match(shown(paused.segments), /y = 0\.333333 \* x \+ -0\.333333\nPremere un tasto per continuare \. \. \. $/);
  assert.ok(paused.picture.complete);
  assert.equal(
    paused.picture.calls.find(([name]) => name === 'title')[1],
    'Grafico della retta y = 0.333333 * x + -0.333333, per i punti (1, 0) e (4, 1). ' +
      "In questa vista, con tacche da -0.5 a 4.5 sull'asse x e da -2 a 3 sull'asse y, " +
      "si vedono il punto (1, 0), il punto (4, 1) e l'intersezione con l'asse y (0, -0.333333).",
  );
  // With its explanation.
  assert.ok(paused.explanation.complete);
  assert.deepEqual(Array.from(paused.explanation.calls.filter(([name]) => name === 'step').map(([, words]) => words)), [
    'Coefficiente angolare: m = (y₂ − y₁) / (x₂ − x₁) = (1 − 0) / (4 − 1) = 0.333333',
    "Ordinata all'origine: q = y₁ − m · x₁ = 0 − 0.333333 · 1 = -0.333333",
    'Equazione: y = 0.333333 * x + -0.333333',
    "Nel grafico, la retta incontra l'asse y in (0, -0.333333), cioè (0, q), e l'asse x in (1, 0), " +
      'con x = \u2212q / m arrotondato a float.',
  ]);
  const comma = run([entry('1,5 2\n')]).explanation.calls.filter(([name]) => name === 'note');
  assert.deepEqual(Array.from(comma.map(([, , kind]) => kind)), [
    ReadingNote.Comma,
    ReadingNote.NotReached,
    ReadingNote.NotReached,
  ]);
  const ended = run([entry('1 0\n'), entry('4 1\n'), entry('\n', true)]);
  assert.equal(ended.event, PageEvent.ended);
  assert.match(shown(ended.segments), /Premere un tasto per continuare \. \. \. \n$/);
});

test('the pause waits for what comes after it, however long the entry before it', () => {
  for (const blanks of [10, 60000, 70000, 200000]) {
    const long = entry(`1 0 4 1${' '.repeat(blanks)}9\n`);
    assert.equal(run([long]).event, PageEvent.paused, `${blanks} blanks`);
    // Ended input before the pause is thrown away too: only the key after it ends it.
    assert.equal(run([long, entry('')]).event, PageEvent.paused, `${blanks} blanks, then the end of the input`);
    assert.equal(
      run([long, entry('', false), entry('\n', true)]).event,
      PageEvent.ended,
      `${blanks} blanks, then a key`,
    );
  }
});

test('a redraw on the kept instance follows the gesture from the view it is handed', () => {
  const first = run([entry('1 0 4 1\n')]).picture;
  const drawing = page.keptInstance(program);
  // The same view gives the same picture.
  const same = drawing.redraw(first.state, {}, 0);
  assert.equal(JSON.stringify(same.calls), JSON.stringify(first.calls));
  // A pan moves every marker by the pan, and hands back the moved view.
  const panned = drawing.redraw(first.state, { panX: 25, panY: -10 }, 0);
  markers(panned).forEach(([, , at], i) => {
    const before = markers(first)[i][2];
    assert.ok(Math.abs(at.x - (before.x + 25)) < 1e-9 && Math.abs(at.y - (before.y - 10)) < 1e-9, JSON.stringify(at));
  });
  assert.equal(panned.state.scale, first.state.scale);
  assert.notEqual(panned.state.centreX, first.state.centreX);
  // A zoom around a marker keeps that marker in place and doubles the scale in 8 steps.
  const anchor = markers(first)[0][2];
  const zoomed = drawing.redraw(
    first.state,
    { zoomSteps: 8, anchorX: anchor.x - first.area.left, anchorY: anchor.y - first.area.top },
    0,
  );
  assert.ok(Math.abs(zoomed.state.scale / first.state.scale - 2) < 1e-12);
  const kept = markers(zoomed)[0][2];
  assert.ok(Math.abs(kept.x - anchor.x) < 1e-9 && Math.abs(kept.y - anchor.y) < 1e-9, JSON.stringify(kept));
  // The points travel with the view, unchanged.
  for (const key of ['x1', 'y1', 'x2', 'y2']) assert.equal(zoomed.state[key], first.state[key]);
});

test("the kept instance writes the counts of the page's sentences in plain digits", () => {
  const kept = page.keptInstance(program);
  // Past 2^31, where a 32-bit argument turns negative on its way in, up to the longest text
  // a browser holds.
  for (const count of [0, 7, 4000, 8000, 1048576, 67108864, 2 ** 31 + 5, 2 ** 32 - 1]) {
    assert.equal(kept.writeCount(count), String(count));
  }
});

// The check reads what was handed over in several runs of bytes, carriage returns among them
// (which the reader drops, so that the line starts earlier than the bytes count), then the
// line; the same instance checks line after line, and keeps drawing after.
test('the kept instance looks at a line after what was handed over, as a run reads them', () => {
  const kept = page.keptInstance(program);
  const bytes = (text) => new TextEncoder().encode(text);
  const { Slip } = page.contract;
  for (const [handed, line, slip, corrections] of [
    [[], '1,5 2\n', Slip.DecimalComma, ['1.5 2']],
    [['1 2\r\n'], '3 4,5\n', Slip.DecimalComma, ['3 4.5']],
    [['1', ' 2\r\n', '3\r\n'], '4,5\n', Slip.DecimalComma, ['4.5']],
    [['1 2\n'], '(3; 4)\n', Slip.Parentheses, ['3 4']],
    [['1 2\n'], '3 4\n', Slip.None, []],
    [[], '\u22123 4\n', Slip.MinusSign, ['-3 4']],
  ]) {
    const found = kept.checkLine(handed.map(bytes), bytes(line));
    assert.equal(found.slip, slip, line);
    assert.equal(JSON.stringify(found.corrections), JSON.stringify(corrections), line);
    assert.equal(found.advice === '', slip === Slip.None, line);
  }
  const first = run([entry('1 0 4 1\n')]).picture;
  assert.ok(kept.redraw(first.state, {}, 0).complete);
});

// A module whose one export, f, traps at once: (module (func (export "f") unreachable)).
const trappingModule = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 5, 1, 1, 102, 0, 0, 10, 5, 1, 3, 0, 0, 11,
]);

// A call cut short leaves the module's stack pointer where the call had moved it: an
// instance used again after that has less stack each time, a few kilobytes a failure, and
// soon none. Failures enough to use the stack up many times over, each made in the middle of
// a redraw by the picture's import, by an exception of the page's and by a trap.
test('after a failed call, the kept instance draws and counts as a fresh one', () => {
  const first = run([entry('1 0 4 1\n')]).picture;
  const zoom = { zoomSteps: 4, anchorX: 10, anchorY: 20 };
  const expected = JSON.stringify(page.keptInstance(program).redraw(first.state, zoom, 0).calls);
  const newPicture = page.newPicture;
  const trap = new WebAssembly.Instance(new WebAssembly.Module(trappingModule)).exports.f;
  for (const [label, fault, error] of [
    [
      'an exception',
      () => {
        throw new Error('broken on purpose');
      },
      /broken on purpose/,
    ],
    ['a trap', trap, WebAssembly.RuntimeError],
  ]) {
    const drawing = page.keptInstance(program);
    assert.equal(JSON.stringify(drawing.redraw(first.state, zoom, 0).calls), expected, `${label}: before`);
    page.newPicture = () => Object.assign(newPicture(), { segment: fault });
    try {
      for (let i = 0; i < stackSize / 1024; i++)
        assert.throws(() => drawing.redraw(first.state, zoom, 0), error, label);
    } finally {
      page.newPicture = newPicture;
    }
    assert.equal(JSON.stringify(drawing.redraw(first.state, zoom, 0).calls), expected, `${label}: after`);
    assert.equal(drawing.writeCount(1048576), '1048576', `${label}: a count after`);
  }
});

// The page's runs take turns on one instance (reusedInstance), set back before each. A run
// on it must give exactly what a run on an instance of its own gives: after every kind of
// run before it, after a run that failed halfway through (here an import that throws, as a
// page's failure would), and after a run that grew the memory, which cannot shrink back.
test('runs on the one instance set back give what runs on instances of their own give', () => {
  const instances = page.reusedInstance();
  const everything = (result) =>
    JSON.stringify([result.segments, result.event, result.picture.calls, result.explanation.calls]);
  const inputs = dialogueTable().map(({ input }) => [
    { bytes: Uint8Array.from(input, (c) => c.charCodeAt(0)), echo: input, duringPause: false },
  ]);
  inputs.push([entry('1 0\n'), entry('4 1\n'), entry('x', true)], [entry(`${'9'.repeat(70000)} 1,5\n`)]);
  for (const [index, entries] of inputs.entries()) {
    const alone = everything(page.runDialogue(program, entries, () => 400));
    assert.equal(everything(page.runDialogue(program, entries, () => 400, instances)), alone, `input ${index}`);
    if (index % 7 === 0) {
      // Halfway: the picture's width, asked for once the answer is known, throws.
      const before = instances.take(program, null);
      instances.release(false);
      const failed = page.runDialogue(
        program,
        entries,
        () => {
          throw new Error('the page failed');
        },
        instances,
      );
      if (failed.event === PageEvent.failed) {
        assert.notEqual(instances.take(program, null), before, 'after a failure, a new instance');
        instances.release(false);
      } else {
        assert.equal(failed.pictureWidth, 0, `input ${index}`);
      }
    }
    if (index % 11 === 0) {
      const grown = instances.take(program, null);
      grown.memory.grow(1);
      instances.release(false);
      assert.notEqual(instances.take(program, null), grown, 'a grown memory is let go, with its instance');
      instances.release(false);
    }
  }
  // And the instance itself: set back after all those runs, it holds exactly what a new
  // instance holds, in its memory and in its stack pointer, before the module sets itself up.
  const stubs = new Proxy({}, { get: () => () => 0 });
  const reused = instances.take(program, null);
  instances.release(false);
  const memory = new WebAssembly.Memory({ initial: reused.memory.buffer.byteLength / 65536 });
  const fresh = new WebAssembly.Instance(program, {
    env: { memory },
    wasi_snapshot_preview1: stubs,
    retta_page: stubs,
  }).exports;
  const asNew = () => [
    Buffer.from(reused.memory.buffer).equals(Buffer.from(memory.buffer)),
    reused.exports.__stack_pointer.value === fresh.__stack_pointer.value,
  ];
  // A run that stops in a read leaves both elsewhere, so the check can fail.
  assert.equal(page.runDialogue(program, inputs[3], () => 400, instances).event, PageEvent.paused);
  assert.deepEqual(asNew(), [false, false], 'after a run');
  assert.equal(instances.take(program, null), reused, 'the same instance');
  assert.deepEqual(asNew(), [true, true], 'set back');
  instances.release(false);
  assert.equal(reused.memory.buffer.byteLength, vm.runInContext('moduleMemoryPages * 65536', page));
});

// WebAssembly has no guard page: the stack the page's module uses, answer, picture and
// explanation included, is measured on the heaviest inputs, as for the console program.
test('the page module stays well inside its stack', () => {
  const unused = 0xa5;
  const memories = [];
  const Instance = WebAssembly.Instance;
  // Every instance the page makes gets its stack painted first; it grows down from stackSize.
  WebAssembly.Instance = function (module, imports) {
    const instance = new Instance(module, imports);
    new Uint8Array(imports.env.memory.buffer, 0, stackSize).fill(unused);
    memories.push(imports.env.memory);
    return instance;
  };
  try {
    for (const input of [
      '1 0 4 1\n',
      '1.2345678901234567e-45 9.8765432109876543e38 -1.1111111111111111e-40 2.2222222222222222e37\n',
      '0.1234567890123456789 1e-300 7e37 -0.00000000000000001234567\n',
      `${'9'.repeat(70000)} 1,5\n`,
    ]) {
      memories.length = 0;
      assert.equal(run([entry(input)]).event, PageEvent.paused, input.slice(0, 40));
      const stack = new Uint8Array(memories[0].buffer, 0, stackSize);
      const deepest = stack.findIndex((byte) => byte !== unused);
      const used = deepest < 0 ? 0 : stackSize - deepest;
      assert.ok(used < stackSize / 2, `${input.slice(0, 40)}: ${used} bytes of stack of ${stackSize}`);
      console.log(`${input.slice(0, 40).trim()}: ${used} bytes of stack`);
    }
  } finally {
    WebAssembly.Instance = Instance;
  }
});
