// The keys and taps that end the pause, as any key does at a console: any key but those the
// browser keeps for itself, and a tap anywhere but on the picture.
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

// Calls `endPause()` for a key or a tap that ends the pause, while `paused()` says the page
// is at it. `onPicture(target)` says whether an element belongs to the picture, whose moves
// and buttons leave the pause alone; `guard(handler)` wraps each handler, so that a failure
// is reported.
function watchPauseKeys(paused, onPicture, endPause, guard) {
  document.addEventListener(
    'keydown',
    guard((event) => {
      if (!paused() || event.defaultPrevented || !endsThePause(event)) return;
      // Enter and Space work the picture's buttons.
      if (
        onPicture(event.target) &&
        event.target.tagName === 'BUTTON' &&
        (event.key === 'Enter' || event.key === ' ')
      ) {
        return;
      }
      event.preventDefault();
      endPause();
    }),
  );

  // A tap ends the pause, but not one on the picture, which moves it, nor a drag, which
  // selects text.
  let press = null;
  document.addEventListener('pointerdown', (event) => {
    press = paused() && event.isPrimary && !onPicture(event.target) ? { x: event.clientX, y: event.clientY } : null;
  });
  document.addEventListener('pointercancel', () => {
    press = null;
  });
  document.addEventListener(
    'pointerup',
    guard((event) => {
      const tap = press !== null && Math.hypot(event.clientX - press.x, event.clientY - press.y) < tapDistance;
      press = null;
      if (paused() && tap) endPause();
    }),
  );
}
