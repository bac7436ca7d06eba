// The picture on the page: the answer's picture as the program laid it out, and again
// after each move of the user's (picture_gestures.js) or for a new width, from the view the
// program handed over last; the buttons that zoom, show the axes and go back to the first
// view.
/* global showPicture, watchPictureGestures, keyGesture */
/* exported picturePanel */

// `drawing()` gives the program's instance kept for drawing (program.js); `width()` says how
// many CSS pixels the page has for the picture; `guard(handler)` wraps each handler, so
// that a failure is reported.
function picturePanel(elements, drawing, width, guard) {
  const { figure, svg, caption, zoomIn, zoomOut, firstView, showAxes } = elements;
  let first = null; // the view the program chose, to go back to
  let current = null; // the view shown now
  let shownWidth = 0;

  // `laidOutFor`: the width the program laid the picture out for.
  const put = (picture, laidOutFor) => {
    showPicture({ svg, caption }, picture);
    current = picture.state;
    shownWidth = laidOutFor;
    zoomIn.disabled = !picture.canZoom.in;
    zoomOut.disabled = !picture.canZoom.out;
  };
  const redraw = guard((gesture, from = current) => {
    if (!current) return;
    const available = width();
    put(drawing().redraw(from, gesture, available), available);
  });
  const act = (gesture) => (gesture === 'first' ? redraw({}, first) : redraw(gesture));

  watchPictureGestures(svg, redraw);
  svg.addEventListener(
    'keydown',
    guard((event) => {
      const gesture = keyGesture(event);
      if (gesture === null) return;
      event.preventDefault();
      act(gesture);
    }),
  );
  // Without an anchor, a zoom keeps the middle of the view in place.
  zoomIn.addEventListener('click', () => redraw({ zoomSteps: 4 }));
  zoomOut.addEventListener('click', () => redraw({ zoomSteps: -4 }));
  firstView.addEventListener('click', () => act('first'));
  showAxes.addEventListener(
    'click',
    guard(() => {
      if (!current) return;
      const available = width();
      put(drawing().showAxes(current, available), available);
    }),
  );
  // A new width (a phone turned, a window resized) lays the same view out again.
  addEventListener('resize', () => {
    if (current && width() !== shownWidth) redraw({});
  });

  return {
    // The picture of a new answer, laid out for `laidOutFor` CSS pixels.
    show(picture, laidOutFor) {
      put(picture, laidOutFor);
      first = picture.state;
      figure.hidden = false;
    },
    // Whether the event happened on the picture or its buttons, which act on the picture.
    owns(target) {
      return figure.contains(target);
    },
    // The standalone picture as it is shown, for keeping (picture_export.js).
    get svg() {
      return svg;
    },
    clear() {
      svg.replaceChildren();
      caption.textContent = '';
      figure.hidden = true;
      first = current = null;
    },
  };
}
