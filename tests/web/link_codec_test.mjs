// The link's codec (web/page_link.js) under Node: what the dialogue's entries become after
// the # of a link, and what a fragment, the page's own or one written by hand, gives back.
// Every expected fragment and byte is written out here, not worked out by the codec.
//
//   node --test tests/web/link_codec_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const file = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'page_link.js');
const page = vm.createContext({ TextEncoder });
vm.runInContext(readFileSync(file, 'utf8'), page, { filename: file });

// An entry as the page hands it over, from its bytes; and entries made comparable, their
// bytes as hexadecimal (the codec's arrays belong to the other context).
const handed = (bytes, endedByCtrlD = false) => ({ bytes: Uint8Array.from(bytes), endedByCtrlD });
const comparable = (entries) =>
  Array.from(entries, ({ bytes, endedByCtrlD }) => ({ bytes: Buffer.from(bytes).toString('hex'), endedByCtrlD }));
const decoded = (fragment) => comparable(page.entriesOfFragment(fragment));

test('entries and their fragment, both ways', () => {
  for (const [label, entries, fragment] of [
    ['no input', [], ''],
    [
      'plain input reads as itself',
      [handed([0x31, 0x20, 0x30, 0x0a]), handed([0x34, 0x20, 0x31, 0x0a])],
      '1%200%0A4%201%0A',
    ],
    // "−3 4", with the minus sign a phone's keyboard types: U+2212, three bytes of UTF-8.
    ['a minus sign', [handed([0xe2, 0x88, 0x92, 0x33, 0x20, 0x34, 0x0a])], '%E2%88%923%204%0A'],
    ['an accented letter, handed over with Ctrl+D', [handed([0xc3, 0xa9], true)], '%C3%A9%04'],
    ['an emoji, with Ctrl+Z', [handed([0xf0, 0x9f, 0x98, 0x80, 0x1a])], '%F0%9F%98%80%1A'],
    ['a zero byte', [handed([0x00, 0x0a])], '%00%0A'],
    ['a carriage return', [handed([0x31, 0x0d, 0x0a])], '1%0D%0A'],
    ['the end of the input alone', [handed([], true)], '%04'],
    [
      'Ctrl+D in the middle: the next entry follows at once',
      [handed([0x31, 0x20, 0x32], true), handed([0x33, 0x20, 0x34, 0x0a])],
      '1%202%043%204%0A',
    ],
    [
      'what a fragment holds as itself',
      [handed([...Buffer.from("Az09-._~!$&'()*+,;=:@/?"), 0x0a])],
      "Az09-._~!$&'()*+,;=:@/?%0A",
    ],
    [
      'what it does not: a % among them',
      [handed([...Buffer.from('#%[]"^`{|}\\<> '), 0x7f, 0x80, 0xff, 0x0a])],
      '%23%25%5B%5D%22%5E%60%7B%7C%7D%5C%3C%3E%20%7F%80%FF%0A',
    ],
  ]) {
    assert.equal(page.linkFragment(entries), fragment, `${label}: the fragment`);
    assert.deepEqual(decoded(fragment), comparable(entries), `${label}: the entries`);
  }
});

// A fragment from elsewhere: written by hand, cut short, or shown decoded by a browser.
test('a fragment that the page did not make reads leniently', () => {
  const bytes = (text) => Buffer.from(text, 'latin1').toString('hex');
  for (const [fragment, entries] of [
    // Bytes left at the end are an entry of their own, handed over without a line end.
    ['%00', [{ bytes: '00', endedByCtrlD: true }]],
    ['4 1', [{ bytes: bytes('4 1'), endedByCtrlD: true }]],
    [
      '1%04%0A',
      [
        { bytes: bytes('1'), endedByCtrlD: true },
        { bytes: '0a', endedByCtrlD: false },
      ],
    ],
    [
      '1%0A%04',
      [
        { bytes: '310a', endedByCtrlD: false },
        { bytes: '', endedByCtrlD: true },
      ],
    ],
    // A % that does not start two hexadecimal digits stands for itself.
    ['1%', [{ bytes: bytes('1%'), endedByCtrlD: true }]],
    ['%4', [{ bytes: bytes('%4'), endedByCtrlD: true }]],
    ['%4G%0A', [{ bytes: bytes('%4G\n'), endedByCtrlD: false }]],
    ['%ZZ%0A', [{ bytes: bytes('%ZZ\n'), endedByCtrlD: false }]],
    ['%%41', [{ bytes: bytes('%A'), endedByCtrlD: true }]],
    ['% 0a', [{ bytes: bytes('% 0a'), endedByCtrlD: true }]],
    // Lowercase hexadecimal digits.
    ['%e2%88%923%204%0a', [{ bytes: 'e28892332034' + '0a', endedByCtrlD: false }]],
    ['%c3%A9%1a', [{ bytes: 'c3a91a', endedByCtrlD: false }]],
    // Characters as themselves, beyond ASCII: their bytes of UTF-8.
    ['−3 4%0A', [{ bytes: 'e28892' + '332034' + '0a', endedByCtrlD: false }]],
    ['é😀', [{ bytes: 'c3a9' + 'f09f9880', endedByCtrlD: true }]],
  ]) {
    assert.deepEqual(decoded(fragment), entries, JSON.stringify(fragment));
  }
});

test('a fragment of a megabyte', () => {
  const megabyte = 1 << 20;
  // One line a megabyte long: 1 0, a number of about a million digits, then 4 1.
  const digits = megabyte - '1%200%20'.length - '%204%201%0A'.length;
  const line = Buffer.from(`1 0 ${'9'.repeat(digits)} 4 1\n`);
  const fragment = `1%200%20${'9'.repeat(digits)}%204%201%0A`;
  assert.equal(fragment.length, megabyte);
  assert.equal(page.linkFragment([handed(line)]), fragment);
  assert.deepEqual(decoded(fragment), [{ bytes: line.toString('hex'), endedByCtrlD: false }]);

  // Escapes alone: a megabyte of é, one entry without a line end.
  const accents = '%C3%A9'.repeat(megabyte / 6);
  const accentBytes = 'c3a9'.repeat(megabyte / 6);
  assert.equal(page.linkFragment([handed(Buffer.from(accentBytes, 'hex'), true)]), `${accents}%04`);
  assert.deepEqual(decoded(accents), [{ bytes: accentBytes, endedByCtrlD: true }]);

  // A quarter of a million entries of a letter and Enter.
  const lines = page.entriesOfFragment('a%0A'.repeat(megabyte / 4));
  assert.equal(lines.length, megabyte / 4);
  assert.ok(
    comparable(lines).every(({ bytes, endedByCtrlD }) => bytes === '610a' && !endedByCtrlD),
    'every entry a letter and a line end',
  );
});
