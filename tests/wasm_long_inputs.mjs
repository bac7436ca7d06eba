// The WebAssembly program on inputs far longer than its read buffer: the same result
// lines as everywhere, the same linear memory whatever the input's length, and a stack
// that stays well inside the one the module was linked with. WebAssembly has no guard
// page, so an overflow must be ruled out by measuring, not by waiting for a crash.
//
//   RETTA_WASM=build-wasm32/retta.wasm RETTA_WASM_STACK_SIZE=65536 node --test tests/wasm_long_inputs.mjs
import assert from 'node:assert/strict';
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { WASI } from 'node:wasi';

const modulePath = process.env.RETTA_WASM;
const stackSize = Number(process.env.RETTA_WASM_STACK_SIZE);
const headY = 'La retta che passa per i due punti ha equazione:  y = ';
const prompts =
  'Inserisci le coordinate del primo punto per cui passa la retta (x y):  ' +
  'Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ';
const unused = 0xa5; // what the stack is painted with before the run

// Runs the module on `input`; returns its output, exit status, the bytes of stack it
// touched and the size its memory ended at.
async function run(module, input) {
  const folder = mkdtempSync(join(tmpdir(), 'retta-wasm-'));
  try {
    writeFileSync(join(folder, 'in'), input);
    const stdin = openSync(join(folder, 'in'), 'r');
    const stdout = openSync(join(folder, 'out'), 'w');
    const wasi = new WASI({ version: 'preview1', args: ['retta'], env: {}, stdin, stdout, returnOnExit: true });
    const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
    // The stack comes first in memory and grows down from stackSize towards 0.
    new Uint8Array(instance.exports.memory.buffer, 0, stackSize).fill(unused);
    const status = wasi.start(instance);
    closeSync(stdin);
    closeSync(stdout);
    const stack = new Uint8Array(instance.exports.memory.buffer, 0, stackSize);
    const deepest = stack.findIndex((byte) => byte !== unused);
    return {
      output: readFileSync(join(folder, 'out'), 'latin1'),
      status,
      stackUsed: deepest < 0 ? 0 : stackSize - deepest,
      memory: instance.exports.memory.buffer.byteLength,
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('long inputs', async () => {
  assert.ok(modulePath && stackSize > 0, 'set RETTA_WASM and RETTA_WASM_STACK_SIZE');
  const module = await WebAssembly.compile(readFileSync(modulePath));
  const size = 64 << 20;
  const bufferSize = 64 << 10;
  const rows = [
    ['a short dialogue', '1 0\n4 1\n', headY + '0.333333 * x + -0.333333'],
    [
      'one number just longer than the read buffer',
      '1' + '0'.repeat(bufferSize) + `e-${bufferSize} 2 3 5\n`,
      headY + '1.5 * x + 0.5',
    ],
    ['64 MiB of digits', '1' + '0'.repeat(size) + `e-${size} 2 3 5\n`, headY + '1.5 * x + 0.5'],
    ['64 MiB of blanks', ' '.repeat(size) + '1 0 4 1\n', headY + '0.333333 * x + -0.333333'],
    ['64 MiB of line ends', '\r\n'.repeat(size / 2) + '1 0 4 1\n', headY + '0.333333 * x + -0.333333'],
    ['64 MiB of one bad number', '-' + '.'.repeat(size), headY + '0'],
  ];
  let memory;
  for (const [label, input, result] of rows) {
    const outcome = await run(module, input);
    console.log(`${label}: ${outcome.stackUsed} bytes of stack of ${stackSize}, memory ${outcome.memory} bytes`);
    assert.equal(outcome.output, prompts + result + '\n', label);
    assert.equal(outcome.status, 0, label);
    // A quarter of the stack at most: room for a compiler or library that needs more.
    assert.ok(
      outcome.stackUsed > 0 && outcome.stackUsed <= stackSize / 4,
      `${label}: ${outcome.stackUsed} bytes of stack`,
    );
    memory ??= outcome.memory;
    assert.equal(outcome.memory, memory, `${label}: memory grew with the input`);
  }
});
