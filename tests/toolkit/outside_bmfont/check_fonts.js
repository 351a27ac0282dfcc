// Reads the game's bitmap-font descriptors with parse-bmfont-ascii, a BMFont reader that is not
// the game's, and checks that each holds every letter the language files use, the box for a
// missing letter and kerning pairs.
//   node check_fonts.js UI_ASSET_DIR TEXT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const parse = require('parse-bmfont-ascii');

const [artDir, textDir] = process.argv.slice(2);
const letters = new Set();
for (const file of fs.readdirSync(textDir).filter((f) => f.endsWith('.json'))) {
  const strings = JSON.parse(fs.readFileSync(path.join(textDir, file), 'utf8')).TranslatedStrings;
  for (const entry of Object.values(strings)) {
    for (const ch of entry.StringToRead) letters.add(ch.codePointAt(0));
  }
}
const accented = [...letters].filter((c) => c > 127).sort((a, b) => a - b);
let failures = 0;
const fonts = fs.readdirSync(artDir).filter((f) => /^futura-\d+(@\dx)?\.fnt$/.test(f)).sort();
if (fonts.length !== 12) {
  console.log(`expected 12 descriptors (4 fonts at 3 scales), found ${fonts.length}`);
  failures++;
}
for (const file of fonts) {
  const font = parse(fs.readFileSync(path.join(artDir, file)));
  const ids = new Set(font.chars.map((c) => c.id));
  const missing = [...letters].filter((c) => c >= 32 && !ids.has(c));
  const av = font.kernings.find((k) => k.first === 65 && k.second === 86);
  const problems = [];
  if (!font.common || !(font.common.lineHeight > 0)) problems.push('no line height');
  if (font.pages[0] !== file.replace(/(@\dx)?\.fnt$/, '.png')) problems.push(`page is ${font.pages[0]}`);
  if (missing.length) problems.push('lacks ' + missing.map((c) => 'U+' + c.toString(16).toUpperCase()).join(' '));
  if (!ids.has(0xfffd)) problems.push('has no box for a missing letter');
  if (!av || av.amount >= 0) problems.push('has no kerning for "AV"');
  console.log(`${file}: ${font.chars.length} glyphs, ${font.kernings.length} kerning pairs` +
              (av ? `, AV ${av.amount}` : '') + (problems.length ? ` -- ${problems.join('; ')}` : ''));
  failures += problems.length;
}
console.log(`letters beyond ASCII the languages use: ${String.fromCodePoint(...accented)}`);
process.exit(failures ? 1 : 0);
