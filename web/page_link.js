// A link that reopens the dialogue: the page's address with, after #, what was handed over to
// the program, entry by entry, as bytes, percent-encoded. Each entry ends as it was handed
// over: a line with Enter by its line end (%0A), one with Ctrl+Z by the byte that Ctrl+Z
// hands over (%1A), one with Ctrl+D by the byte that Ctrl+D stands for at a terminal (%04),
// which is not handed over. Plain input reads as itself: 1 0, Enter, 4 1, Enter is
// #1%200%0A4%201%0A. Reading one back is lenient: a % that does not start two hexadecimal
// digits stands for itself, and bytes left at the end form an entry of their own. The page
// keeps the link to the dialogue so far in the address bar (linkKeeper).
/* global afterPaint */
/* exported linkFragment, entriesOfFragment, longestLink, linkFits, linkKeeper */

// A link longer than this many characters is not made: not every browser or chat keeps it.
const longestLink = 8000;

// Whether the page's address with `fragment` after '#' is within that length.
const linkFits = (fragment) => location.href.split('#')[0].length + 1 + fragment.length <= longestLink;

const endOfLine = 0x0a;
const endOfWindowsInput = 0x1a;
const handedWithoutEnd = 0x04;
// What a fragment may hold as itself (RFC 3986's unreserved characters and the sub-delims
// and others a fragment allows), apart from '%'.
const plain = /^[A-Za-z0-9\-._~!$&'()*+,;=:@/?]$/;

// Each byte as a fragment writes it: itself where a fragment may hold it, %XX otherwise.
const byteInFragment = Array.from({ length: 256 }, (_, byte) => {
  const character = String.fromCharCode(byte);
  return byte < 0x80 && plain.test(character) ? character : `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
});

// The fragment for `entries` ({ bytes, endedByCtrlD }), without the '#'.
function linkFragment(entries) {
  const parts = [];
  for (const { bytes, endedByCtrlD } of entries) {
    for (const byte of bytes) parts.push(byteInFragment[byte]);
    if (endedByCtrlD) parts.push(byteInFragment[handedWithoutEnd]);
  }
  return parts.join('');
}

// The value of a hexadecimal digit's character code, or -1 for any other (NaN included).
function hexDigit(code) {
  if (code >= 0x30 && code <= 0x39) return code - 0x30;
  const lower = code | 0x20;
  return lower >= 0x61 && lower <= 0x66 ? lower - 0x61 + 10 : -1;
}

// The entries a fragment (without the '#') stands for: { bytes, endedByCtrlD }. The page
// makes no link longer than longestLink, but one written by hand may be of any length, so
// each character is looked at once, by its code.
function entriesOfFragment(fragment) {
  // No character takes more than three bytes of UTF-8 (a pair of surrogates, two
  // characters, takes four).
  const bytes = new Uint8Array(3 * fragment.length);
  const encoder = new TextEncoder();
  let length = 0;
  for (let i = 0; i < fragment.length;) {
    const code = fragment.charCodeAt(i);
    const high = code === 0x25 ? hexDigit(fragment.charCodeAt(i + 1)) : -1;
    const low = high < 0 ? -1 : hexDigit(fragment.charCodeAt(i + 2));
    if (low >= 0) {
      bytes[length++] = 16 * high + low;
      i += 3;
    } else if (code < 0x80) {
      bytes[length++] = code;
      i += 1;
    } else {
      const character = String.fromCodePoint(fragment.codePointAt(i));
      length += encoder.encodeInto(character, bytes.subarray(length)).written;
      i += character.length;
    }
  }
  const entries = [];
  let start = 0;
  for (let i = 0; i < length; i++) {
    const byte = bytes[i];
    if (byte === endOfLine || byte === endOfWindowsInput) {
      entries.push({ bytes: bytes.slice(start, i + 1), endedByCtrlD: false });
      start = i + 1;
    } else if (byte === handedWithoutEnd) {
      entries.push({ bytes: bytes.slice(start, i), endedByCtrlD: true });
      start = i + 1;
    }
  }
  if (start < length) entries.push({ bytes: bytes.slice(start, length), endedByCtrlD: true });
  return entries;
}

// Puts `address` in the address bar once what the page shows is on the screen: a change of
// address can cost a browser milliseconds (afterPaint). A browser may refuse many changes in
// a short time (WebKit: 100 in 10 seconds); then the latest is put there a moment later. The
// task is wrapped by `guard`, so that a failure is reported.
function addressSetter(guard) {
  let pending = null; // the latest address asked for, not yet in the address bar
  let scheduled = false;
  const put = guard(() => {
    scheduled = false;
    try {
      history.replaceState(null, '', pending);
      pending = null;
    } catch {
      schedule(1000);
    }
  });
  const schedule = (delay) => {
    if (scheduled) return;
    scheduled = true;
    if (delay === 0) afterPaint(put);
    else setTimeout(put, delay);
  };
  return (address) => {
    pending = address;
    schedule(0);
  };
}

// The link to the dialogue in the address bar. `keep(entries)` puts there the link to the
// input before the pause (entries as program.js takes them), or the page's address alone
// when there is none or it would be too long, which `note` then says, the count written
// by `writeCount(count)`, the program's way; `drop()` leaves the page's address alone.
function linkKeeper(note, writeCount, guard) {
  const setAddress = addressSetter(guard);
  const addressWithoutLink = () => location.pathname + location.search;
  return {
    keep(entries) {
      const handed = entries.filter((entry) => !entry.duringPause);
      const total = handed.reduce((sum, entry) => sum + entry.bytes.length, 0);
      const fragment = total <= longestLink ? linkFragment(handed) : null;
      const tooLong = fragment === null || !linkFits(fragment);
      setAddress(tooLong || fragment === '' ? addressWithoutLink() : `#${fragment}`);
      note.textContent = tooLong
        ? `Link non creato: l'input è troppo lungo per un link (più di ${writeCount(longestLink)} caratteri).`
        : '';
    },
    drop() {
      setAddress(addressWithoutLink());
    },
  };
}
