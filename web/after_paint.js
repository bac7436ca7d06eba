// Work that can wait until the page has shown what it has just changed. A task queued now
// may run before the browser paints, and hold the answer back from the screen; a timer set
// from the next frame's callback runs after that frame is painted. A page that is not on the
// screen paints no frames: there the work runs a moment later all the same. A page that is
// being hidden or left (a phone switching to another app may never give it another moment)
// does at once whatever still waits, so that nothing waiting is lost.
/* exported afterPaint */

const waitingForPaint = new Set();

function afterPaint(work) {
  const once = () => {
    if (waitingForPaint.delete(once)) work();
  };
  waitingForPaint.add(once);
  requestAnimationFrame(() => setTimeout(once));
  setTimeout(once, 200);
}

function doWhatWaitsForPaint() {
  for (const once of [...waitingForPaint]) once();
}
addEventListener('pagehide', doWhatWaitsForPaint);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) doWhatWaitsForPaint();
});
