// Work for the line being typed, done while the browser is idle, so that Enter finds it
// done: a person stops typing for a moment before pressing Enter, and the run that Enter
// starts takes a phone several times a desktop's milliseconds. What was done stands for the
// line and the run as they were then; Enter uses it only where both are still the same,
// which the caller checks, and otherwise does the work itself, as it would without.
/* exported workAhead */

const pauseBeforeWorkAhead = 100; // ms without a key

// `plan(work)` has `work()` run once the browser is idle, in place of whatever was planned
// or done before; `done()` is what it returned (null until then); `drop()` forgets both.
function workAhead() {
  let plans = 0;
  let planned = 0; // the number of the plan still to run, 0 for none
  let result = null;
  return {
    plan(work) {
      const number = ++plans;
      planned = number;
      result = null;
      const run = () => {
        if (planned !== number) return; // replaced, or dropped
        planned = 0;
        result = work();
      };
      // Where there are no idle callbacks (Safari), at a pause in typing: not between two
      // keys of a fast typist, whose echo a phone's run would hold up.
      if (window.requestIdleCallback) requestIdleCallback(run);
      else setTimeout(run, pauseBeforeWorkAhead);
    },
    done: () => result,
    drop() {
      planned = 0;
      result = null;
    },
  };
}
