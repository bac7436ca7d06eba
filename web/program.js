// The program, built for the page, and the two ways the page runs it.
//
// The dialogue: a browser cannot stop a program in the middle of a read, so the page runs
// the program anew, from the start, over everything handed over so far, each time more is
// handed over. It is deterministic, so each run repeats the earlier runs' output exactly
// and goes on from there, up to where it asks for more than it has been given: the page
// waits there as a console waits in a read, without holding up the browser. A run takes
// milliseconds, on an instance as fresh as a new one each time, since a run that stopped in
// a read cannot be resumed.
//
// The picture: an instance kept for drawing, which lays the picture out again for a view
// and a gesture without running the dialogue again, and writes the counts in the page's
// own sentences, and looks at a line before it is handed over; made anew after anything
// failed.
/* global PageEvent, newPicture, newExplanation, moduleMemoryPages */
/* exported compileProgram, reusedInstance, runDialogue, keptInstance */

// The module, embedded in the page as its gzip in base64 text (`text`): decoded, then
// decompressed and compiled by the browser, while the page is already shown and takes keys.
// Resolves to the compiled module. Each step is a task of its own, so that none holds up the
// page for long on a slow phone: the decompression, which runs on the page's own thread, is
// fed a part at a time. The bytes go straight into it (a Blob around them would cost a round
// trip to the browser's own process).
async function compileProgram(text) {
  const nextTask = () => new Promise((resolve) => setTimeout(resolve));
  const packed = Uint8Array.fromBase64
    ? Uint8Array.fromBase64(text)
    : Uint8Array.from(atob(text), (character) => character.charCodeAt(0));
  const unpacking = new DecompressionStream('gzip');
  const unpacked = new Response(unpacking.readable).arrayBuffer();
  // A fault in the data shows where the output is awaited, below.
  unpacked.catch(() => {});
  const input = unpacking.writable.getWriter();
  const partSize = 32768;
  try {
    for (let start = 0; start < packed.length; start += partSize) {
      await nextTask();
      await input.write(packed.subarray(start, start + partSize));
    }
    await input.close();
  } catch {
    // the same fault, shown below
  }
  const bytes = await unpacked;
  await nextTask();
  return WebAssembly.compile(bytes);
}

const wasiErrors = Object.freeze({ badFileDescriptor: 8, notImplemented: 52 });
// The C library's printf, which writes the program's numbers, brings with it the closing and
// seeking of its streams, which the program never does.
const unusedStreamCalls = Object.freeze({
  fd_close: () => wasiErrors.badFileDescriptor,
  fd_seek: () => wasiErrors.badFileDescriptor,
});

// A new memory for an instance of the module, which imports its memory.
const newMemory = () => new WebAssembly.Memory({ initial: moduleMemoryPages });

// The module's texts, read out of its memory while a call lasts. Most are a few ASCII bytes
// (a formula's numbers and signs come one by one), which are quicker to take as they are
// than through the decoder. One view of the memory serves until the memory grows, which
// gives it a new buffer.
function memoryReader(instanceMemory) {
  const decoder = new TextDecoder();
  let bytes = new Uint8Array(0);
  return (address, length) => {
    const buffer = instanceMemory().buffer;
    if (bytes.buffer !== buffer) bytes = new Uint8Array(buffer);
    if (address < 0 || address + length > bytes.length)
      throw new RangeError(`a text beyond the module's memory, at ${address}`);
    if (length <= 16) {
      let text = '';
      for (let i = address; i < address + length; i++) {
        if (bytes[i] >= 0x80) return decoder.decode(bytes.subarray(address, address + length));
        text += String.fromCharCode(bytes[i]);
      }
      return text;
    }
    return decoder.decode(bytes.subarray(address, address + length));
  };
}

// The page's imports of the picture, each forwarded, with its texts decoded, to the
// method of the same name of the picture that `picture()` gives; `width()` is how many
// CSS pixels the page has for the picture.
function pictureImports(picture, text, width) {
  return {
    picture_width: width,
    picture_begin: (left, top, width, height, fontSize) => picture().begin({ left, top, width, height }, fontSize),
    picture_view: (x1, y1, x2, y2, centreX, centreY, scale, canZoomIn, canZoomOut) =>
      picture().view({ x1, y1, x2, y2, centreX, centreY, scale }, { in: canZoomIn === 1, out: canZoomOut === 1 }),
    picture_title: (address, length) => picture().title(text(address, length)),
    picture_rectangle: (role, x, y, width, height) => picture().rectangle(role, { x, y, width, height }),
    picture_segment: (role, axis, x1, y1, x2, y2) => picture().segment(role, axis, { x1, y1, x2, y2 }),
    picture_marker: (role, x, y, radius) => picture().marker(role, { x, y, radius }),
    picture_text: (role, axis, x, y, anchor, address, length) =>
      picture().text(role, axis, { x, y }, anchor, text(address, length)),
    picture_note: (why, address, length) => picture().note(why, text(address, length)),
    picture_end: () => picture().end(),
  };
}

// The page's imports of the explanation, forwarded like the picture's to `explanation()`.
function explanationImports(explanation, text) {
  return {
    explanation_begin: () => explanation().begin(),
    explanation_reading: (coordinate, address, length) => explanation().reading(coordinate, text(address, length)),
    explanation_note: (coordinate, kind, address, length) =>
      explanation().note(coordinate, kind, text(address, length)),
    explanation_step: (address, length) => explanation().step(text(address, length)),
    explanation_form: (form, labelAddress, labelLength, address, length) =>
      explanation().form(form, text(labelAddress, labelLength), text(address, length)),
    explanation_remark: (address, length) => explanation().remark(text(address, length)),
    explanation_exact_step: (address, length) => explanation().exactStep(text(address, length)),
    explanation_math: (kind, address, length, subscript) => explanation().math(kind, text(address, length), subscript),
    explanation_math_end: (address, length) => explanation().mathEnd(text(address, length)),
    explanation_end: () => explanation().end(),
  };
}

class Waiting {}

// The calls that an instance on `memory` makes in a run of the dialogue, each forwarded to
// the run under way, which `current()` gives (runDialogue).
function dialogueImports(current, memory) {
  const text = memoryReader(() => memory);
  const buffers = (iovs, count) => {
    const view = new DataView(memory.buffer);
    const list = [];
    for (let i = 0; i < count; i++) {
      const address = view.getUint32(iovs + 8 * i, true);
      list.push(new Uint8Array(memory.buffer, address, view.getUint32(iovs + 8 * i + 4, true)));
    }
    return list;
  };
  const wasi = {
    fd_read(fd, iovs, count, readAddress) {
      if (fd !== 0) return wasiErrors.badFileDescriptor;
      const run = current();
      if (run.entry === run.entries.length) throw new Waiting();
      const { bytes, echo } = run.entries[run.entry];
      if (run.offset === 0 && echo) run.say(true, echo);
      let total = 0;
      for (const buffer of buffers(iovs, count)) {
        const part = bytes.subarray(run.offset, run.offset + buffer.length);
        buffer.set(part);
        run.offset += part.length;
        total += part.length;
      }
      if (run.offset === bytes.length) {
        run.entry++;
        run.offset = 0;
      }
      new DataView(memory.buffer).setUint32(readAddress, total, true);
      return 0;
    },
    fd_write(fd, iovs, count, writtenAddress) {
      if (fd !== 1 && fd !== 2) return wasiErrors.badFileDescriptor;
      const run = current();
      let total = 0;
      for (const buffer of buffers(iovs, count)) {
        run.say(false, run.output.decode(buffer, { stream: true }));
        total += buffer.length;
      }
      new DataView(memory.buffer).setUint32(writtenAddress, total, true);
      return 0;
    },
    poll_oneoff: () => wasiErrors.notImplemented, // reads here never have to wait
    ...unusedStreamCalls,
  };
  const flow = {
    // As a terminal does at a pause: what was handed over before it is thrown away.
    paused() {
      const run = current();
      run.paused = true;
      while (run.entry < run.entries.length && !run.entries[run.entry].duringPause) run.entry++;
      run.offset = 0;
    },
    ended() {
      current().ended = true;
    },
  };
  return {
    env: { memory },
    wasi_snapshot_preview1: wasi,
    retta_page: {
      ...flow,
      ...pictureImports(
        () => current().picture,
        text,
        () => {
          const run = current();
          return (run.pictureWidth = run.width());
        },
      ),
      ...explanationImports(() => current().explanation, text),
      count_written() {}, // a run writes no count for the page, nor checks a line
      line_advice() {},
      line_correction() {},
    },
  };
}

// The instance that runs of the dialogue take turns on, one run at a time: `take(program,
// run)` gives it, { exports, memory }, as new, its calls forwarded to `run`; `release(failed)`
// once the run is over. A run stands on a fresh instance, as a program in a console starts
// from nothing; but an answer came a tenth sooner without a new instance for each run, and a
// new memory for each cost more than the run itself (the browser reserves a large range of
// addresses for each, and soon collects the last ones). So the instance is set back instead,
// to exactly what it was when it was made: its memory to the copy taken then, which holds
// the module's data and zeros, and its stack pointer, the module's only global, to where it
// began. Nothing else of an instance changes as it runs: its table is never written, and its
// segments are all written once, as it is made (the contract's test checks all three). A run
// that failed leaves the next one a new instance all the same, as a precaution that costs
// little, failures being rare; so does one that grew the memory, which cannot shrink back
// (the module never grows it itself).
function reusedInstance() {
  let made = null; // { program, exports, memory, image, stackStart }
  let current = null;
  return {
    take(program, run) {
      current = run;
      if (made !== null && made.program === program && made.memory.buffer.byteLength === made.image.length) {
        new Uint8Array(made.memory.buffer).set(made.image);
        made.exports.__stack_pointer.value = made.stackStart;
        return made;
      }
      made = null; // until the new one is complete
      const memory = newMemory();
      const { exports } = new WebAssembly.Instance(
        program,
        dialogueImports(() => current, memory),
      );
      const image = new Uint8Array(memory.buffer).slice();
      made = { program, exports, memory, image, stackStart: exports.__stack_pointer.value };
      return made;
    },
    release(failed) {
      current = null;
      if (failed) made = null;
    },
  };
}

// Runs the dialogue from the start over `entries`, everything handed over so far, oldest
// first: { bytes, echo, duringPause }, where `echo` is what the dialogue shows of the
// bytes once the program reads them and `duringPause` marks what was handed over after
// the program began its pause. No bytes stand for the end of the input.
//
// Returns what the dialogue shows, as segments of the program's words and of what was
// typed; how the run stopped, as the page's event: waiting (for input), paused, ended,
// or failed with the error in `failure`; and `picture` and `explanation`, new ones
// (picture_drawing.js, explanation_drawing.js) that hold the answer's once the program has
// given them, the picture laid out for `width()` CSS pixels, which `pictureWidth` then
// holds (0 when the run asked for none). The run's instance is one of its own, or the one
// that `instances` (reusedInstance) gives.
function runDialogue(program, entries, width, instances = reusedInstance()) {
  const segments = [];
  const run = {
    entries,
    entry: 0, // where the program reads next: which entry, and how far into it
    offset: 0,
    paused: false,
    ended: false,
    output: new TextDecoder(),
    say(typed, words) {
      const last = segments[segments.length - 1];
      if (last && last.typed === typed) last.text += words;
      else segments.push({ typed, text: words });
    },
    picture: newPicture(),
    explanation: newExplanation(),
    width,
    pictureWidth: 0,
  };
  let failure = null;
  try {
    const { exports } = instances.take(program, run);
    exports._initialize();
    exports.run();
  } catch (error) {
    if (!(error instanceof Waiting)) failure = error;
  }
  instances.release(failure !== null);
  const { picture, explanation, pictureWidth, ended, paused } = run;
  const event = failure ? PageEvent.failed : ended ? PageEvent.ended : paused ? PageEvent.paused : PageEvent.waiting;
  return { segments, event, picture, explanation, failure, pictureWidth };
}

// The program kept for drawing: `redraw(state, gesture, width)` returns a new picture of
// `state` (what picture_view handed over, passed back as it came) after `gesture`, in CSS
// pixels of the picture as shown: { panX, panY, zoomSteps, anchorX, anchorY }, any of them
// left out being 0, but the anchor, which is then the middle of the view; for a page with
// `width` CSS pixels for it. `writeCount(count)` returns the text of a count, as the program
// writes it.
//
// Its instance is made when first needed, and made anew after any call that failed: a trap,
// or an exception thrown by one of the page's imports, leaves the call half done, with the
// module's stack pointer where the call had moved it and never gave back, so that instance
// is not to be trusted with another call (a few such calls use up its whole stack).
// `drop()` lets the instance go all the same, for the page to do after any failure of its own.
function keptInstance(program) {
  let instance = null;
  let picture = null;
  let written = '';
  let width = 0;
  let input = null; // what check_line reads: { parts, part, offset }
  let check = null; // what it found
  const make = () => {
    const memory = newMemory();
    const text = memoryReader(() => memory);
    const made = new WebAssembly.Instance(program, {
      env: { memory },
      wasi_snapshot_preview1: {
        fd_read(fd, iovs, count, readAddress) {
          if (fd !== 0 || input === null) return wasiErrors.badFileDescriptor;
          const view = new DataView(memory.buffer);
          let total = 0;
          for (let i = 0; i < count && input.part < input.parts.length; i++) {
            const address = view.getUint32(iovs + 8 * i, true);
            const length = view.getUint32(iovs + 8 * i + 4, true);
            const bytes = input.parts[input.part].subarray(input.offset, input.offset + length);
            new Uint8Array(memory.buffer, address, bytes.length).set(bytes);
            input.offset += bytes.length;
            total += bytes.length;
            if (input.offset === input.parts[input.part].length) {
              input.part++;
              input.offset = 0;
            }
          }
          view.setUint32(readAddress, total, true);
          return 0;
        },
        fd_write: () => wasiErrors.badFileDescriptor,
        poll_oneoff: () => wasiErrors.notImplemented,
        ...unusedStreamCalls,
      },
      retta_page: {
        paused() {},
        ended() {},
        ...pictureImports(
          () => picture,
          text,
          () => width,
        ),
        ...explanationImports(() => newExplanation(), text),
        count_written: (address, length) => (written = text(address, length)),
        line_advice: (slip, address, length) => (check = { slip, advice: text(address, length), corrections: [] }),
        line_correction: (address, length) => check.corrections.push(text(address, length)),
      },
    });
    made.exports._initialize();
    return made.exports;
  };
  // Calls `work` with the instance's exports, the instance let go if anything goes wrong.
  const call = (work) => {
    try {
      instance ??= make();
      return work(instance);
    } catch (error) {
      instance = null;
      throw error;
    }
  };
  return {
    redraw(state, gesture, availableWidth) {
      return call((exports) => {
        picture = newPicture();
        width = availableWidth;
        const { panX = 0, panY = 0, zoomSteps = 0, anchorX = NaN, anchorY = NaN } = gesture;
        const { x1, y1, x2, y2, centreX, centreY, scale } = state;
        exports.redraw(x1, y1, x2, y2, centreX, centreY, scale, panX, panY, zoomSteps, anchorX, anchorY, width);
        return picture;
      });
    },
    // A new picture of the points of `state`, in the smallest view that shows the axes, the
    // points and where the line crosses the axes.
    showAxes(state, availableWidth) {
      return call((exports) => {
        picture = newPicture();
        width = availableWidth;
        const { x1, y1, x2, y2 } = state;
        exports.show_axes(x1, y1, x2, y2, width);
        return picture;
      });
    },
    writeCount(count) {
      return call((exports) => {
        exports.write_count(count);
        return written;
      });
    },
    // How the program would read `line` after `handed`, the runs of bytes handed over so far in
    // this run: { slip, advice, corrections }, the slip being Slip.None for a line that goes
    // as it is.
    checkLine(handed, line) {
      return call((exports) => {
        // The reader counts the input without its carriage returns.
        let lineStart = 0;
        for (const bytes of handed) {
          lineStart += bytes.length;
          for (let at = bytes.indexOf(0x0d); at !== -1; at = bytes.indexOf(0x0d, at + 1)) lineStart--;
        }
        input = { parts: [...handed, line].filter((bytes) => bytes.length > 0), part: 0, offset: 0 };
        try {
          exports.check_line(lineStart);
        } finally {
          input = null;
        }
        return check;
      });
    },
    drop() {
      instance = null;
    },
  };
}
