// The keys and taps that end the pause, as any key does at a console: any key but those the
// browser keeps for itself, and a tap on the dialogue or the field. A tap elsewhere is
// someone reading (the explanation, the picture, the page's text, on a phone above all),
// and leaves the pause as it is.
/* exported watchPauseKeys */

// Keys that, at the pause, keep doing what the browser does with them and leave the pause
// as it is: the modifiers and locks, Tab, and (below) function keys and any key pressed
// with Ctrl, Alt or Meta: copying, finding, reloading and the like.
const keysThatKeepThePause = new Set(
  'Shift Control Alt AltGraph Meta OS Hyper Super Fn FnLock Symbol SymbolLock CapsLock NumLock ScrollLock Tab Dead Process Unidentified ContextMenu'.split(
    ' ',
  ),
);
const endsThePause = (event) =>
  !event.ctrlKey &&
  !event.altKey &&
  !event.metaKey &&
  !/^F\d+$/.test(event.key) &&
  !keysThatKeepThePause.has(event.key);
// A press and release closer together than this, in CSS pixels, is a tap; farther apart,
// a drag, which selects text.
const tapDistance = 6;

// Calls `endPause(character)` for a key or a tap that ends the pause, while `paused()` says
// the page is at it: `character` is what the key types, for the next run to begin with (as a
// console's next command line does), or null. `keepsItsKeys(target)` says whether an element
// is one of the page's own tools at the pause (the picture, the list of exercises), whose
// buttons and links Enter and Space work; `tapEnds(target)` whether a tap there ends it;
// `guard(handler)` wraps each handler, so that a failure is reported.
function watchPauseKeys(paused, keepsItsKeys, tapEnds, endPause, guard) {
  document.addEventListener(
    'keydown',
    guard((event) => {
      if (!paused() || event.defaultPrevented || !endsThePause(event)) return;
      const { target, key } = event;
      const pressable = target.tagName === 'BUTTON' || target.tagName === 'A';
      if (keepsItsKeys(target) && pressable && (key === 'Enter' || key === ' ')) return;
      event.preventDefault();
      // A key that types is one character long; the others have names (Enter, Escape, ...).
      endPause([...key].length === 1 ? key : null);
    }),
  );

  // A press and release close together, where a tap ends the pause: a drag selects text.
  let press = null;
  document.addEventListener('pointerdown', (event) => {
    press = paused() && event.isPrimary && tapEnds(event.target) ? { x: event.clientX, y: event.clientY } : null;
  });
  document.addEventListener('pointercancel', () => {
    press = null;
  });
  document.addEventListener(
    'pointerup',
    guard((event) => {
      const tap = press !== null && Math.hypot(event.clientX - press.x, event.clientY - press.y) < tapDistance;
      press = null;
      if (paused() && tap) endPause(null);
    }),
  );
}
