// The page's states, and the events that move it from one to the next. Everything the page
// does goes through `move`, which refuses a move the table does not list.
/* exported PageState, PageEvent, move */
const PageState = Object.freeze({
  loading: 'loading', // the program is being made ready; what is typed meanwhile is kept for it
  asking: 'asking', // the program waits for input
  paused: 'paused', // the answer is out; any key or tap ends the run
  ended: 'ended', // the run is over; Ricomincia starts a new one
  failed: 'failed', // something went wrong; what the dialogue showed stays, with Ricomincia
  unsupported: 'unsupported', // the browser cannot run the program at all
});

const PageEvent = Object.freeze({
  ready: 'ready', // the program is compiled, and its first run can start
  waiting: 'waiting', // a run stopped in a read, for more input
  paused: 'paused', // a run reached the pause
  ended: 'ended', // a run reached its end
  failed: 'failed', // a run or the page's own code failed
  restart: 'restart', // Ricomincia, or a link opened
  unsupported: 'unsupported', // no WebAssembly
});

const pageTransitions = Object.freeze({
  [PageState.loading]: {
    [PageEvent.ready]: PageState.asking,
    [PageEvent.failed]: PageState.failed,
    [PageEvent.unsupported]: PageState.unsupported,
  },
  [PageState.asking]: {
    [PageEvent.waiting]: PageState.asking,
    [PageEvent.restart]: PageState.asking, // a link opened while the program asks
    [PageEvent.paused]: PageState.paused,
    [PageEvent.ended]: PageState.ended,
    [PageEvent.failed]: PageState.failed,
    [PageEvent.unsupported]: PageState.unsupported,
  },
  [PageState.paused]: {
    [PageEvent.paused]: PageState.paused,
    [PageEvent.ended]: PageState.ended,
    [PageEvent.failed]: PageState.failed,
    [PageEvent.restart]: PageState.asking, // a link opened over the answer
  },
  [PageState.ended]: {
    [PageEvent.restart]: PageState.asking,
    [PageEvent.failed]: PageState.failed,
  },
  [PageState.failed]: {
    [PageEvent.restart]: PageState.asking,
    [PageEvent.failed]: PageState.failed,
  },
  // Nothing runs here, so nothing restarts; a failure of the page's own code leaves the
  // message that says why the program cannot run, since Ricomincia could not help.
  [PageState.unsupported]: {
    [PageEvent.failed]: PageState.unsupported,
  },
});

// The state after `event` in `state`.
function move(state, event) {
  const next = pageTransitions[state][event];
  if (next === undefined) throw new Error(`no move from ${state} on ${event}`);
  return next;
}
