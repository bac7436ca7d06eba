// Advice beside the field, before a line is handed over: the program looks at the line first
// (program.js, checkLine) and says how it would read it. A line it would stop in, where the
// student wrote a number or a point as Italians write them, is held back, with why, and the
// corrected line as a button where its meaning is certain. Enter again hands the line over
// exactly as typed; an edited line is looked at anew. Replays never come through here.
/* global Slip */
/* exported lineAdvice */

// `check(line, bytes)` returns what the program found ({ slip, advice, corrections }); a button
// with a correction puts it in the field and calls `handOver()`.
function lineAdvice({ advice, adviceText, corrections, field }, check, handOver) {
  let held = null; // the line held back, as typed

  const clear = () => {
    held = null;
    advice.hidden = true;
    adviceText.textContent = '';
    for (const button of corrections) button.hidden = true;
  };

  corrections.forEach((button) =>
    button.addEventListener('click', () => {
      field.value = button.dataset.line;
      clear();
      field.focus();
      handOver();
    }),
  );
  // An edited line is no longer the one the advice was about.
  field.addEventListener('input', () => {
    if (held !== null && field.value !== held) clear();
  });

  return {
    // Whether `line` (encoded with its end as `bytes`, when given) may be handed over now; if
    // not, the advice is shown.
    approve(line, bytes) {
      if (held !== null && line === held) {
        clear();
        return true;
      }
      const found = check(line, bytes);
      if (found === null || found.slip === Slip.None) {
        clear();
        return true;
      }
      held = line;
      adviceText.textContent = found.advice;
      corrections.forEach((button, i) => {
        const corrected = found.corrections[i];
        button.hidden = corrected === undefined;
        button.dataset.line = corrected ?? '';
        button.textContent = corrected === undefined ? '' : `Usa «${corrected}»`;
      });
      advice.hidden = false;
      return false;
    },
    clear,
  };
}
