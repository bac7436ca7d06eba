#!/usr/bin/env -S node --no-warnings
// Runs a WASI command module under Node's WASI, with this process's standard handles, the
// way a user runs it with any WASI runtime:
//
//   tests/wasi_run.mjs build-wasm/retta.wasm [ARGUMENTS...]
//
// Exits with the module's exit status. (--no-warnings: Node calls its WASI experimental,
// on standard error, which would otherwise be mixed with the program's.)
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

const [modulePath, ...args] = process.argv.slice(2);
const wasi = new WASI({ version: 'preview1', args: [modulePath, ...args], env: {}, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
