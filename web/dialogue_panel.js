// The dialogue as a console shows it: the program's words, and what was typed, in bold,
// where the program read it.
/* exported showDialogue */

// Brings the panel up to `segments` ({ typed, text }), adding only what is new, so that a
// screen reader announces just that. Returns the segments now shown.
function showDialogue(panel, shown, segments) {
  const same = (a, b) => a.typed === b.typed && a.text === b.text;
  let kept = 0;
  while (kept < shown.length && kept < segments.length && same(shown[kept], segments[kept])) kept++;
  const grown =
    kept === shown.length - 1 &&
    kept < segments.length &&
    shown[kept].typed === segments[kept].typed &&
    segments[kept].text.startsWith(shown[kept].text);
  if (grown) {
    panel.childNodes[kept].append(segments[kept].text.slice(shown[kept].text.length));
    kept++;
  }
  while (panel.childNodes.length > kept) panel.lastChild.remove();
  for (const segment of segments.slice(kept)) {
    const span = document.createElement('span');
    if (segment.typed) span.className = 'typed';
    span.textContent = segment.text;
    panel.append(span);
  }
  return segments;
}
