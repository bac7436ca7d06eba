// A link that reopens the dialogue: the page's address with, after #, what was handed over to
// the program, entry by entry, as bytes, percent-encoded. Each entry ends as it was handed
// over: a line with Enter by its line end (%0A), one with Ctrl+Z by the byte that Ctrl+Z
// hands over (%1A), one with Ctrl+D by the byte that Ctrl+D stands for at a terminal (%04),
// which is not handed over. Plain input reads as itself: 1 0, Enter, 4 1, Enter is
// #1%200%0A4%201%0A. Reading one back is lenient: a % that does not start two hexadecimal
// digits stands for itself, and bytes left at the end form an entry of their own.
/* exported linkFragment, entriesOfFragment, longestLink */

// A link longer than this many characters is not made: not every browser or chat keeps it.
const longestLink = 8000;

const endOfLine = 0x0a;
const endOfWindowsInput = 0x1a;
const handedWithoutEnd = 0x04;
// What a fragment may hold as itself (RFC 3986's unreserved characters and the sub-delims
// and others a fragment allows), apart from '%'.
const plain = /^[A-Za-z0-9\-._~!$&'()*+,;=:@/?]$/;

// The fragment for `entries` ({ bytes, endedByCtrlD }), without the '#'.
function linkFragment(entries) {
  const parts = [];
  const hex = (byte) => `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
  for (const { bytes, endedByCtrlD } of entries) {
    let part = '';
    for (const byte of bytes) {
      const character = String.fromCharCode(byte);
      part += byte < 0x80 && plain.test(character) ? character : hex(byte);
    }
    parts.push(endedByCtrlD ? part + hex(handedWithoutEnd) : part);
  }
  return parts.join('');
}

// The entries a fragment (without the '#') stands for: { bytes, endedByCtrlD }.
function entriesOfFragment(fragment) {
  const bytes = [];
  const encoder = new TextEncoder();
  for (let i = 0; i < fragment.length;) {
    if (fragment[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(fragment.slice(i + 1, i + 3))) {
      bytes.push(parseInt(fragment.slice(i + 1, i + 3), 16));
      i += 3;
    } else {
      const character = String.fromCodePoint(fragment.codePointAt(i));
      for (const byte of encoder.encode(character)) bytes.push(byte);
      i += character.length;
    }
  }
  const entries = [];
  let start = 0;
  bytes.forEach((byte, i) => {
    if (byte === endOfLine || byte === endOfWindowsInput) {
      entries.push({ bytes: Uint8Array.from(bytes.slice(start, i + 1)), endedByCtrlD: false });
      start = i + 1;
    } else if (byte === handedWithoutEnd) {
      entries.push({ bytes: Uint8Array.from(bytes.slice(start, i)), endedByCtrlD: true });
      start = i + 1;
    }
  });
  if (start < bytes.length) entries.push({ bytes: Uint8Array.from(bytes.slice(start)), endedByCtrlD: true });
  return entries;
}
