'use strict';
// The page draws what the engine's state says and hands every click and keystroke to the engine
// as the user's action on that control; it works out nothing of the window's behaviour itself.

const page = { engine: null, state: null, messagesShown: 0, timings: [], listing: null, program: '' };
window.tickwright = page;

function call(name, ...args) {
  return page.engine.ccall(name, 'string', args.map((a) => (typeof a === 'number' ? 'number' : 'string')), args);
}

// ---- drawing the state ----

// A caption without its mnemonic marks, the marked letter underlined ("E&xit").
function setCaption(element, caption) {
  if (element.dataset.caption === caption) return;
  element.dataset.caption = caption;
  element.textContent = '';
  for (let i = 0; i < caption.length; i += 1) {
    if (caption[i] === '&' && i + 1 < caption.length) {
      i += 1;
      if (caption[i] !== '&') {
        const u = document.createElement('u');
        u.textContent = caption[i];
        element.append(u);
        continue;
      }
    }
    element.append(caption[i]);
  }
}
const plain = (caption) => caption.replace(/&(.)/g, '$1').replace(/\s+/g, ' ').trim().replace(/:$/, '');

function drawControl(element, c, controls) {
  const name = element.dataset.control;
  const tag = element.tagName;
  const shown = c.visible !== false;
  const box = element.closest('label') && element.type !== 'text' ? element.closest('label') : element;
  box.hidden = !shown;
  if ('enabled' in c) {
    if (tag === 'FIELDSET' || tag === 'INPUT' || tag === 'SELECT' || tag === 'BUTTON') {
      element.disabled = !c.enabled;
    }
  }
  if (tag === 'FIELDSET') {
    setCaption(element.querySelector('legend'), c.caption);
  } else if (tag === 'INPUT' && (element.type === 'radio' || element.type === 'checkbox')) {
    setCaption(element.parentElement.querySelector('span'), c.caption);
    element.checked = c.value === true || c.value === 1;
    element.indeterminate = c.value === 2;
    box.classList.toggle('bold', c.bold === true);
  } else if (tag === 'INPUT' && element.type === 'range') {
    element.max = c.max;
    element.value = c.value;
    element.setAttribute('aria-valuetext', String(c.value));
  } else if (tag === 'INPUT') {
    if (element.value !== c.text) element.value = c.text;
    element.classList.toggle('yellow', c.backColor === 'yellow');
  } else if (tag === 'SELECT') {
    const items = JSON.stringify(c.items);
    if (element.dataset.items !== items) {
      element.dataset.items = items;
      element.replaceChildren(...c.items.map((item) => new Option(item)));
    }
    element.selectedIndex = c.listIndex;
    element.classList.toggle('yellow', c.backColor === 'yellow');
  } else if (name === 'txtHyperlink') {
    element.textContent = c.text;
  } else if (name === 'Ts1') {
    drawTabs(element, c);
  } else if ('caption' in c) {
    if (element.classList.contains('arrow')) {
      // the arrows keep their pictures
    } else {
      setCaption(element, c.caption);
    }
    element.classList.toggle('bold', c.bold === true);
  }
}

// Accessible names from the captions they belong to, as the window program gives them.
function nameControl(element, controls) {
  const [before, source, after] = element.dataset.name.split('|');
  const caption = source && controls[source] ? plain(controls[source].caption) : '';
  const name = before + caption + after;
  if (element.getAttribute('aria-label') !== name) element.setAttribute('aria-label', name);
}

function drawTabs(list, c) {
  if (list.children.length !== c.items.length) {
    list.replaceChildren(...c.items.map((item, i) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.setAttribute('role', 'tab');
      tab.dataset.tab = String(i);
      tab.setAttribute('aria-controls', 'listing');
      tab.textContent = item;
      return tab;
    }));
  }
  [...list.children].forEach((tab, i) => {
    const selected = i + 1 === c.value;
    tab.hidden = !c.visibleItems.includes(c.items[i]);
    tab.setAttribute('aria-selected', String(selected));
    tab.tabIndex = selected ? 0 : -1;
  });
}

// Each control is drawn again only when its properties in the state changed since the last
// drawing; the names follow the captions of whatever they are named after.
const drawn = new Map();
let elements = null;
function draw() {
  const text = call('tw_output', 'json', '');
  const state = JSON.parse(text);
  page.state = state;
  const controls = state.controls;
  elements ??= [...document.querySelectorAll('[data-control]')];
  for (const element of elements) {
    const c = controls[element.dataset.control];
    if (!c) continue;
    const properties = JSON.stringify(c);
    if (drawn.get(element) !== properties) {
      drawn.set(element, properties);
      drawControl(element, c, controls);
    }
    if (element.dataset.name) nameControl(element, controls);
  }
  // The box shows line ends as line ends; copying and saving take the engine's text as it is.
  const listing = call('tw_output', 'listing', '');
  if (page.listing !== listing) {
    page.listing = listing;
    document.getElementById('listing').value = listing;
  }
  followInAddress();
  showNewMessages(state.messages);
}

// The address follows the configuration: once the actions of a moment are over, since a change of
// the address costs more than an action.
let addressPending = false;
function followInAddress() {
  if (addressPending) return;
  addressPending = true;
  setTimeout(() => {
    addressPending = false;
    const link = call('tw_output', 'link', '');
    const fragment = link.slice(link.indexOf('#'));
    if (location.hash !== fragment) history.replaceState(null, '', fragment);
  }, 50);
}

// ---- messages ----

const messageQueue = [];
// The questions were asked as they came (their places among the messages); the rest are shown.
const asked = new Set();
function showNewMessages(messages) {
  messageQueue.push(...messages.slice(page.messagesShown).filter((m, i) => !asked.has(page.messagesShown + i)));
  page.messagesShown = messages.length;
  showNextMessage();
}
function showNextMessage() {
  const dialog = document.getElementById('messageDialog');
  if (dialog.open || messageQueue.length === 0) return;
  const message = messageQueue.shift();
  document.getElementById('messageTitle').textContent = message.title || 'Tickwright';
  document.getElementById('messageText').textContent = message.text.trim();
  dialog.dataset.icon = message.icon;
  dialog.showModal();
}
function say(text) {
  messageQueue.push({ title: 'Tickwright', text, icon: 'critical' });
  showNextMessage();
}

// ---- the user's actions ----

function act(action) {
  const start = performance.now();
  const why = action();
  draw();
  page.timings.push(performance.now() - start);
  document.getElementById('status').textContent = why || '';
  openDialog(call('tw_take_dialog'));
  return why;
}

// The dialog the window opened with the action.
function openDialog(name) {
  if (!name) return;
  const [dialog, argument] = name.split(' ');
  const opener = {
    candidates: openCandidates, program: openProgram, about: openAbout, pwm: openPwm,
    'oscillator-modes': openModes, 'source-code': openExamples, help: () => show('helpDialog'),
  }[dialog];
  if (opener) opener(argument);
}
function show(id) {
  const dialog = document.getElementById(id);
  if (!dialog.open) dialog.showModal();
}

// "PWM...": the options as the driver takes them, answered by the engine at every keystroke.
function drawPwm() {
  const options = {};
  for (const input of document.querySelectorAll('#pwmForm input')) {
    if (input.value.trim() !== '') options[input.name] = input.value.trim();
  }
  const answer = JSON.parse(call('tw_pwm', JSON.stringify(options)));
  page.pwm = answer;
  document.getElementById('pwmText').textContent = answer.problem ?? answer.text;
  const shown = document.querySelector('input[name=pwmOutput]:checked').value;
  page.pwmOutput = answer.problem ? '' : answer[shown];
  document.getElementById('pwmOutputText').value = page.pwmOutput;
}
function openPwm() {
  drawPwm();
  show('pwmDialog');
}

function openAbout() {
  const about = JSON.parse(call('tw_output', 'about', ''));
  const byId = (id) => document.getElementById(id);
  byId('aboutTitle').textContent = `About ${about.title}`;
  byId('aboutVersion').textContent = `Version ${about.version}`;
  byId('aboutCopyright').textContent = about.copyright;
  byId('aboutHomepage').textContent = about.homepage;
  byId('aboutHomepage').href = about.homepage;
  byId('aboutMail').textContent = about.mail;
  byId('aboutMail').href = `mailto:${about.mail}`;
  show('aboutDialog');
}

function openModes() {
  const modes = JSON.parse(call('tw_output', 'oscillator-modes', ''));
  for (const group of document.querySelectorAll('#modesDialog [role=radiogroup]')) {
    if (group.children.length > 0) continue;
    modes.forEach((mode, i) => {
      if (String(mode.frame) !== group.dataset.frame) return;
      const label = document.createElement('label');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'oscillatorMode';
      radio.onchange = () => { document.getElementById('modeDescription').textContent = modes[i].description; };
      label.append(radio, ` ${mode.caption}`);
      group.append(label);
    });
  }
  show('modesDialog');
}

function openExamples() {
  document.getElementById('example16').value = call('tw_output', 'example', '16');
  document.getElementById('example18').value = call('tw_output', 'example', '18');
  show('exampleDialog');
}

function onClick(event) {
  const tab = event.target.closest('[role=tab]');
  if (tab) {
    act(() => call('tw_choose', 'Ts1', Number(tab.dataset.tab)));
    tab.focus();
    return;
  }
  const element = event.target.closest('[data-control]');
  if (!element || element.disabled) return;
  const name = element.dataset.control;
  if (name === 'txtHyperlink') {
    // The window's link to its homepage, which the engine names.
    window.open(JSON.parse(call('tw_output', 'about', '')).homepage, '_blank', 'noopener');
    return;
  }
  const clickable = element.tagName === 'BUTTON' ||
    (element.tagName === 'INPUT' && (element.type === 'radio' || element.type === 'checkbox'));
  if (!clickable) return;
  act(() => call('tw_click', name));
}

function onInput(event) {
  const element = event.target;
  const name = element.dataset.control;
  if (!name) return;
  if (element.type === 'range') {
    act(() => call('tw_move', name, Number(element.value)));
  } else if (element.tagName === 'INPUT' && element.type === 'text') {
    const caret = element.selectionStart;
    const typed = element.value;
    act(() => call('tw_edit', name, typed));
    // A box that kept the text keeps the caret where the user left it.
    if (element.value === typed && document.activeElement === element) {
      element.setSelectionRange(caret, caret);
    }
  }
}

function onChange(event) {
  const element = event.target;
  if (element.tagName === 'SELECT' && element.dataset.control) {
    act(() => call('tw_choose', element.dataset.control, element.selectedIndex));
  }
}

// The value boxes select their whole text when they receive the focus, so typing replaces it.
function onFocus(event) {
  const element = event.target;
  if (element.tagName === 'INPUT' && element.type === 'text' && element.dataset.control) {
    element.select();
  }
}

// Left and right arrows move between the shown listing tabs; Home and End go to the first and
// the last.
function onTabKey(event) {
  const tab = event.target.closest('[role=tab]');
  if (!tab) return;
  const tabs = [...tab.parentElement.children].filter((t) => !t.hidden);
  const at = tabs.indexOf(tab);
  const next = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: tabs.length - 1 }[event.key];
  if (next === undefined) return;
  event.preventDefault();
  const target = tabs[(next + tabs.length) % tabs.length];
  act(() => call('tw_choose', 'Ts1', Number(target.dataset.tab)));
  target.focus();
}

// ---- copying and saving ----

async function copyText(text, what) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
  page.copied = text;
  document.getElementById('status').textContent = `${what} copied`;
}

function download(text, name, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function pageLink() {
  const link = call('tw_output', 'link', '');
  return location.href.split('#')[0] + link.slice(link.indexOf('#'));
}

// ---- dialogs ----

const sorting = { column: -1, descending: false };
function openCandidates() {
  drawCandidates();
  show('candidatesDialog');
}
function drawCandidates() {
  const table = JSON.parse(call('tw_output', 'candidates-table', ''));
  document.getElementById('candidatesHeading').textContent =
    [table.heading, table.refusal].filter(Boolean).join(' \u2014 ');
  document.getElementById('rankByChip').checked = call('tw_output', 'configuration', '').includes('"rankByChip": true');
  const head = document.querySelector('#candidatesTable thead');
  const row = document.createElement('tr');
  table.columns.forEach((column, i) => {
    const th = document.createElement('th');
    th.scope = 'col';
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = column.heading;
    button.dataset.column = String(i);
    th.append(button);
    th.setAttribute('aria-sort', sorting.column === i ? (sorting.descending ? 'descending' : 'ascending') : 'none');
    if (column.right) th.classList.add('right');
    row.append(th);
  });
  head.replaceChildren(row);
  const rows = [...table.rows];
  if (sorting.column >= 0 && sorting.column < table.columns.length) {
    const c = sorting.column;
    rows.sort((a, b) => {
      const x = a.sort[c];
      const y = b.sort[c];
      const order = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
      return (sorting.descending ? -order : order) || a.row - b.row;
    });
  }
  const body = document.querySelector('#candidatesTable tbody');
  body.replaceChildren(...rows.map((r, index) => {
    const tr = document.createElement('tr');
    tr.dataset.row = String(r.row);
    // One stop of Tab for the whole table; the arrows move along its rows.
    tr.tabIndex = index === 0 ? 0 : -1;
    tr.setAttribute('aria-selected', 'false');
    r.cells.forEach((cell, i) => {
      const td = document.createElement('td');
      td.textContent = cell;
      if (table.columns[i].right) td.classList.add('right');
      tr.append(td);
    });
    return tr;
  }));
  document.getElementById('applyCandidate').disabled = true;
}
function selectCandidate(tr) {
  for (const other of tr.parentElement.children) other.setAttribute('aria-selected', 'false');
  tr.setAttribute('aria-selected', 'true');
  document.getElementById('applyCandidate').disabled = false;
}
function applyCandidate() {
  const selected = document.querySelector('#candidatesTable tr[aria-selected=true]');
  if (!selected) return;
  act(() => call('tw_act', '--apply-candidate', selected.dataset.row));
  document.getElementById('candidatesDialog').close();
}

function programLanguage() {
  return document.querySelector('input[name=programLanguage]:checked').value;
}
function openProgram() {
  page.program = call('tw_output', 'program', programLanguage());
  document.getElementById('program').value = page.program;
  show('programDialog');
}

// The same actions by control name, as the handlers above perform them (for the benchmark and
// the browser's console).
page.click = (name) => act(() => call('tw_click', name));
page.type = (name, text) => act(() => call('tw_edit', name, text));
page.choose = (name, index) => act(() => call('tw_choose', name, index));
page.move = (name, value) => act(() => call('tw_move', name, value));
page.call = call;

// ---- start ----

function wire() {
  const main = document.getElementById('window');
  main.addEventListener('click', onClick);
  main.addEventListener('input', onInput);
  main.addEventListener('change', onChange);
  main.addEventListener('focusin', onFocus);
  main.addEventListener('keydown', onTabKey);
  // F1 opens the guide, as "Help" does.
  document.addEventListener('keydown', (event) => {
    if (event.key === 'F1') {
      event.preventDefault();
      act(() => call('tw_click', 'cmdHelp'));
    }
  });
  document.getElementById('messageDialog').addEventListener('close', () => showNextMessage());
  const byId = (id) => document.getElementById(id);
  byId('copyListing').onclick = () => copyText(page.listing, 'Listing');
  byId('saveListing').onclick = () => {
    const tab = page.state.controls.Ts1;
    download(page.listing, `${tab.items[tab.value - 1].toLowerCase()}.txt`, 'text/plain');
  };
  byId('copyLink').onclick = () => copyText(pageLink(), 'Link');
  byId('saveConfiguration').onclick = () =>
    download(call('tw_output', 'configuration', ''), 'timer.json', 'application/json');
  byId('openConfiguration').onclick = () => byId('configurationFile').click();
  byId('configurationFile').onchange = async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    const text = await file.text();
    const why = act(() => call('tw_open_configuration', text));
    if (why) say(`Cannot open "${file.name}": ${why}.`);
  };
  byId('rankByChip').onchange = (event) => {
    act(() => call('tw_act', '--rank-by-chip', event.target.checked ? 'on' : 'off'));
    drawCandidates();
  };
  byId('candidatesTable').addEventListener('click', (event) => {
    const header = event.target.closest('button[data-column]');
    if (header) {
      const column = Number(header.dataset.column);
      sorting.descending = sorting.column === column ? !sorting.descending : false;
      sorting.column = column;
      drawCandidates();
      document.querySelector(`#candidatesTable button[data-column="${column}"]`).focus();
      return;
    }
    const tr = event.target.closest('tbody tr');
    if (tr) selectCandidate(tr);
  });
  byId('candidatesTable').addEventListener('dblclick', (event) => {
    if (event.target.closest('tbody tr')) applyCandidate();
  });
  byId('candidatesTable').addEventListener('keydown', (event) => {
    const tr = event.target.closest('tbody tr');
    if (!tr) return;
    if (event.key === ' ') { event.preventDefault(); selectCandidate(tr); }
    // Handled here: the key must not go on to the button that takes the focus back.
    if (event.key === 'Enter') { event.preventDefault(); selectCandidate(tr); applyCandidate(); }
    const next = { ArrowDown: tr.nextElementSibling, ArrowUp: tr.previousElementSibling }[event.key];
    if (next) {
      event.preventDefault();
      tr.tabIndex = -1;
      next.tabIndex = 0;
      next.focus();
    }
  });
  byId('applyCandidate').onclick = applyCandidate;
  byId('saveCandidates').onclick = () => download(call('tw_output', 'csv', ''), 'candidates.csv', 'text/csv');
  byId('closeCandidates').onclick = () => byId('candidatesDialog').close();
  for (const radio of document.querySelectorAll('input[name=programLanguage]')) radio.onchange = openProgram;
  byId('copyProgram').onclick = () => copyText(page.program, 'Program');
  byId('saveProgram').onclick = () =>
    download(page.program, programLanguage() === 'asm' ? 'timer.asm' : 'timer.c', 'text/plain');
  byId('closeProgram').onclick = () => byId('programDialog').close();
  byId('pwmForm').addEventListener('input', drawPwm);
  byId('pwmForm').addEventListener('submit', (event) => event.preventDefault());
  for (const radio of document.querySelectorAll('input[name=pwmOutput]')) radio.onchange = drawPwm;
  byId('copyPwm').onclick = () => copyText(page.pwmOutput, 'PWM output');
  byId('closePwm').onclick = () => byId('pwmDialog').close();
  window.addEventListener('hashchange', () => openLink());
}

function openLink() {
  const fragment = location.hash.slice(1);
  if (!fragment.startsWith('c=')) return;
  const current = call('tw_output', 'link', '');
  if (current.endsWith(`#${fragment}`)) return;
  const why = call('tw_open_link', fragment);
  draw();
  if (why) say(`Cannot open the link: ${why}.`);
}

page.ready = (async () => {
  page.engine = await TickwrightEngine({
    // A question of the window (OK or Cancel) is asked at once, as the window asks it.
    ask: (text, title, message) => {
      asked.add(message);
      return window.confirm(text.trim());
    },
  });
  wire();
  call('tw_start');
  openLink();
  draw();
  document.getElementById('window').setAttribute('aria-busy', 'false');
  page.readyAt = performance.now();
})();
