// How fast the page is in headless Chromium: first paint and the engine ready on a cold load (a
// new browser with an empty profile each time), and the time of each user action from the
// page's handing it to the engine to the page drawn again, for actions of every kind.
//   node web/bench/page-bench.mjs [WEB_DIR] [LOADS] [ROUNDS]
// Prints a Markdown table; the targets are a first paint under 1 s and every action under 16 ms.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { Browser } from '../tests/cdp.mjs';

const [webDir = 'build-web', loadsText = '10', roundsText = '30'] = process.argv.slice(2);
const url = `file://${path.resolve(webDir, 'tickwright.html')}`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const max = (values) => Math.max(...values);
const p95 = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.95)];
const ms = (value) => value.toFixed(1);

async function load(browser, address) {
  await browser.send('Page.enable');
  const loaded = browser.waitFor('Page.loadEventFired');
  await browser.send('Page.navigate', { url: address });
  await loaded;
  await browser.evaluate('tickwright.ready');
}

// The cold loads.
const paints = [];
const readies = [];
for (let i = 0; i < Number(loadsText); i += 1) {
  const browser = await Browser.start();
  try {
    await load(browser, url);
    // The first paint that shows the bands is the one after the engine's first drawing.
    const [paint, ready] = await browser.evaluate(`new Promise((resolve) => requestAnimationFrame(() =>
      requestAnimationFrame(() => resolve([performance.now(), tickwright.readyAt]))))`);
    paints.push(paint);
    readies.push(ready);
  } finally {
    await browser.close();
  }
}

// The actions, each performed ROUNDS times through the page's own handlers, each timed from the
// handing to the engine to the page drawn and laid out again.
const actions = [
  ['click a timer', [`click('opTmr(1)')`, `click('opTmr(2)')`]],
  ['click an oscillator preset', [`click('opFreq(10)')`, `click('opFreq(5)')`]],
  ['type into the oscillator box', [`type('txtFreq', '12')`, `type('txtFreq', '4')`]],
  ['choose a prescaler', [`choose('cbPre', 3)`, `choose('cbPre', 0)`]],
  ['drag the preload slider', [`move('sl1', 100)`, `move('sl1', 0)`]],
  ['click a listing tab', [`choose('Ts1', 1)`, `choose('Ts1', 0)`]],
  ['click the period unit', [`click('btnInterrupt')`]],
  ['choose the series and a device', [`click('opPIC18')`,
    `choose('cbDevice', tickwright.state.controls.cbDevice.items.indexOf('PIC18F26K22'))`, `click('opPIC16')`]],
  ['type a wanted period and click SEARCH', [`type('txtSearchInt', '1000000')`, `click('cmdSearch')`]],
];
const browser = await Browser.start();
const rows = [];
try {
  await load(browser, url);
  for (const [name, steps] of actions) {
    // Beside each, the reference: the same steps handed to the engine alone, nothing drawn.
    const [timings, engineTimings] = await browser.evaluate(`(() => {
      const page = tickwright;
      const alone = {
        click: (n) => page.call('tw_click', n), type: (n, t) => page.call('tw_edit', n, t),
        choose: (n, i) => page.call('tw_choose', n, i), move: (n, v) => page.call('tw_move', n, v),
      };
      const run = ({ click, type, choose, move }, layout) => {
        const steps = [${steps.map((step) => `() => ${step}`).join(', ')}];
        const timings = [];
        for (let round = 0; round < ${Number(roundsText)}; round += 1) {
          for (const step of steps) {
            const start = performance.now();
            step();
            if (layout) document.body.getBoundingClientRect();
            timings.push(performance.now() - start);
          }
        }
        return timings;
      };
      const drawn = run(page, true);
      const engine = run(alone, false);
      page.click('opTmr(0)');
      return [drawn, engine];
    })()`);
    rows.push([name, timings.length, median(timings), p95(timings), max(timings), median(engineTimings)]);
  }
} finally {
  await browser.close();
}

console.log(`| Cold load (${paints.length} loads, new browser each) | median | max |`);
console.log('|---|---:|---:|');
console.log(`| engine ready and bands drawn (ms after navigation start) | ${ms(median(readies))} | ${ms(max(readies))} |`);
console.log(`| first paint of the bands (ms after navigation start) | ${ms(median(paints))} | ${ms(max(paints))} |`);
console.log('');
console.log('| Action (engine, drawing and layout, ms) | actions | median | 95 % | max | engine alone, median |');
console.log('|---|---:|---:|---:|---:|---:|');
for (const [name, count, m, p, x, e] of rows) {
  console.log(`| ${name} | ${count} | ${ms(m)} | ${ms(p)} | ${ms(x)} | ${ms(e)} |`);
}
console.log(`\nLoad average ${readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ')}`);
