// The page in headless Chromium, driven as a user drives it (mouse, keyboard) through the
// DevTools protocol: a link with a configuration opens the window the driver describes for it,
// clicks and keys reach the engine, every control has an accessible name, the candidates sort,
// questions are asked, and a screenshot is taken.
//   node page-test.mjs NATIVE_CLI WEB_DIR SCREENSHOT_PNG
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { Browser } from './cdp.mjs';

const [nativeCli, webDir, screenshot] = process.argv.slice(2);
const pageUrl = `file://${path.resolve(webDir, 'tickwright.html')}`;

function native(args) {
  const run = spawnSync(nativeCli, args, { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`tickwright-cli ${args.join(' ')}: ${run.stderr}`);
  return run.stdout;
}

let passed = 0;
let failed = 0;
function check(what, actual, expected) {
  if (JSON.stringify(actual) === JSON.stringify(expected)) {
    passed += 1;
  } else {
    failed += 1;
    console.log(`FAILED ${what}\n  shown:    ${JSON.stringify(actual)}\n  expected: ${JSON.stringify(expected)}`);
  }
}

const browser = await Browser.start();
const problems = [];
try {
  await browser.send('Page.enable');
  await browser.send('Runtime.enable');
  browser.on('Runtime.exceptionThrown', (p) => problems.push(p.exceptionDetails.exception?.description));
  browser.on('Runtime.consoleAPICalled', (p) => {
    if (p.type === 'error' || p.type === 'warning') problems.push(p.args.map((a) => a.value).join(' '));
  });
  // Offline: the page asks for nothing beyond its own file.
  const requests = [];
  await browser.send('Network.enable');
  browser.on('Network.requestWillBeSent', (p) => requests.push(p.request.url));
  await browser.send('Emulation.setDeviceMetricsOverride', { width: 1024, height: 768, deviceScaleFactor: 1, mobile: false });

  // A fresh load each time: from the same page, a new fragment alone would load nothing.
  const open = async (url) => {
    if (url !== 'about:blank') await open('about:blank');
    const loaded = browser.waitFor('Page.loadEventFired');
    await browser.send('Page.navigate', { url });
    await loaded;
    if (url.startsWith('file:')) await browser.evaluate('tickwright.ready');
  };
  const js = (expression) => browser.evaluate(expression);
  const control = (name) => `document.querySelector('[data-control="${name}"]')`;
  // A real click of the mouse in the middle of the element.
  const click = async (selector) => {
    const box = await js(`(() => { const e = ${selector}; e.scrollIntoView({block: 'center'});
      const r = e.getBoundingClientRect(); return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await browser.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
    }
  };
  const keys = {
    Tab: { code: 'Tab', keyCode: 9 }, Enter: { code: 'Enter', keyCode: 13, text: '\r' },
    ' ': { code: 'Space', keyCode: 32, text: ' ' }, ArrowRight: { code: 'ArrowRight', keyCode: 39 },
    ArrowLeft: { code: 'ArrowLeft', keyCode: 37 }, Backspace: { code: 'Backspace', keyCode: 8 },
    ArrowDown: { code: 'ArrowDown', keyCode: 40 }, ArrowUp: { code: 'ArrowUp', keyCode: 38 },
  };
  const press = async (key) => {
    const k = keys[key] ?? { code: `Key${key.toUpperCase()}`, keyCode: key.toUpperCase().charCodeAt(0), text: key };
    await browser.send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', key, code: k.code,
      windowsVirtualKeyCode: k.keyCode, text: k.text });
    await browser.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: k.code, windowsVirtualKeyCode: k.keyCode });
  };
  const type = async (text) => { for (const c of text) await press(c); };
  // The listing the page holds for copying and saving, after checking that the box shows it.
  const listing = async () => {
    const [held, shown] = await js(`[tickwright.listing, document.getElementById('listing').value]`);
    check('listing box shows the listing', shown, held.replace(/\r\n/g, '\n'));
    return held;
  };
  // The chip line as the page shows it, in the driver's words.
  const chipLine = () => js(`(() => {
    const c = (n) => document.querySelector('[data-control="' + n + '"]');
    let first = c('frChip').querySelector('legend').textContent + ': ' + c('lblChipPeriod').textContent;
    if (!c('lblChipUnit').hidden) first += ' ' + c('lblChipUnit').textContent;
    if (c('lblChipError').textContent) first += ' (' + c('lblChipError').textContent + ')';
    const lines = [first, c('lblChipCauses').textContent];
    if (!c('cmdChipRemedy').hidden) lines.push('[' + c('cmdChipRemedy').textContent + ']');
    return lines.join('\\n') + '\\n';
  })()`);

  // A link with a Timer2 configuration on a PIC18F26K22 opens with every input restored: the
  // page shows the listing and the chip line the driver prints for the same configuration.
  const timer2 = ['--series', '18', '--device', 'PIC18F26K22', '--timer', '2', '--osc', '16',
    '--prescaler', '1:4', '--postscaler', '1:10', '--preload', '99', '--lang', 'XC8'];
  const link = native([...timer2, '--link']).trim();
  await open(`${pageUrl}${link.slice(link.indexOf('#'))}`);
  check('listing opened from the link', await listing(), native([...timer2, '--listing']));
  check('chip line opened from the link', await chipLine(), native([...timer2, '--chip']));
  check('device and timer opened from the link',
    await js(`[${control('cbDevice')}.value, ${control('opTmr(2)')}.checked, ${control('txtRegVal')}.value]`),
    ['PIC18F26K22', true, '99']);
  check('the address keeps the link', await js(`new Promise((resolve) => setTimeout(() => resolve(location.hash), 100))`),
    link.slice(link.indexOf('#')));

  // Every control of the window has its place on the page (the listing boxes share the one box
  // under the tabs; p1 is the window's picture box, which shows nothing).
  check('controls of the window missing from the page', await js(`Object.keys(tickwright.state.controls)
    .filter((name) => !/^txtTimer\\(\\d\\)$/.test(name) && name !== 'p1')
    .filter((name) => !document.querySelector('[data-control="' + name + '"]'))`), []);

  // A click on a timer's caption selects it, as the driver's --timer does.
  await click(`${control('opTmr(1)')}.parentElement`);
  check('listing after a click on Timer1', await listing(), native([...timer2, '--timer', '1', '--listing']));
  // Typing into the oscillator box: the box selects its text on focus, the keys replace it.
  await click(control('txtFreq'));
  await type('20');
  const typed = JSON.parse(native([...timer2, '--timer', '1', '--osc', '20', '--json'])).controls;
  check('clock after typing 20', await js(`${control('lblFreq')}.textContent`), typed.lblFreq.caption);
  check('listing after typing 20', await listing(), typed['txtTimer(1)'].text);

  // The keyboard alone: Tab leaves the box for its unit, Enter clicks the unit, Space ticks a
  // box, an arrow moves within a group of option buttons and along the listing tabs.
  await press('Tab');
  check('Tab after the oscillator box', await js('document.activeElement.dataset.control'), 'lblInputOSC');
  await press('Enter');
  const unitClicked = ['--timer', '1', '--osc', '20', '--osc-unit', 'Hz', '--json'];
  check('oscillator unit after Enter', await js(`${control('lblInputOSC')}.textContent`),
    JSON.parse(native([...timer2, ...unitClicked])).controls.lblInputOSC.caption);
  await press('Tab');
  check('Tab after the unit', await js('document.activeElement.dataset.control'), 'chkFosc');
  await js(`${control('opMode(0)')}.focus()`);
  await press('ArrowRight');
  check('16-Bit chosen by the arrow key', await js(`[${control('opMode(1)')}.checked, tickwright.state.controls['opMode(1)'].value]`), [true, true]);
  await js(`document.querySelector('[role=tab][aria-selected=true]').focus()`);
  await press('ArrowRight');
  check('listing tab moved by the arrow key', await js(`[document.activeElement.textContent, document.activeElement.getAttribute('aria-selected')]`), ['TIMER2', 'true']);
  check('listing of the tab the arrow key chose', await listing(), await js(`tickwright.state.controls['txtTimer(2)'].text`));

  // Every control a user reaches has a name, and the value boxes are named after their frames.
  await browser.send('Accessibility.enable');
  const { nodes } = await browser.send('Accessibility.getFullAXTree');
  const roles = new Set(['button', 'radio', 'checkbox', 'textbox', 'combobox', 'slider', 'tab', 'tablist', 'spinbutton', 'ListBox', 'listbox']);
  const unnamed = nodes.filter((n) => !n.ignored && roles.has(n.role?.value) && !(n.name?.value ?? '').trim())
    .map((n) => n.role.value);
  check('controls without an accessible name', unnamed, []);
  const named = (role, name) => nodes.some((n) => !n.ignored && n.role?.value === role && n.name?.value === name);
  check('names of some controls', [named('textbox', 'Oscillator frequency'), named('button', 'Interrupt Period unit'),
    named('textbox', 'Search Interrupt Frequency'), named('combobox', 'Device'), named('slider', 'ISR Timeout (cycles) slider'),
    named('tablist', 'Register listing'), named('button', 'Copy link'), named('radio', 'Timer2')],
  [true, true, true, true, true, true, true, true]);

  // "Copy link" copies an address that opens the same window.
  await click(`document.getElementById('copyLink')`);
  const copied = await js(`new Promise((resolve) => { const t = Date.now();
    (function wait() { if (tickwright.copied || Date.now() - t > 5000) resolve(tickwright.copied); else setTimeout(wait, 10); })(); })`);
  check('the copied link is the address', copied, await js('location.href'));
  const shownListing = await listing();
  await open(copied);
  check('listing from the copied link', await listing(), shownListing);

  // All candidates: the engine's rows, sorted by a click on a heading, the other way by a second.
  await open(pageUrl);
  await click(control('txtSearchInt'));
  await type('1');
  await click(control('cmdCandidates'));
  const rows = JSON.parse(native(['--wanted-period', '1', '--candidates', '--json'])).candidates;
  const registers = () => js(`[...document.querySelectorAll('#candidatesTable tbody tr')].map((r) => Number(r.children[2].textContent.replace(/,/g, '')))`);
  check('candidates shown', (await registers()).length, rows.length);
  await click(`document.querySelector('#candidatesTable button[data-column="2"]')`);
  const ascending = rows.map((r) => r.registerValue).sort((a, b) => a - b);
  check('candidates sorted by register', await registers(), ascending);
  await click(`document.querySelector('#candidatesTable button[data-column="2"]')`);
  check('candidates sorted the other way', await registers(), [...ascending].reverse());
  // By keyboard: the arrow moves to the second row shown, Enter applies it as the driver's
  // --apply-candidate applies that row.
  await js(`document.querySelector('#candidatesTable tbody tr').focus()`);
  await press('ArrowDown');
  const row = await js(`document.activeElement.dataset.row`);
  await press('Enter');
  check('candidate applied by Enter', [await js(`document.getElementById('candidatesDialog').open`), await listing()],
    [false, native(['--wanted-period', '1', '--apply-candidate', row, '--listing'])]);

  // "PWM..." answers as the driver's --pwm options do, for each keystroke of the frequency.
  await click(control('cmdPwm'));
  await js(`document.querySelector('#pwmForm [name="--pwm-frequency"]').select()`);
  await js(`document.querySelector('#pwmForm [name="--pwm-frequency"]').focus()`);
  await type('5kHz');
  check('PWM listing for 5 kHz', await js(`[document.getElementById('pwmDialog').open, tickwright.pwmOutput]`),
    [true, native(['--wanted-period', '1', '--pwm-frequency', '5kHz', '--pwm-duty', '50%', '--pwm-listing'])]);
  await click(`document.getElementById('closePwm')`);

  // A question is asked in the browser's dialog; Cancel keeps the values.
  await click(control('txtFreq'));
  await type('8');
  browser.on('Page.javascriptDialogOpening', () => browser.send('Page.handleJavaScriptDialog', { accept: false }));
  await click(control('cmdResetData'));
  check('values kept after Cancel', await js(`${control('txtFreq')}.value`), '8');

  // The dialogs open as the window opens them: "&Info" the About dialog, F1 the guide.
  await click(control('cmdInfo'));
  check('About dialog from "Info"', await js(`[document.getElementById('aboutDialog').open,
    document.getElementById('aboutVersion').textContent]`), [true, `Version ${native(['--version']).trim().split(' ')[1]}`]);
  await press('Enter');
  await browser.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 });
  await browser.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 });
  check('guide from F1', await js(`[document.getElementById('helpDialog').open,
    document.getElementById('guide').textContent.startsWith('#')]`), [true, true]);
  await js(`document.getElementById('helpDialog').close()`);

  // A message of the window shows once the action is over, in the window's words; Enter closes it.
  await open(pageUrl);
  await click(control('txtSearchInt'));
  await type('1');
  await click(control('cmdSearch'));
  const searched = JSON.parse(native(['--search-period', '1', '--json'])).messages[0];
  check('message after SEARCH for 1 ns', await js(`[document.getElementById('messageDialog').open,
    document.getElementById('messageText').innerText]`), [true, searched.text.replace(/\r\n/g, '\n')]);
  await press('Enter');
  check('message closed by Enter', await js(`document.getElementById('messageDialog').open`), false);

  // "Open configuration..." opens a file as the driver's --load does.
  const file = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../tests/fuzz/configurations/timer3-pic18.json');
  const { root } = await browser.send('DOM.getDocument');
  const { nodeId } = await browser.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#configurationFile' });
  await browser.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  await js(`new Promise((resolve) => setTimeout(resolve, 200))`);
  check('listing of the opened file', await listing(), native(['--load', file, '--listing']));

  // The page of the link above, whole, as docs/web.png shows it.
  await open(`${pageUrl}${link.slice(link.indexOf('#'))}`);
  const shot = await browser.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true });
  writeFileSync(screenshot, Buffer.from(shot.data, 'base64'));
  check('screenshot taken', Buffer.from(shot.data, 'base64').length > 10000, true);
  check('script errors', problems, []);
  check('requests beyond the file', requests.filter((url) => !/^(file|data|about|blob):/.test(url)), []);
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
