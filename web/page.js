// The page around the program: it hands the program what is typed into the field, shows
// what the program writes, draws the picture the program lays out, and moves through the
// page's states (page_states.js). The program reads, computes, lays out and prints every
// number; nothing here does.
/* global PageState, PageEvent, move, compileProgram, runDialogue, showPicture, showExplanation, clearExplanation, showDialogue */

const elements = {
  log: document.getElementById('console'),
  form: document.getElementById('entry-form'),
  field: document.getElementById('entry'),
  again: document.getElementById('again'),
  status: document.getElementById('status'),
  figure: document.getElementById('figure'),
  svg: document.getElementById('picture'),
  caption: document.getElementById('picture-note'),
  explanation: document.getElementById('explanation'),
  readings: document.getElementById('readings'),
  steps: document.getElementById('steps'),
  forms: document.getElementById('exact-forms'),
  remarks: document.getElementById('exact-remarks'),
};

const messages = Object.freeze({
  [PageState.failed]: 'Si è verificato un errore e il programma si è fermato. Premi Ricomincia per ripartire.',
  [PageState.unsupported]:
    'Questa pagina ha bisogno di WebAssembly, che in questo browser è disattivato (lo disattiva, per esempio, ' +
    'la modalità di isolamento di Safari). Attivalo, oppure apri la pagina con un altro browser.',
});

// Keys that, at the pause, keep doing what the browser does with them and leave the pause
// as it is: the modifiers and locks, Tab, and (below) function keys and any key pressed
// with Ctrl, Alt or Meta: copying, finding, reloading and the like.
const keysThatKeepThePause = new Set([
  'Shift',
  'Control',
  'Alt',
  'AltGraph',
  'Meta',
  'OS',
  'Hyper',
  'Super',
  'Fn',
  'FnLock',
  'Symbol',
  'SymbolLock',
  'CapsLock',
  'NumLock',
  'ScrollLock',
  'Tab',
  'Dead',
  'Process',
  'Unidentified',
  'ContextMenu',
]);
const endsThePause = (event) =>
  !event.ctrlKey &&
  !event.altKey &&
  !event.metaKey &&
  !/^F\d+$/.test(event.key) &&
  !keysThatKeepThePause.has(event.key);
// A press and release closer together than this, in CSS pixels, is a tap; farther apart,
// a drag, which selects text.
const tapDistance = 6;

const encoder = new TextEncoder();
let state = PageState.asking;
let program = null;
// Everything handed over to the program since the run began, oldest first (program.js).
let entries = [];
let shown = [];

function enter(next) {
  state = next;
  const { field, again, status } = elements;
  field.disabled = state !== PageState.asking;
  again.hidden = state !== PageState.ended && state !== PageState.failed;
  status.hidden = messages[state] === undefined;
  status.textContent = messages[state] ?? '';
  if (!again.hidden) again.focus();
}

function fail(error) {
  console.error(error);
  if (state !== PageState.unsupported) enter(move(state, PageEvent.failed));
}

// Every handler runs through this: whatever goes wrong, the page says so and offers a new
// run rather than stopping silently.
const guarded =
  (handler) =>
  (...args) => {
    try {
      handler(...args);
    } catch (error) {
      fail(error);
    }
  };

function update({ segments, event, picture, explanation, failure }) {
  shown = showDialogue(elements.log, shown, segments);
  if (picture.complete && elements.figure.hidden) {
    showPicture(elements, picture);
    elements.figure.hidden = false;
  }
  if (explanation.complete && elements.explanation.hidden) showExplanation(elements, explanation);
  if (failure) console.error(failure);
  enter(move(state, event));
}

// Hands the program `bytes`, shown in the dialogue as `echo` once the program reads them;
// no bytes at all stand for the end of the input.
function hand(bytes, echo) {
  entries.push({ bytes, echo, duringPause: state === PageState.paused });
  update(runDialogue(program, entries));
}

function start() {
  entries = [];
  shown = [];
  elements.log.textContent = '';
  elements.svg.replaceChildren();
  elements.caption.textContent = '';
  elements.figure.hidden = true;
  clearExplanation(elements);
  elements.field.focus();
  update(runDialogue(program, entries));
}

elements.form.addEventListener(
  'submit',
  guarded((event) => {
    event.preventDefault();
    if (state !== PageState.asking) return;
    const { field } = elements;
    const words = field.value;
    field.value = '';
    hand(encoder.encode(`${words}\n`), `${words}\n`);
  }),
);

// As at a console: Ctrl+D hands over the line without a line end, or on an empty line
// ends the input; Ctrl+Z hands over the line and the byte that ends a Windows console's
// input.
elements.field.addEventListener(
  'keydown',
  guarded((event) => {
    if (state !== PageState.asking || !event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    if (key !== 'd' && key !== 'z') return;
    event.preventDefault();
    const { field } = elements;
    const words = field.value;
    field.value = '';
    if (key === 'z') hand(encoder.encode(`${words}\x1a`), `${words}^Z`);
    else if (words !== '') hand(encoder.encode(words), words);
    else hand(new Uint8Array(0), '');
  }),
);

const endPause = () => hand(encoder.encode('\n'), '');

document.addEventListener(
  'keydown',
  guarded((event) => {
    if (state !== PageState.paused || event.defaultPrevented || !endsThePause(event)) return;
    event.preventDefault();
    endPause();
  }),
);

let press = null;
document.addEventListener('pointerdown', (event) => {
  press = state === PageState.paused && event.isPrimary ? { x: event.clientX, y: event.clientY } : null;
});
document.addEventListener('pointercancel', () => {
  press = null;
});
document.addEventListener(
  'pointerup',
  guarded((event) => {
    const tap = press !== null && Math.hypot(event.clientX - press.x, event.clientY - press.y) < tapDistance;
    press = null;
    if (state === PageState.paused && tap) endPause();
  }),
);

elements.again.addEventListener(
  'click',
  guarded(() => {
    enter(move(state, PageEvent.restart));
    start();
  }),
);

guarded(() => {
  try {
    program = compileProgram();
  } catch (error) {
    // No WebAssembly at all (turned off), or none that this page may compile.
    if (typeof WebAssembly === 'object') console.error(error);
    enter(move(state, PageEvent.unsupported));
    return;
  }
  elements.form.hidden = false;
  start();
})();
