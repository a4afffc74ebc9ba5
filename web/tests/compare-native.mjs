// The WebAssembly driver against the native one: for each command line, the same exit status and
// the same bytes on standard output and standard error.
//   node compare-native.mjs NATIVE_CLI WEB_DIR TABLE RANDOM_LINES SEED
// The lines of TABLE run through WEB_DIR/tickwright-cli.js under Node as a user runs it; the
// RANDOM_LINES random command lines run in the page's engine (WEB_DIR/tickwright-engine.js), the
// first of them through tickwright-cli.js as well.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [nativeCli, webDir, table, randomText = '500', seedText = '1'] = process.argv.slice(2);
const webCli = path.join(webDir, 'tickwright-cli.js');
const require = createRequire(import.meta.url);

function runProgram(command, args) {
  const run = spawnSync(command, args, { maxBuffer: 64 << 20 });
  return { out: run.stdout, err: run.stderr, status: run.status };
}

let failures = 0;
function compare(args, native, web, where) {
  const problems = [];
  if (native.status !== web.status) {
    problems.push(`exit status ${web.status} ${where}, ${native.status} native`);
  }
  for (const stream of ['out', 'err']) {
    if (!Buffer.from(native[stream]).equals(Buffer.from(web[stream]))) {
      problems.push(`standard ${stream === 'out' ? 'output' : 'error'} differs ${where}`);
    }
  }
  if (problems.length > 0) {
    failures += 1;
    if (failures <= 20) {
      console.log(`${JSON.stringify(args)}: ${problems.join('; ')}`);
    }
  }
}

// A small, seeded generator (mulberry32): the same lines every run of the same seed.
let state = Number(seedText) >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (items) => items[Math.floor(random() * items.length)];
const int = (low, high) => String(low + Math.floor(random() * (high - low + 1)));

const devices = runProgram(nativeCli, ['--devices']).out.toString().split('\n').filter(Boolean);
const number = () => pick(['0', '1', '4', '20', '3.579545', '32768', '0.5', '1e3', '12,5', '-7',
  'abc', '', '99999999999', '0.000001', '1.5', '255', '65535', '65536', '17', '12 ', 'µ']);
const timeUnit = () => pick(['', 'ns', 'us', 'µs', 'μs', 'ms', 's', 'x']);
const frequencyUnit = () => pick(['', 'Hz', 'kHz', 'MHz', 'GHz']);
const actions = [
  () => ['--preset', pick([int(0, 17), '20 MHz', '4mhz', 'Other', 'none'])],
  () => ['--osc', number()],
  () => ['--fosc4', pick(['on', 'off', 'yes'])],
  () => ['--series', pick(['16', '18', '17'])],
  () => ['--timer', int(0, 7)],
  () => ['--tab', int(0, 7)],
  () => ['--mode', pick(['8', '16', '4'])],
  () => ['--prescaler', `1:${pick(['1', '2', '4', '8', '16', '32', '64', '128', '256', '3'])}`],
  () => ['--postscaler', `1:${int(1, 17)}`],
  () => ['--preload', number()],
  () => ['--slide', pick([int(-5, 300), int(0, 70000)])],
  () => [pick(['--step-down', '--step-up', '--set-max', '--set-min'])],
  () => ['--tmr0-adjust', pick(['on', 'off'])],
  () => ['--pr2-adjust', pick(['on', 'off'])],
  () => ['--isr-timeout', number()],
  () => ['--isr-timeout-slide', int(-1, 16)],
  () => ['--isr-overhead', number()],
  () => ['--period-unit', pick(['ns', 'us', 'µs', 'ms', 's', 'h'])],
  () => ['--frequency-unit', frequencyUnit() || 'Hz'],
  () => ['--cycle-unit', pick(['ns', 'us', 'ms'])],
  () => ['--timer-clock-unit', frequencyUnit() || 'kHz'],
  () => ['--clock-unit', frequencyUnit() || 'MHz'],
  () => ['--osc-unit', frequencyUnit() || 'Hz'],
  () => ['--device', pick([...devices, 'any16', 'any18', 'pic18f26k22', 'PIC99'])],
  () => ['--lang', pick(['mikroBasic', 'mikroC', 'microPascal', 'XC8', 'Assembler', 'Cobol'])],
  () => ['--use-scaler', pick(['on', 'off'])],
  () => ['--search-period', number() + timeUnit()],
  () => ['--search-frequency', number() + frequencyUnit()],
  () => ['--wanted-period', number() + timeUnit()],
  () => ['--wanted-frequency', number() + frequencyUnit()],
  () => ['--search'],
  () => ['--apply-candidate', int(0, 6)],
  () => ['--apply-closer'],
  () => ['--rank-by-chip', pick(['on', 'off'])],
  () => ['--chip-remedy'],
  () => [pick(['--reset', '--reset-cancel'])],
  () => [pick(['--bogus', 'stray', '--timer=2', '--fosc4=on', '--search=1'])],
];
const outputs = [[], [], ['--json'], ['--listing'], ['--listing', int(0, 6)], ['--candidates'],
  ['--candidates', '--json'], ['--candidates', '--csv'], ['--program', pick(['asm', 'xc8'])],
  ['--chip'], ['--link'], ['--json', '--chip']];
function randomLine() {
  const line = [];
  const count = 1 + Math.floor(random() * 6);
  for (let i = 0; i < count; i += 1) {
    line.push(...pick(actions)());
  }
  return [...line, ...pick(outputs)];
}

// The table, through the Node driver.
let compared = 0;
for (const text of readFileSync(table, 'utf8').split('\n')) {
  if (text === '' || text.startsWith('#')) {
    continue;
  }
  const args = text.split(/ +/).filter(Boolean);
  compare(args, runProgram(nativeCli, args), runProgram('node', [webCli, ...args]),
    'from tickwright-cli.js');
  compared += 1;
}

// The random lines, in the engine; the first few through the Node driver too.
const engine = await require(path.resolve(webDir, 'tickwright-engine.js'))();
const run = engine.cwrap('tw_run', 'number', ['string']);
const outPointer = engine.cwrap('tw_run_out', 'number', []);
const errPointer = engine.cwrap('tw_run_err', 'number', []);
const bytesAt = (pointer) => {
  let end = pointer;
  while (engine.HEAPU8[end] !== 0) end += 1;
  return Buffer.from(engine.HEAPU8.slice(pointer, end));
};
const randomLines = Number(randomText);
for (let i = 0; i < randomLines; i += 1) {
  const args = randomLine();
  const native = runProgram(nativeCli, args);
  const status = run(JSON.stringify(args));
  compare(args, native, { out: bytesAt(outPointer()), err: bytesAt(errPointer()), status },
    'in the engine');
  if (i < 20) {
    compare(args, native, runProgram('node', [webCli, ...args]), 'from tickwright-cli.js');
  }
  compared += 1;
}

if (failures > 0) {
  console.log(`${failures} of ${compared} command lines differ`);
  process.exit(1);
}
console.log(`${compared} command lines: the same bytes from the native and the WebAssembly driver`);
