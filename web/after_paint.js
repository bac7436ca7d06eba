// Work that can wait until the page has shown what it has just changed. A task queued now
// may run before the browser paints, and hold the answer back from the screen; a timer set
// from the next frame's callback runs after that frame is painted. A page that is not on the
// screen paints no frames: there the work runs a moment later all the same.
/* exported afterPaint */

function afterPaint(work) {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    work();
  };
  requestAnimationFrame(() => setTimeout(once));
  setTimeout(once, 200);
}
