// The page around the program: it hands the program what is typed into the field, shows
// what the program writes, the picture it lays out and its explanation, keeps a link to
// the dialogue, and moves through the page's states (page_states.js). The program reads,
// computes, lays out and prints every number; nothing here does.
//
// The page comes with the program's first prompt already in it, written by the build from a
// run of the program, and takes keys at once: the program is compiled meanwhile, off the
// main thread, and its first run takes in whatever was handed over in the meantime.
/* global PageState, PageEvent, move, compileProgram, reusedInstance, runDialogue, keptInstance, showExplanation, clearExplanation,
   showDialogue, picturePanel, entryField, shortened, entriesOfFragment, linkKeeper, downloadSvg, downloadPng,
   offerInstalling, watchPauseKeys, lineAdvice, copyText, exerciseList, equationOf, afterPaint,
   markScrollingFormulas, workAhead, Slip */

const byId = (id) => document.getElementById(id);
// The elements that take keys and show the state, at once; the others with the rest of the
// page's parts (setUp), a task later: the script's first object for an element of each kind
// costs the browser a while, better spent once the page is shown.
const elements = {
  log: byId('console'),
  form: byId('entry-form'),
  field: byId('entry'),
  pasteNote: byId('paste-note'),
  again: byId('again'),
  status: byId('status'),
};

const messages = Object.freeze({
  [PageState.failed]: 'Si è verificato un errore e il programma si è fermato. Premi Ricomincia per ripartire.',
  [PageState.unsupported]:
    'Questa pagina ha bisogno di WebAssembly, che in questo browser è disattivato (lo disattiva, per esempio, ' +
    'la modalità di isolamento di Safari) o manca. Attivalo, oppure apri la pagina con un altro browser.',
});

const decoder = new TextDecoder();
let state = PageState.loading;
let program = null;
let kept = null; // the program kept for drawing and counts (program.js)
const runs = reusedInstance(); // the instance the runs take turns on (program.js)
// Everything handed over to the program since the run began, oldest first (program.js).
let entries = [];
// What the dialogue shows now: at first the prompt the page came with.
let shown = [...elements.log.children].map((span) => ({
  typed: span.classList.contains('typed'),
  text: span.textContent,
}));
// What was handed over while the program was made ready, oldest first ({ bytes,
// endedByCtrlD }), for its first run.
const early = [];

const writeCount = (count) => kept.writeCount(count);

// How many CSS pixels wide the page can show the picture: the width of the figure, which
// the style sheet sets; measured while it is hidden by showing it for the moment. A
// measure costs a layout of the whole page, so it is taken ahead, at the next frame after
// the first key in the field, and Enter finds it ready. A change of the page's size takes
// it again, ahead, if it was taken; if not (while the page loads, say), the first key will.
let measuredWidth = null;
function measurePictureWidth() {
  const { figure } = elements;
  if (!figure.hidden) return figure.clientWidth;
  figure.hidden = false;
  const width = figure.clientWidth;
  figure.hidden = true;
  return width;
}
function pictureWidth() {
  measuredWidth ??= measurePictureWidth();
  return measuredWidth;
}
function measureAhead() {
  measuredWidth = null;
  requestAnimationFrame(() => {
    if (elements.figure) measuredWidth ??= measurePictureWidth();
  });
}
function sizeChanged() {
  if (measuredWidth === null) return;
  measureAhead();
}

// A visit's first answer would take several times as long as later ones: the browser
// compiles the script's functions and the module's the first time each runs. So, once the
// program is ready, at the first pause in typing (a person thinking, or reading the next
// prompt), and then when the browser is idle, an example runs through the program and the
// line's check, and what it makes is thrown away. Not at load, where it would hold up a slow
// phone's first moments, nor between two keys, whose echo it would hold up.
const pauseInTyping = 400; // ms without a key
let warmedUp = false;
let warmUpTimer = 0;
function warmUpAtPause() {
  if (warmedUp || state !== PageState.asking) return;
  clearTimeout(warmUpTimer);
  warmUpTimer = setTimeout(() => (window.requestIdleCallback ?? setTimeout)(warmUp), pauseInTyping);
}
function warmUp() {
  // Not once the answer is out, or the page is elsewhere: a later key asks again.
  if (warmedUp || state !== PageState.asking) return;
  warmedUp = true;
  try {
    const example = new TextEncoder().encode('1.5 -2\n3.25 4\n');
    const entries = [{ bytes: example, echo: '', endedByCtrlD: false, duringPause: false }];
    const { failure } = runDialogue(program, entries, pictureWidth, runs);
    // The same would fail in earnest, and be reported then; here it is only logged.
    if (failure) console.error(failure);
    kept.checkLine([], example.subarray(0, example.indexOf(0x0a) + 1));
  } catch (error) {
    console.error(error);
    kept.drop();
  }
}

// Every change of state comes from `move`: the table in page_states.js says which there are.
function enter(next) {
  state = next;
  // On the page's root element too, for tools (and tests) to see.
  document.documentElement.dataset.state = state;
  const { form, field: input, again, status } = elements;
  input.disabled = state !== PageState.asking && state !== PageState.loading;
  form.hidden = state === PageState.unsupported;
  again.hidden = state !== PageState.ended && state !== PageState.failed;
  status.hidden = messages[state] === undefined;
  status.textContent = messages[state] ?? '';
  if (!again.hidden) again.focus();
}

// Whatever failed may have left the program kept for drawing in the middle of a call, so it
// is made anew for the next picture.
function fail(error) {
  console.error(error);
  kept?.drop();
  enter(move(state, PageEvent.failed));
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

let link = null; // page_link.js, made by setUp
let picture = null; // picture_panel.js, made by setUp
let advice = null; // line_advice.js, made by setUp
let exercises = null; // exercises.js, made by setUp
const field = entryField(
  elements,
  () => state === PageState.asking || state === PageState.loading,
  guarded((bytes, endedByCtrlD) => hand(bytes, endedByCtrlD)),
  writeCount,
  () => kept !== null,
  (line, bytes) => advice?.approve(line, bytes) ?? true,
);

function update({ segments, event, picture: drawn, explanation, failure, pictureWidth: width }) {
  shown = showDialogue(elements.log, shown, segments);
  if (drawn.complete && elements.figure.hidden) picture.show(drawn, width);
  if (explanation.complete && elements.explanation.hidden) {
    explanation.copyForm = guarded((words) =>
      copyText(
        words,
        () => (elements.formsNote.textContent = `Copiato: ${words}`),
        () => (elements.formsNote.textContent = `Copia questo testo: ${words}`),
      ),
    );
    showExplanation(elements, explanation);
    afterPaint(guarded(() => markScrollingFormulas(elements)));
  }
  if (failure) {
    // As after any failure (fail): the next picture on a fresh instance.
    console.error(failure);
    kept.drop();
  }
  // A run that reached its answer goes on the list of exercises; not one whose input ended
  // before both points were read, whose answer stands on zeros the user never gave.
  const answered = event === PageEvent.paused && state !== PageState.paused && !explanation.inputEnded;
  enter(move(state, event));
  if (answered) {
    const handed = entries.filter((entry) => !entry.duringPause);
    const equation = equationOf(segments);
    // Once the answer is on the screen: the browser's storage can take milliseconds to write.
    afterPaint(guarded(() => exercises.add(handed, equation)));
  }
}

// What the dialogue shows of what was handed over, once the program reads it: the line, with
// Ctrl+Z's byte as ^Z, and a long one shortened.
function echoOf(bytes) {
  const endsInput = bytes.length > 0 && bytes[bytes.length - 1] === 0x1a;
  return shortened(decoder.decode(endsInput ? bytes.subarray(0, -1) : bytes) + (endsInput ? '^Z' : ''), writeCount);
}

// Hands the program `bytes`, shown in the dialogue once the program reads them; no bytes at
// all stand for the end of the input. Before the program is ready, they wait for it.
function hand(bytes, endedByCtrlD) {
  if (state === PageState.loading) {
    early.push({ bytes, endedByCtrlD });
    return;
  }
  // The key that ends the pause is not shown, as at a terminal.
  const duringPause = state === PageState.paused;
  entries.push({ bytes, echo: duringPause ? '' : echoOf(bytes), endedByCtrlD, duringPause });
  if (!duringPause) link.keep(entries);
  const answer = duringPause || endedByCtrlD ? null : doneAhead(bytes, entries.length - 1)?.answer;
  ahead.drop();
  // Laid out for the width the picture has now, as the run would be.
  const fits = answer && (answer.pictureWidth === 0 || answer.pictureWidth === pictureWidth());
  update(fits ? answer : runDialogue(program, entries, pictureWidth, runs));
}

// The line being typed, looked at and run while the browser is idle, after each change
// (work_ahead.js): Enter then finds both done, where the line and what was handed over
// before it are still the same. Not a long paste held aside, whose run would take long for
// what is seldom handed over unchanged; nor a line with a slip, which the first Enter holds
// back, and the next runs as it is. A run that failed is not kept: its failure is only
// logged, as the example's is (warmUp), and Enter runs the line itself, and reports whatever
// fails then.
const ahead = workAhead();
function planAhead() {
  ahead.plan(() => {
    if (state !== PageState.asking || kept === null || elements.field.readOnly) return null;
    try {
      const line = elements.field.value;
      const bytes = new TextEncoder().encode(`${line}\n`);
      const check = checkLine(line, bytes);
      const entry = { bytes, echo: echoOf(bytes), endedByCtrlD: false, duringPause: false };
      let answer = null;
      if (check === null || check.slip === Slip.None) {
        answer = runDialogue(program, [...entries, entry], pictureWidth, runs);
        if (answer.failure) {
          console.error(answer.failure);
          answer = null;
        }
      }
      return { after: entries, count: entries.length, bytes, check, answer };
    } catch (error) {
      console.error(error);
      return null;
    }
  });
}
// What was done ahead for a line of `bytes` handed over after the first `count` entries.
function doneAhead(bytes, count) {
  const done = ahead.done();
  const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
  return done !== null && done.after === entries && done.count === count && sameBytes(done.bytes, bytes) ? done : null;
}

// How the program would read `line` (encoded with its end as `bytes`) after what was handed
// over in this run, or null when it cannot say (the program is not ready, or its check
// failed): the line then goes as it is.
function checkLine(line, bytes = new TextEncoder().encode(`${line}\n`)) {
  if (state !== PageState.asking || kept === null) return null;
  const done = doneAhead(bytes, entries.length);
  if (done !== null) return done.check;
  try {
    return kept.checkLine(
      entries.map((entry) => entry.bytes),
      bytes,
    );
  } catch (error) {
    console.error(error);
    return null;
  }
}

// Runs the program from the start over `handed` ({ bytes, endedByCtrlD }), as if it was typed.
function run(handed) {
  ahead.drop();
  entries = handed.map(({ bytes, endedByCtrlD }) => ({ bytes, echo: echoOf(bytes), endedByCtrlD, duringPause: false }));
  update(runDialogue(program, entries, pictureWidth, runs));
}

// The program's answer to the input `fragment` stands for, as a run on its own gives it, or
// null where it gives none worth listing (as update); a run that failed throws its failure. The run's picture is not shown, so any
// width will do.
function answerOf(fragment) {
  const handed = entriesOfFragment(fragment).map(({ bytes, endedByCtrlD }) => ({
    bytes,
    echo: '',
    endedByCtrlD,
    duringPause: false,
  }));
  const { segments, event, explanation, failure } = runDialogue(program, handed, () => 320, runs);
  // A run that failed says nothing of the exercise, which stays kept.
  if (failure) throw failure;
  return event === PageEvent.paused && !explanation.inputEnded ? equationOf(segments) : null;
}

// A new run, handed the entries of `fragment` (a link's, or none) as if they were typed.
function start(fragment = '') {
  shown = [];
  elements.log.textContent = '';
  elements.linkNote.textContent = '';
  picture.clear();
  clearExplanation(elements);
  field.clear();
  advice?.clear();
  elements.field.focus();
  run(entriesOfFragment(fragment));
}

// A link opened, or an exercise reopened: the dialogue its fragment stands for.
function reopen(fragment) {
  enter(move(state, PageEvent.restart));
  start(fragment);
}

// Ricomincia: a new run, and no link.
function again() {
  enter(move(state, PageEvent.restart));
  link.drop();
  start();
}

// The rest of the page's parts: the picture, the link, the pause's keys and the buttons.
function setUp() {
  Object.assign(elements, {
    results: byId('results'),
    figure: byId('figure'),
    svg: byId('picture'),
    caption: byId('picture-note'),
    zoomIn: byId('zoom-in'),
    zoomOut: byId('zoom-out'),
    firstView: byId('first-view'),
    showAxes: byId('show-axes'),
    saveSvg: byId('save-svg'),
    savePng: byId('save-png'),
    copyLink: byId('copy-link'),
    linkNote: byId('link-note'),
    explanation: byId('explanation'),
    exactSteps: byId('exact-steps'),
    readings: byId('readings'),
    steps: byId('steps'),
    forms: byId('exact-forms'),
    formsNote: byId('forms-note'),
    remarks: byId('exact-remarks'),
  });
  // Not at load, where the layout it costs would hold up a slow phone's first moments.
  new ResizeObserver(sizeChanged).observe(document.body);
  addEventListener('resize', sizeChanged);
  addEventListener(
    'resize',
    guarded(() => markScrollingFormulas(elements)),
  );
  elements.field.addEventListener('input', () => {
    if (measuredWidth === null) measureAhead();
    warmUpAtPause();
    planAhead();
  });
  exercises = exerciseList(
    {
      section: byId('exercises-section'),
      list: byId('exercises'),
      note: byId('exercises-note'),
      clear: byId('clear-exercises'),
      print: byId('print-exercises'),
    },
    { answerOf, reopen },
    guarded,
  );
  link = linkKeeper(elements.linkNote, writeCount, guarded);
  advice = lineAdvice(
    {
      advice: byId('advice'),
      adviceText: byId('advice-text'),
      corrections: [byId('use-correction'), byId('use-correction-2')],
      field: elements.field,
    },
    checkLine,
    () => elements.form.requestSubmit(),
  );
  picture = picturePanel(elements, () => kept, pictureWidth, guarded);

  // The key that ends the pause is handed over as Enter's line end. One that types a
  // character goes on typing: a new run, with the character in the field.
  watchPauseKeys(
    () => state === PageState.paused,
    (target) => picture.owns(target) || exercises.owns(target) || elements.forms.contains(target),
    (target) => elements.log.contains(target) || elements.form.contains(target),
    (character) => {
      hand(new TextEncoder().encode('\n'), false);
      if (character === null || state !== PageState.ended) return;
      again();
      elements.field.value = character;
    },
    guarded,
  );

  elements.again.addEventListener('click', guarded(again));

  elements.saveSvg.addEventListener(
    'click',
    guarded(() => downloadSvg(elements.svg)),
  );
  elements.savePng.addEventListener(
    'click',
    guarded(() =>
      downloadPng(elements.svg, (error) => {
        console.error(error);
        elements.linkNote.textContent = 'Questo browser non permette di salvare il grafico come PNG: prova con SVG.';
      }),
    ),
  );
  elements.copyLink.addEventListener(
    'click',
    guarded(() =>
      copyText(
        location.href,
        // A page opened from disk has an address that works only on this computer.
        () =>
          (elements.linkNote.textContent =
            location.protocol === 'file:'
              ? 'Link copiato. Attenzione: la pagina è aperta da un file, e questo link funziona solo su questo ' +
                'computer. Per condividerlo, apri la pagina da un sito.'
              : 'Link copiato.'),
        () => (elements.linkNote.textContent = `Copia questo link: ${location.href}`),
      ),
    ),
  );
  // A task of its own: the manifest added, and the service worker registered where the page
  // has loaded by then, take a while on a slow phone.
  setTimeout(guarded(offerInstalling));
}

// The program, once compiled: its first run takes in a link's entries, then what was handed
// over meanwhile, in order. With nothing handed over there is no run yet: the page already
// shows what it would, the first prompt.
function ready(compiled) {
  program = compiled;
  kept = keptInstance(program);
  field.showHeld();
  // A link opened, or its fragment changed by hand: the dialogue it stands for. Only a page
  // that runs the program has a dialogue to start.
  addEventListener(
    'hashchange',
    guarded(() => reopen(location.hash.slice(1))),
  );
  enter(move(state, PageEvent.ready));
  if (document.activeElement === document.body) elements.field.focus();
  const typed = early.splice(0);
  exercises.restore();
  const handed = [...entriesOfFragment(location.hash.slice(1)), ...typed];
  if (handed.length > 0) run(handed);
  if (typed.length > 0) link.keep(entries);
}

enter(state);
if (typeof WebAssembly !== 'object') {
  // No WebAssembly at all (turned off).
  enter(move(state, PageEvent.unsupported));
} else {
  // The module is the page's last element, after this script, which takes keys in the meantime;
  // it is unpacked in a task of its own, once the page is all there and set up.
  const compile = () =>
    compileProgram(byId('retta-module').textContent.trim()).then(guarded(ready), (error) => {
      // None that this page may compile, or no way to unpack it.
      console.error(error);
      enter(move(state, PageEvent.unsupported));
    });
  setTimeout(
    guarded(() => {
      setUp();
      if (document.readyState !== 'loading') setTimeout(compile);
      else document.addEventListener('DOMContentLoaded', () => setTimeout(compile), { once: true });
    }),
  );
}
