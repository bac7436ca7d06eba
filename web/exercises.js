// Esercizi svolti: every run that reached its answer, newest first, each with the points as
// they were typed, the equation the program printed, a link that reopens it, and buttons to
// copy the equation and to take the exercise off the list. The browser keeps the list across
// visits (localStorage), as what was handed over to the program alone, written as a link
// writes it; the equations are the program's, from a new run over each when the page opens.
// The list kept is the one truth for every tab of the page: each change is made to it as it
// is at that moment, and a tab shows what the others change. Where the browser keeps nothing
// for the page (storage turned off, or refused from disk), the list lasts as long as the page.
/* global linkFragment, linkFits, entriesOfFragment, copyText */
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
// The points as typed are cut to this many characters, so that they take no more than a
// line of a phone's narrowest screen.
const longestPoints = 24;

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

// The points of a run as the student typed them, from what was handed over (entries as
// program.js takes them): each line without its end and with its blanks run together, the
// lines one after another between dots, and a long text cut with an ellipsis.
function pointsOf(handed) {
  const decoder = new TextDecoder();
  const points = handed
    .map(({ bytes }) =>
      decoder
        .decode(bytes.at(-1) === 0x1a ? bytes.subarray(0, -1) : bytes)
        .replace(/\s+/g, ' ')
        .trim(),
    )
    .filter(Boolean)
    .join(' · ');
  return points.length > longestPoints ? `${points.slice(0, longestPoints - 1).trimEnd()}…` : points;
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
  // Reached first as the list is restored, in tasks after the program is ready (or as an
  // exercise is added, if that comes first): the first touches of the browser's storage wait
  // on the browser, long on a first visit (up to 15 ms each in Chromium on a desktop), and a
  // slow phone's first moments have enough to do.
  let storage;
  const theStorage = () => (storage === undefined ? (storage = pageStorage()) : storage);
  // { fragment, points, equation, kept }, newest first, as shown: the fragment is null for an
  // input too long to keep, the equation null (and the points not there) until the program
  // gives it. A kept one is listed while the browser keeps its fragment; the others, which the
  // browser could not keep, are this tab's alone, for the visit.
  let exercises = [];
  // Whether a batch of answers is due.
  let answering = false;

  // The fragments kept, newest first, as they are now: another tab may have changed them.
  const read = () => {
    let kept = [];
    try {
      kept = JSON.parse(theStorage()?.getItem(exercisesKey) ?? '[]');
    } catch {
      // unreadable: none kept
    }
    if (!Array.isArray(kept)) kept = [];
    return [...new Set(kept.filter((fragment) => typeof fragment === 'string'))].slice(0, mostExercises);
  };

  // Makes one change, `change(fragments)`, to the list kept as it is now, not as this tab last
  // saw it, and shows the outcome. Where the browser refuses (its room for the page is full),
  // nothing changes and null is returned; the oldest left out for want of room
  // (mostKeptCharacters) stay listed for the visit.
  const keep = (change) => {
    const store = theStorage();
    if (store === null) return null;
    const wanted = change(read()).slice(0, mostExercises);
    let characters = 0;
    const fragments = wanted.filter((fragment) => (characters += fragment.length) <= mostKeptCharacters);
    try {
      store.setItem(exercisesKey, JSON.stringify(fragments));
    } catch {
      return null;
    }
    const left = wanted.slice(fragments.length);
    for (const exercise of exercises) {
      if (left.includes(exercise.fragment)) exercise.kept = false;
    }
    follow(fragments);
    return fragments;
  };

  // Shows the list kept, `fragments`: those known keep their answers, the new ones wait for
  // the program's, and those kept for the visit alone stay where they were, before the kept
  // one that followed them.
  const follow = (fragments) => {
    const known = new Map(
      exercises.filter((exercise) => exercise.kept).map((exercise) => [exercise.fragment, exercise]),
    );
    const next = fragments.map((fragment) => known.get(fragment) ?? { fragment, equation: null, kept: true });
    let at = next.length;
    for (const exercise of [...exercises].reverse()) {
      if (exercise.kept) at = next.includes(exercise) ? next.indexOf(exercise) : at;
      else if (!fragments.includes(exercise.fragment)) next.splice(at, 0, exercise);
    }
    exercises = next.slice(0, mostExercises);
    answerSoon();
    show();
  };

  // The program's answers for those that wait for them, in a task after this one.
  const answerSoon = () => {
    if (answering || !exercises.some((exercise) => exercise.equation === null)) return;
    answering = true;
    setTimeout(answerKept);
  };

  const span = (className, text) => {
    const made = document.createElement('span');
    made.className = className;
    made.textContent = text;
    return made;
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
    if (exercise.kept) keep((fragments) => fragments.filter((fragment) => fragment !== exercise.fragment));
    show();
  };

  const item = (exercise, number) => {
    const { fragment, points, equation } = exercise;
    const which = `esercizio ${number} (punti ${points.replaceAll(' · ', ' e ')}): ${equation}`;
    const entry = document.createElement('li');
    // What can be done with it, kept together on a line of its own where the equation leaves
    // no room beside it (on a phone).
    const actions = span('exercise-actions', '');
    entry.append(span('exercise-points', points), ' ', span('exercise-equation', equation), ' ', actions);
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
      actions.append(span('note', '(senza link: input troppo lungo)'));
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

  // The program answers the exercises kept (when the page opens, or by another tab) a few at
  // a time, each batch in a task of its own, so that a long list does not hold up a slow
  // phone; an input that no longer reaches an answer is dropped, and no longer kept.
  // A failure of the page's own run is no news of the exercise: that one is not shown in this
  // tab, and stays kept.
  const answerKept = guard(() => {
    const start = performance.now();
    const dropped = [];
    try {
      for (const exercise of exercises.filter((other) => other.equation === null)) {
        if (performance.now() - start > 10) break;
        try {
          exercise.equation = answerOf(exercise.fragment);
        } catch (error) {
          console.error(error);
          exercises = exercises.filter((other) => other !== exercise);
          continue;
        }
        exercise.points = pointsOf(entriesOfFragment(exercise.fragment));
        if (exercise.equation !== null) continue;
        exercises = exercises.filter((other) => other !== exercise);
        dropped.push(exercise.fragment);
      }
    } finally {
      answering = false;
    }
    if (dropped.length > 0) keep((fragments) => fragments.filter((fragment) => !dropped.includes(fragment)));
    answerSoon();
    show();
  });

  clear.addEventListener(
    'click',
    guard(() => {
      exercises = [];
      note.textContent = '';
      keep(() => []);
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

  // What other tabs of the page make of the list, from now on.
  let listening = false;
  const listen = () => {
    if (listening) return;
    listening = true;
    addEventListener(
      'storage',
      guard((event) => {
        if (event.key === exercisesKey || event.key === null) follow(read());
      }),
    );
  };
  // The list kept, shown once, before anything is added to it: follow places an exercise
  // kept for the visit alone among the kept ones as shown, so that, were they not shown yet,
  // the newest would go below them. Listening first, no other tab's change is missed.
  let restored = false;
  const restoreNow = () => {
    listen();
    if (restored) return;
    restored = true;
    follow(read());
  };

  return {
    // The list kept by the browser, shown as the program answers it, and from then on what
    // other tabs of the page make of it: listening, then the first read, each in a task of
    // its own.
    restore() {
      setTimeout(
        guard(() => {
          listen();
          setTimeout(guard(restoreNow));
        }),
      );
    },
    // A run that reached its answer, over what was handed over to it (`handed`, entries as
    // program.js takes them): on top, taking the place of the same input done before.
    add(handed, equation) {
      restoreNow();
      const size = handed.reduce((sum, entry) => sum + entry.bytes.length, 0);
      const fragment = size <= longestKeptInput ? linkFragment(handed) : null;
      const exercise = { fragment, points: pointsOf(handed), equation, kept: fragment !== null };
      exercises = [exercise, ...exercises.filter((other) => fragment === null || other.fragment !== fragment)];
      if (
        fragment === null ||
        keep((fragments) => [fragment, ...fragments.filter((other) => other !== fragment)]) === null
      ) {
        exercise.kept = false;
        exercises = exercises.slice(0, mostExercises);
        show();
      }
    },
    owns(target) {
      return section.contains(target);
    },
  };
}
