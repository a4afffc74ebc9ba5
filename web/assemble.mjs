// Puts the page together as one file: the style, the engine (with its WebAssembly inside), the
// page's script and the guide (docs/GUIDE.md, the text "Help" shows) in their places in
// tickwright.html.
//   node assemble.mjs WEB_SOURCE_DIR ENGINE_JS OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [source, engine, output] = process.argv.slice(2);
const read = (file) => readFileSync(file, 'utf8');
// Nothing inside a script or style may close its element early.
const inline = (text) => text.replace(/<\/(script|style)/gi, '<\\/$1');
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const parts = {
  '<!--GUIDE-->': escape(read(path.join(source, '..', 'docs', 'GUIDE.md'))),
  '/*STYLE*/': read(path.join(source, 'tickwright.css')),
  '/*ENGINE*/': inline(read(engine)),
  '/*SCRIPT*/': inline(read(path.join(source, 'tickwright.js'))),
};
let html = read(path.join(source, 'tickwright.html'));
for (const [mark, text] of Object.entries(parts)) {
  const at = html.indexOf(mark);
  if (at < 0) throw new Error(`${mark} missing from tickwright.html`);
  html = html.slice(0, at) + text + html.slice(at + mark.length);
}
writeFileSync(output, html);
