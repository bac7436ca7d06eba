// The user's moves of the picture, handed on as gestures in CSS pixels of the picture as it
// is shown: the wheel (or a trackpad's pinch) zooms around the pointer, a drag pans, two
// fingers pinch and pan while one finger scrolls the page as usual, and the keyboard zooms
// (+, −), pans (the arrows) and goes back to the first view (0). The program works out
// what each gesture makes of the view; nothing here does.
/* global zoomStepsPerDoubling */
/* exported watchPictureGestures, keyGesture */

// Zoom steps, zoomStepsPerDoubling of which double the scale (the program's contract,
// contract.js). A mouse wheel's notch (about 100 pixels) is two of them; a trackpad's pinch
// comes as many small wheel events with Ctrl held.
const wheelPixelsPerStep = 50;
const pinchPixelsPerStep = 8;
const keyZoomSteps = 4;
const keyPanPixels = 40;

// The gesture that a key makes on the focused picture: a zoom, a pan, 'first' for the first
// view, or null for a key that is not the picture's.
function keyGesture(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  switch (event.key) {
    case '+':
    case '=':
      return { zoomSteps: keyZoomSteps };
    case '-':
    case '\u2212':
      return { zoomSteps: -keyZoomSteps };
    case 'ArrowLeft':
      return { panX: keyPanPixels };
    case 'ArrowRight':
      return { panX: -keyPanPixels };
    case 'ArrowUp':
      return { panY: keyPanPixels };
    case 'ArrowDown':
      return { panY: -keyPanPixels };
    case '0':
      return 'first';
    default:
      return null;
  }
}

// Calls `move(gesture)` with the gestures made on `svg`, at most once a frame for those
// that come in streams (wheel, drag, pinch), each with the anchor where it happens.
function watchPictureGestures(svg, move) {
  let pending = null;
  const anchorAt = (x, y) => {
    const box = svg.getBoundingClientRect();
    return { anchorX: x - box.left, anchorY: y - box.top };
  };
  const flush = () => {
    const gesture = pending;
    pending = null;
    const steps = Math.trunc(gesture.zoom);
    const rest = gesture.zoom - steps;
    if (steps !== 0 || gesture.panX !== 0 || gesture.panY !== 0) {
      move({ panX: gesture.panX, panY: gesture.panY, zoomSteps: steps, ...gesture.anchor });
    }
    // What is less than a step waits for the next events.
    if (rest !== 0) pending = { panX: 0, panY: 0, zoom: rest, anchor: gesture.anchor, scheduled: false };
  };
  const add = (panX, panY, zoom, anchor) => {
    pending ??= { panX: 0, panY: 0, zoom: 0, anchor, scheduled: false };
    pending.panX += panX;
    pending.panY += panY;
    pending.zoom += zoom;
    pending.anchor = anchor;
    if (!pending.scheduled) {
      pending.scheduled = true;
      requestAnimationFrame(flush);
    }
  };

  svg.addEventListener(
    'wheel',
    (event) => {
      event.preventDefault();
      const pixels = event.deltaY * (event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? 400 : 1);
      add(
        0,
        0,
        -pixels / (event.ctrlKey ? pinchPixelsPerStep : wheelPixelsPerStep),
        anchorAt(event.clientX, event.clientY),
      );
    },
    { passive: false },
  );

  // A mouse or a pen drags; fingers are tracked, and two of them pinch.
  const pointers = new Map();
  const centre = () => {
    const [a, b] = [...pointers.values()];
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2, apart: Math.hypot(a.x - b.x, a.y - b.y) };
  };
  svg.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch' && event.button !== 0) return;
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (event.pointerType !== 'touch') svg.setPointerCapture(event.pointerId);
  });
  svg.addEventListener('pointermove', (event) => {
    const last = pointers.get(event.pointerId);
    if (!last) return;
    if (event.pointerType !== 'touch') {
      add(event.clientX - last.x, event.clientY - last.y, 0, anchorAt(event.clientX, event.clientY));
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      return;
    }
    if (pointers.size !== 2) {
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      return;
    }
    const before = centre();
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    const after = centre();
    // Fingers twice as far apart double the scale.
    const zoom = before.apart > 0 && after.apart > 0 ? zoomStepsPerDoubling * Math.log2(after.apart / before.apart) : 0;
    add(after.x - before.x, after.y - before.y, zoom, anchorAt(after.x, after.y));
  });
  const release = (event) => pointers.delete(event.pointerId);
  svg.addEventListener('pointerup', release);
  svg.addEventListener('pointercancel', release);
}
