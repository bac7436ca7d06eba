// Esercizi svolti: every run that reached its answer, newest first, each with the equation
// the program printed, a link that reopens it, and buttons to copy the equation and to take
// the exercise off the list. The browser keeps the list across visits (localStorage), as
// what was handed over to the program alone, written as a link writes it; the equations are
// the program's, from a new run over each when the page opens. Where the browser keeps
// nothing for the page (storage turned off, or refused from disk), the list lasts as long
// as the page.
/* global linkFragment, linkFits, copyText */
/* exported exerciseList, equationOf */

const exercisesKey = 'retta.esercizi';
// Enough for a lesson's or a week's homework; beyond it, the oldest go.
const mostExercises = 50;
// An input longer than this many bytes (a paste of a whole file, say) is listed for the visit
// alone, without a link: the browser keeps a few megabytes for a page, and writing it as a
// link would cost a phone more than the answer did.
const longestKeptInput = 100000;
// What the list may take of those megabytes, in characters; beyond it the oldest are not kept.
const mostKeptCharacters = 1000000;

// The equation of a run that reached its pause: the last line the program wrote before the
// pause's own words, after the last colon, which ends the words that introduce it (what
// comes before may be a prompt whose answer was typed ahead).
function equationOf(segments) {
  const lines = segments
    .filter((segment) => !segment.typed)
    .map((segment) => segment.text)
    .join('')
    .split('\n');
  const result = lines.length < 2 ? '' : lines[lines.length - 2];
  return result.slice(result.lastIndexOf(':') + 1).trim();
}

// The browser's storage for the page, or null where there is none: reaching it throws where
// it is turned off, and some browsers give a page from disk none.
function pageStorage() {
  try {
    const storage = window.localStorage;
    storage.getItem(exercisesKey);
    return storage;
  } catch {
    return null;
  }
}

// The list in `elements` ({ section, list, note, clear, print }). `answerOf(fragment)` runs
// the program over the input a link's fragment stands for and returns its equation, or null
// where the run does not reach the answer; `reopen(fragment)` replays it on the page;
// `guard(handler)` wraps each handler, so that a failure is reported.
function exerciseList({ section, list, note, clear, print }, { answerOf, reopen }, guard) {
  const storage = pageStorage();
  // { fragment, equation }, newest first: the fragment is null for an input too long to
  // keep, and an equation null until the program gives it.
  let exercises = [];

  // Where the browser refuses (its room for the page is full), the list lasts for the visit.
  const save = () => {
    if (storage === null) return;
    const fragments = [];
    let characters = 0;
    for (const { fragment } of exercises) {
      if (fragment === null) continue;
      characters += fragment.length;
      if (characters > mostKeptCharacters) break;
      fragments.push(fragment);
    }
    try {
      storage.setItem(exercisesKey, JSON.stringify(fragments));
    } catch {
      // kept as it was
    }
  };

  const button = (text, label, action) => {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = text;
    made.setAttribute('aria-label', label);
    made.addEventListener('click', guard(action));
    return made;
  };

  const remove = (exercise) => {
    exercises = exercises.filter((other) => other !== exercise);
    note.textContent = '';
    save();
    show();
  };

  const item = (exercise, number) => {
    const { fragment, equation } = exercise;
    const which = `esercizio ${number}, ${equation}`;
    const entry = document.createElement('li');
    const shown = document.createElement('span');
    shown.className = 'exercise-equation';
    shown.textContent = equation;
    // What can be done with it, kept together on a line of its own where the equation leaves
    // no room beside it (on a phone).
    const actions = document.createElement('span');
    actions.className = 'exercise-actions';
    entry.append(shown, ' ', actions);
    if (fragment !== null && linkFits(fragment)) {
      const link = document.createElement('a');
      link.className = 'exercise-link';
      link.href = `#${fragment}`;
      link.textContent = 'Riapri';
      link.setAttribute('aria-label', `Riapri l'${which}`);
      // The link of the dialogue on show is already the page's address, where the browser
      // would not go again: the page replays it itself.
      link.addEventListener(
        'click',
        guard((event) => {
          if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
          if (location.hash !== link.hash) return;
          event.preventDefault();
          reopen(fragment);
        }),
      );
      actions.append(link);
    } else {
      const without = document.createElement('span');
      without.className = 'note';
      without.textContent = '(senza link: input troppo lungo)';
      actions.append(without);
    }
    actions.append(
      button('Copia', `Copia l'equazione dell'${which}`, () =>
        copyText(
          equation,
          () => (note.textContent = `Equazione copiata: ${equation}`),
          () => (note.textContent = `Copia questa equazione: ${equation}`),
        ),
      ),
      button('Elimina', `Elimina l'${which}`, () => remove(exercise)),
    );
    return entry;
  };

  const show = () => {
    const known = exercises.filter((exercise) => exercise.equation !== null);
    list.replaceChildren(...known.map((exercise, index) => item(exercise, index + 1)));
    section.hidden = known.length === 0;
  };

  // The program answers the kept exercises a few at a time, each batch in a task of its own,
  // so that a long list does not hold up a slow phone; an input that no longer reaches an
  // answer is dropped.
  const answerKept = guard(() => {
    const start = performance.now();
    let waiting = exercises.filter((exercise) => exercise.equation === null);
    for (const exercise of waiting) {
      if (performance.now() - start > 10) break;
      exercise.equation = answerOf(exercise.fragment);
      if (exercise.equation === null) exercises = exercises.filter((other) => other !== exercise);
    }
    waiting = exercises.filter((exercise) => exercise.equation === null);
    show();
    if (waiting.length > 0) setTimeout(answerKept);
    else save();
  });

  clear.addEventListener(
    'click',
    guard(() => {
      exercises = [];
      note.textContent = '';
      save();
      show();
    }),
  );
  // The list alone goes on paper: the page's style prints it only while the root element has
  // this class, and the page's own print (the browser's menu) prints the exercise on show.
  print.addEventListener(
    'click',
    guard(() => {
      document.documentElement.classList.add('printing-exercises');
      addEventListener('afterprint', () => document.documentElement.classList.remove('printing-exercises'), {
        once: true,
      });
      window.print();
    }),
  );

  return {
    // The list kept by the browser, shown as the program answers it.
    restore() {
      let kept = [];
      try {
        kept = JSON.parse(storage?.getItem(exercisesKey) ?? '[]');
      } catch {
        // unreadable: none kept
      }
      if (!Array.isArray(kept)) kept = [];
      const fragments = kept.filter((fragment) => typeof fragment === 'string');
      exercises = [...new Set(fragments)].slice(0, mostExercises).map((fragment) => ({ fragment, equation: null }));
      if (exercises.length > 0) setTimeout(answerKept);
    },
    // A run that reached its answer, over what was handed over to it (`handed`, entries as
    // program.js takes them): on top, taking the place of the same input done before.
    add(handed, equation) {
      const size = handed.reduce((sum, entry) => sum + entry.bytes.length, 0);
      const fragment = size <= longestKeptInput ? linkFragment(handed) : null;
      exercises = [
        { fragment, equation },
        ...exercises.filter((other) => fragment === null || other.fragment !== fragment),
      ];
      exercises = exercises.slice(0, mostExercises);
      save();
      show();
    },
    owns(target) {
      return section.contains(target);
    },
  };
}
