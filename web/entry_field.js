// The field where the user types, as a console in line mode: Enter (or the Invio button)
// hands over the line with its line end; Ctrl+D hands over the line without one, or on an
// empty line ends the input; Ctrl+Z hands over the line and the byte that ends a Windows
// console's input. A paste is taken from the clipboard event itself, so that no browser's
// limit on a field's length cuts it: a long one is held aside whole, and the field shows
// its ends and how long it is.
/* exported entryField, shortened */

// Beyond this many characters a text is shown shortened (a paste in the field, an echo in
// the dialogue): its start and its end, with the count of characters left out, written by
// `writeCount(count)`, the program's way.
const longestShown = 4000;

function shortened(text, writeCount) {
  if (text.length <= longestShown) return text;
  const head = text.slice(0, longestShown / 2);
  const tail = text.slice(-longestShown / 4);
  const left = text.length - head.length - tail.length;
  return `${head} … [${writeCount(left)} caratteri non mostrati] … ${tail}`;
}

// Calls `hand(bytes, endedByCtrlD)` with what the user hands over, while `asking()` says
// the program waits for input (or will soon: what is typed while it is made ready is kept),
// and `approve(line, bytes)` lets a line with something in it go (line_advice.js; `bytes`,
// when given, are the line encoded with its end); counts are
// written by `writeCount(count)` once `counting()` says the program can.
function entryField({ form, field, pasteNote }, asking, hand, writeCount, counting, approve) {
  const encoder = new TextEncoder();
  let held = null; // a long paste, whole, with what the field had around it

  // A long paste is shown by its ends and its length, as soon as the program can write them.
  const showHeld = () => {
    if (held === null || !counting()) return;
    field.value = shortened(held, writeCount);
    pasteNote.textContent =
      `Testo incollato di ${writeCount(held.length)} caratteri: ` + 'premi Invio per consegnarlo, Esc per toglierlo.';
    pasteNote.hidden = false;
  };

  const take = () => {
    const words = held ?? field.value;
    held = null;
    field.value = '';
    field.readOnly = false;
    pasteNote.hidden = true;
    return words;
  };

  const submit = () => {
    if (!asking()) return;
    // Encoded once, for the look at the line and for handing it over: a paste can be long.
    const bytes = encoder.encode(`${held ?? field.value}\n`);
    if (!approve(held ?? field.value, bytes)) return;
    take();
    hand(bytes, false);
  };
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    submit();
  });
  field.addEventListener('keydown', (event) => {
    if (!asking()) return;
    // Enter hands the line over at once, without the browser's round of submitting a form,
    // which the Invio button and keyboards that send no Enter key still go through. Not while
    // an input method is composing a word: that Enter is its own.
    const modified = event.ctrlKey || event.altKey || event.metaKey || event.shiftKey;
    // (Safari ends a composition with an Enter that says it no longer composes, but keeps
    // the code 229 of a key that an input method took.)
    if (event.key === 'Enter' && !modified && !event.isComposing && event.keyCode !== 229) {
      event.preventDefault();
      submit();
      return;
    }
    if (event.key === 'Escape' && held !== null) {
      event.preventDefault();
      take();
      return;
    }
    if (!event.ctrlKey || event.altKey || event.metaKey) return;
    const key = event.key.toLowerCase();
    if (key !== 'd' && key !== 'z') return;
    event.preventDefault();
    const line = held ?? field.value;
    if (line !== '' && !approve(line)) return;
    const words = take();
    if (key === 'z') hand(encoder.encode(`${words}\x1a`), false);
    else hand(encoder.encode(words), true);
  });
  field.addEventListener('paste', (event) => {
    const pasted = event.clipboardData?.getData('text/plain');
    if (pasted === undefined || !asking()) return;
    event.preventDefault();
    const before = held ?? field.value.slice(0, field.selectionStart);
    const after = held === null ? field.value.slice(field.selectionEnd) : '';
    const whole = before + pasted + after;
    if (whole.length <= longestShown) {
      field.value = whole;
      field.setSelectionRange(before.length + pasted.length, before.length + pasted.length);
      return;
    }
    held = whole;
    field.value = '';
    field.readOnly = true;
    showHeld();
  });
  return {
    clear: take,
    showHeld,
  };
}
