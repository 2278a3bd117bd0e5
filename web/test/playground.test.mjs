// The playground in a real browser: the page served on loopback, driven in
// the system's Chromium, its outputs compared with what the command-line
// program writes for the same files.
//
// CPU12ASM_BIN: the program (default build/cpu12asm); CHROMIUM: the browser
// (default: chromium on PATH); PLAYGROUND_SCREENSHOT: where the picture of
// the assembled example goes (default web/dist/screenshot.png).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const dist = path.join(root, 'web/dist');
const program = process.env.CPU12ASM_BIN || path.join(root, 'build/cpu12asm');
const screenshot = process.env.PLAYGROUND_SCREENSHOT || path.join(dist, 'screenshot.png');
const TIME_LIMIT_SECONDS = 5;  // as in playground.js

const example = {
  'blink.asm': fs.readFileSync(path.join(root, 'examples/blink.asm'), 'utf8'),
  'regs.inc': fs.readFileSync(path.join(root, 'examples/regs.inc'), 'utf8'),
};

// What `cpu12asm -l FIRST` writes for the files, the first of them named.
function commandLine(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cpu12asm-page-'));
  try {
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), text);
    const first = Object.keys(files)[0];
    const run = spawnSync(program, ['-l', first], { cwd: dir, encoding: 'utf8' });
    assert.equal(run.error, undefined, 'cannot run ' + program);
    const base = path.join(dir, first.replace(/\.[^.]*$/, ''));
    const read = (ext) => fs.readFileSync(base + ext, 'utf8');
    return { status: run.status, diagnostics: run.stderr, s19: read('.s19'), sym: read('.sym'), lst: read('.lst') };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// No traffic of the browser's own: this machine reaches no other host.
const chromiumFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync'];
let server;
let browser;
let page;
let origin;
const requests = [];
const pageErrors = [];

before(async () => {
  server = spawn('python3', [path.join(root, 'web/test/serve.py'), dist], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve(Number(String(data).trim())));
    server.once('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
  origin = 'http://127.0.0.1:' + port;
  browser = await chromium.launch({ executablePath: findChromium(), args: chromiumFlags });
  const context = await browser.newContext({ viewport: { width: 1360, height: 1000 } });
  context.on('request', (request) => requests.push(request.url()));
  page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(String(error)));
  await page.goto(origin + '/index.html');
});

after(async () => {
  for (const context of contexts) await context.close();
  if (browser) await browser.close();
  if (server) server.kill();
});

// Waits until the page shows the expected text, then compares, so that a
// difference is shown in full.
async function expectShown(what, reader, expected, timeout = 15000, on = page) {
  const deadline = Date.now() + timeout;
  let actual = await on.evaluate(reader);
  while (actual !== expected && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    actual = await on.evaluate(reader);
  }
  assert.equal(actual, expected, what);
}

// A page in a browser context of its own (its own storage), at the address
// given, once its first assembly is shown.
const contexts = [];
async function freshPage(address = '/index.html', options = {}) {
  const context = await browser.newContext({ viewport: { width: 1360, height: 1000 }, ...options });
  contexts.push(context);
  context.on('request', (request) => requests.push(request.url()));
  const fresh = await context.newPage();
  fresh.on('pageerror', (error) => pageErrors.push(String(error)));
  await fresh.goto(address.startsWith('http') ? address : origin + address);
  await fresh.waitForFunction(() => /^(Clean|\d+ errors?)/.test(document.getElementById('status').textContent));
  return fresh;
}

const tabNames = (on) => on.$$eval('#tab-list .tab', (tabs) => tabs.map((t) => t.dataset.file));
const mainName = (on) => on.getAttribute('#tab-list .tab.main', 'data-file');
// The line of the caret, and the text selected.
const selectedLine = () => {
  const code = document.getElementById('code');
  return [code.value.slice(0, code.selectionStart).split('\n').length, code.value.slice(code.selectionStart, code.selectionEnd)];
};

const shownText = (id) => `document.getElementById(${JSON.stringify(id)}).textContent`;
const diagnosticList = "Array.from(document.querySelectorAll('#diagnostics li'), (li) => li.textContent + '\\n').join('')";

async function showTab(name) {
  await page.click('#tab-list .tab[data-file="' + name + '"]');
}

test('the example assembles to exactly what the program writes', async () => {
  const expected = commandLine(example);
  assert.equal(expected.status, 0);
  await expectShown('.s19', shownText('s19'), expected.s19);
  await expectShown('.sym', shownText('sym'), expected.sym);
  await expectShown('listing', shownText('listing'), expected.lst);
  assert.deepEqual(await page.$$eval('#tab-list .tab', (tabs) => tabs.map((t) => t.dataset.file)), ['blink.asm', 'regs.inc']);
  assert.equal(await page.textContent('#image'), '113 bytes in $8000–$FFFF');
  assert.match(await page.textContent('#status'), /^Clean/);
  assert.equal(await page.$$eval('#diagnostics li', (items) => items.length), 0);
  await page.screenshot({ path: screenshot });
  const download = page.waitForEvent('download');
  await page.click('button[data-output="s19"]');
  assert.equal((await download).suggestedFilename(), 'blink.s19');
});

test('errors are listed as the program prints them and each marks its line', async () => {
  const main = '\tinclude "defs.inc"\n\tldaa #300\n\tbra nowhere\n\tfcb VALUE\nDELAY\trts\n\tjsr Delay\n';
  const defs = 'VALUE\tequ 7\n\n\tfoo\n';
  const expected = commandLine({ 'bad.asm': main, 'defs.inc': defs });
  assert.equal(expected.status, 1);

  // A file of its own, in a new tab; the main file renamed; no button pressed:
  // each change is assembled as it is typed.
  await page.click('#add-file');
  await page.fill('#tab-list input', 'defs.inc');
  await page.press('#tab-list input', 'Enter');
  await page.fill('#code', defs);
  await showTab('blink.asm');
  await page.dblclick('#tab-list .tab[data-file="blink.asm"]');
  await page.fill('#tab-list input', 'bad.asm');
  await page.press('#tab-list input', 'Enter');
  await page.fill('#code', main);
  await expectShown('diagnostics', diagnosticList, expected.diagnostics);
  await expectShown('.s19', shownText('s19'), expected.s19);
  assert.match(await page.textContent('#status'), /^3 errors, 1 warning · \d+ ms$/);
  assert.deepEqual(await page.$$eval('#gutter .err', (spans) => spans.map((s) => s.textContent)), ['2', '3']);
  assert.deepEqual(await page.$$eval('#gutter .warn', (spans) => spans.map((s) => s.textContent)), ['6']);

  // The caret error: its line copy and caret are part of its entry.
  const caret = page.locator('#diagnostics li', { hasText: "bad.asm:2: Value 300 does not fit in 8 bits" });
  assert.equal(await caret.textContent(), "bad.asm:2: Value 300 does not fit in 8 bits\n\tldaa #300\n-----------------^");

  // An entry of the other file shows that file with its line marked and selected.
  await page.click('#diagnostics li[data-file="defs.inc"]');
  assert.equal(await page.getAttribute('#tab-list .tab.current', 'data-file'), 'defs.inc');
  assert.equal(await page.getAttribute('#marks .mark.current', 'data-line'), '3');
  assert.deepEqual(await page.evaluate(selectedLine), [3, '\tfoo']);

  await page.click('#diagnostics li[data-file="bad.asm"][data-line="3"]');
  assert.equal(await page.getAttribute('#tab-list .tab.current', 'data-file'), 'bad.asm');
  assert.equal(await page.getAttribute('#marks .mark.current', 'data-line'), '3');
  assert.deepEqual(await page.evaluate(selectedLine), [3, '\tbra nowhere']);
  // The marked line stands where the textarea shows that line.
  const [markTop, lineTop] = await page.evaluate(() => {
    const code = document.getElementById('code');
    const style = getComputedStyle(code);
    const top = code.getBoundingClientRect().top + parseFloat(style.paddingTop) + 2 * parseFloat(style.lineHeight) - code.scrollTop;
    return [document.querySelector('#marks .mark.current').getBoundingClientRect().top, top];
  });
  assert.ok(Math.abs(markTop - lineTop) < 1, `mark at ${markTop}, line 3 at ${lineTop}`);
});

test('an endless macro is stopped with its message and the page still answers', async () => {
  await showTab('bad.asm');
  const again = '$macro again\n again\n$macroend\n\tnop\n again\n';
  const bounded = commandLine({ 'bad.asm': again });
  await page.fill('#code', again);
  await expectShown('diagnostics', diagnosticList, bounded.diagnostics);
  assert.match(bounded.diagnostics, /Macro expansion does not terminate\./);

  // A thousand lines for each of twenty thousand calls: a run of minutes.
  const long = '$macro a\n' + ' nop\n'.repeat(10) + '$macroend\n$macro b\n' + ' a\n'.repeat(10) +
               '$macroend\n$macro c\n' + ' b\n'.repeat(10) + '$macroend\n' + ' c\n'.repeat(20000);
  // Pasted: one input event for the whole text.
  await page.evaluate((text) => {
    const code = document.getElementById('code');
    code.value = text;
    code.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  }, long);
  await page.click('#assemble');
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Assembling…');
  const started = Date.now();
  // The page answers while the worker runs.
  assert.equal(await page.evaluate(() => document.getElementById('code').value.length), long.length);
  assert.ok(Date.now() - started < 1000);
  const stopped = 'Assembly stopped: it ran longer than ' + TIME_LIMIT_SECONDS + ' seconds.\n';
  await expectShown('stopped', diagnosticList, stopped, (TIME_LIMIT_SECONDS + 10) * 1000);
  const seconds = (Date.now() - started) / 1000;
  assert.ok(seconds >= TIME_LIMIT_SECONDS - 0.5 && seconds < TIME_LIMIT_SECONDS + 5, `stopped after ${seconds} s`);
  assert.equal(await page.textContent('#status'), 'Stopped');
  assert.equal(await page.textContent('#s19'), '');

  // A fresh worker assembles the example again.
  await page.fill('#code', example['blink.asm']);
  await page.dblclick('#tab-list .tab[data-file="bad.asm"]');
  await page.fill('#tab-list input', 'blink.asm');
  await page.press('#tab-list input', 'Enter');
  page.once('dialog', (dialog) => dialog.accept());
  await page.click('#tab-list .tab[data-file="defs.inc"] .close');
  assert.deepEqual(await page.$$eval('#tab-list .tab', (tabs) => tabs.map((t) => t.dataset.file)), ['blink.asm', 'regs.inc']);
  const expected = commandLine(example);
  await page.click('#assemble');
  await expectShown('.s19 after the stop', shownText('s19'), expected.s19);
});

test('one entry per diagnostic, whatever the copied line starts with, and the program\'s count', async () => {
  const source = '    ldaa #300\nlab ldaa #300\nloop: bra nowhere\n  fcb 1,\n\tldab #$1FF\n  jsr Loop\nlab2:  ldx #1,\n';
  const expected = commandLine({ 'lab.asm': source });
  const heads = expected.diagnostics.split('\n').filter((row) => /^lab\.asm:\d+: /.test(row));
  assert.equal(heads.length, 7);
  const lab = await freshPage();
  await lab.click('#new-program');
  await lab.dblclick('#tab-list .tab');
  await lab.fill('#tab-list input', 'lab.asm');
  await lab.press('#tab-list input', 'Enter');
  await lab.fill('#code', source);
  await expectShown('diagnostics', diagnosticList, expected.diagnostics, 15000, lab);
  // Each FILE:LINE line is an entry that shows its line, and the count is the program's.
  assert.deepEqual(await lab.$$eval('#diagnostics li[data-line] .head', (items) => items.map((i) => i.textContent)), heads);
  assert.equal(await lab.$$eval('#diagnostics li', (items) => items.length), heads.length + 1);
  assert.equal(await lab.textContent('#diagnostic-count'), '(6 errors, 1 warning)');
  assert.match(await lab.textContent('#status'), /^6 errors, 1 warning · /);
  const blanks = lab.locator('#diagnostics li', { hasText: 'lab.asm:1: ' });
  assert.equal(await blanks.textContent(), 'lab.asm:1: Value 300 does not fit in 8 bits\n    ldaa #300\n-------------^');
  await lab.click('#diagnostics li[data-line="7"]');
  assert.deepEqual(await lab.evaluate(selectedLine), [7, 'lab2:  ldx #1,']);

  // The listing is the program's, each diagnostic under its line; a click on
  // a row, or on a diagnostic under it, selects the line in its file.
  await expectShown('listing', shownText('listing'), expected.lst, 15000, lab);
  assert.equal(await lab.$$eval('#listing .listed-error', (rows) => rows.length), 6);
  assert.equal(await lab.$$eval('#listing .listed-warning', (rows) => rows.length), 1);
  const rowPoint = (prefix) => lab.evaluate((prefix) => {
    const pre = document.getElementById('listing');
    const text = pre.textContent;
    const at = text.indexOf('\n' + prefix) + 1;
    // The text node and offset of the row's first character.
    const walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
    let seen = 0;
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (seen + node.length > at) {
        const range = document.createRange();
        range.setStart(node, at - seen);
        range.setEnd(node, at - seen + 1);
        range.startContainer.parentElement.scrollIntoView({ block: 'nearest' });
        const box = range.getBoundingClientRect();
        return [box.left + box.width / 2, box.top + box.height / 2];
      }
      seen += node.length;
    }
    return null;
  }, prefix);
  await lab.click('#tab-list .tab');  // the caret leaves the line
  for (const [prefix, line] of [['    3 ', 3], ['**** error: Expected string', 4], ['    6 ', 6]]) {
    const [x, y] = await rowPoint(prefix);
    await lab.mouse.click(x, y);
    assert.deepEqual((await lab.evaluate(selectedLine))[0], line, prefix);
  }
  const [x, y] = await rowPoint('Symbols:');
  await lab.mouse.click(x, y);
  assert.deepEqual((await lab.evaluate(selectedLine))[0], 6, 'the symbols select nothing');
});

test('a marked line shows its messages under the pointer and under the caret', async () => {
  const source = '\tnop\n\tldaa #300\n\tnop\nx\tnop\n\tjsr X\n';
  const marked = await freshPage();
  await marked.fill('#code', source);
  await marked.waitForFunction(() => document.querySelectorAll('#marks .mark').length === 2);
  const lineCentre = (line) => marked.evaluate((line) => {
    const code = document.getElementById('code');
    const box = code.getBoundingClientRect();
    const style = getComputedStyle(code);
    return [box.left + 60, box.top + parseFloat(style.paddingTop) + (line - 0.5) * parseFloat(style.lineHeight) - code.scrollTop];
  }, line);
  const message = () => marked.evaluate(() => {
    const box = document.getElementById('line-message');
    return box.hidden ? null : [Number(box.dataset.line), box.textContent, box.className];
  });
  await marked.mouse.move(...await lineCentre(2));
  assert.deepEqual(await message(), [2, 'Value 300 does not fit in 8 bits', 'error']);
  await marked.mouse.move(...await lineCentre(3));
  assert.equal(await message(), null);
  await marked.mouse.move(...await lineCentre(5));
  assert.deepEqual(await message(), [5, 'Warning: X read as a register; x is a symbol (defined at blink.asm:4).', 'warning']);
  // The pointer away: the caret's line speaks, as the caret moves.
  await marked.mouse.move(5, 5);
  await marked.click('#diagnostics li[data-line="2"]');
  assert.deepEqual((await message()).slice(0, 2), [2, 'Value 300 does not fit in 8 bits']);
  await marked.keyboard.press('ArrowDown');
  assert.equal(await message(), null);
  await marked.keyboard.press('ArrowDown');
  await marked.keyboard.press('ArrowDown');
  assert.equal((await message())[0], 5);
});

test('an opened source is assembled, an include is not, and the main source can be chosen', async () => {
  const lab = '\tinclude "consts.inc"\n\torg $C000\nstart\tldaa #COUNT\n\tstaa $0800\n\tbra start\n';
  const consts = 'COUNT\tequ 42\n';
  const opened = commandLine({ 'lab.asm': lab, 'consts.inc': consts });
  assert.equal(opened.status, 0);
  const exampleRun = commandLine(example);
  const student = await freshPage();
  await student.setInputFiles('#file-input', [
    { name: 'consts.inc', mimeType: 'text/plain', buffer: Buffer.from(consts) },
    { name: 'lab.asm', mimeType: 'text/plain', buffer: Buffer.from(lab) },
  ]);
  await student.waitForSelector('#tab-list .tab.main[data-file="lab.asm"]');
  assert.deepEqual(await tabNames(student), ['blink.asm', 'regs.inc', 'consts.inc', 'lab.asm']);
  assert.equal(await mainName(student), 'lab.asm');
  assert.equal(await student.getAttribute('#tab-list .tab.current', 'data-file'), 'lab.asm');
  await expectShown('the opened source', shownText('s19'), opened.s19, 15000, student);
  assert.equal(await student.textContent('#s19-name'), 'lab.s19');
  // An include opened later leaves the main source as it is.
  await student.setInputFiles('#file-input', [{ name: 'more.inc', mimeType: 'text/plain', buffer: Buffer.from('; nothing\n') }]);
  await student.waitForSelector('#tab-list .tab.current[data-file="more.inc"]');
  assert.equal(await mainName(student), 'lab.asm');

  // The example chosen again as the main source.
  await student.selectOption('#main-file', { label: 'blink.asm' });
  assert.equal(await mainName(student), 'blink.asm');
  await expectShown('the chosen source', shownText('s19'), exampleRun.s19, 15000, student);

  // Any tab closes while another remains; closing the main source makes a
  // source the main one.
  student.on('dialog', (dialog) => dialog.accept());
  for (const name of ['blink.asm', 'regs.inc', 'more.inc']) await student.click(`#tab-list .tab[data-file="${name}"] .close`);
  assert.deepEqual(await tabNames(student), ['consts.inc', 'lab.asm']);
  assert.equal(await mainName(student), 'lab.asm');
  await expectShown('the remaining source', shownText('s19'), opened.s19, 15000, student);
  await student.click('#tab-list .tab[data-file="consts.inc"] .close');
  assert.deepEqual(await tabNames(student), ['lab.asm']);
  assert.equal(await student.$$eval('#tab-list .close', (closes) => closes.length), 0);

  // Ctrl+S saves the tab shown.
  const saved = student.waitForEvent('download');
  await student.focus('#code');
  await student.keyboard.press('Control+s');
  const download = await saved;
  assert.equal(download.suggestedFilename(), 'lab.asm');
  assert.equal(fs.readFileSync(await download.path(), 'utf8'), lab);
});

test('a reload keeps the tabs and their edits; New and Reset to example', async () => {
  const kept = await freshPage();
  await kept.click('#add-file');
  await kept.fill('#tab-list input', 'notes.inc');
  await kept.press('#tab-list input', 'Enter');
  await kept.fill('#code', '; my notes\n');
  await kept.click('#tab-list .tab[data-file="blink.asm"]');
  await kept.fill('#code', example['blink.asm'].replace('ldab    #8', 'ldab    #7'));
  // At once: leaving the page keeps what the debounce has not yet stored.
  await kept.reload();
  await kept.waitForFunction(() => document.getElementById('status').className === 'clean');
  assert.deepEqual(await tabNames(kept), ['blink.asm', 'regs.inc', 'notes.inc']);
  assert.equal(await mainName(kept), 'blink.asm');
  assert.match(await kept.inputValue('#code'), /ldab {4}#7 /);
  await kept.click('#tab-list .tab[data-file="notes.inc"]');
  assert.equal(await kept.inputValue('#code'), '; my notes\n');

  // New asks before the edits are lost; declined, nothing changes.
  kept.once('dialog', (dialog) => dialog.dismiss());
  await kept.click('#new-program');
  assert.deepEqual(await tabNames(kept), ['blink.asm', 'regs.inc', 'notes.inc']);
  kept.once('dialog', (dialog) => dialog.accept());
  await kept.click('#new-program');
  assert.deepEqual(await tabNames(kept), ['program.asm']);
  assert.equal(await kept.inputValue('#code'), '');
  await kept.reload();
  await kept.waitForFunction(() => document.getElementById('tab-list').textContent.startsWith('program.asm'));
  assert.deepEqual(await tabNames(kept), ['program.asm']);
  // Nothing typed since New: Reset asks nothing.
  await kept.click('#reset-example');
  assert.deepEqual(await tabNames(kept), ['blink.asm', 'regs.inc']);
  assert.equal(await kept.inputValue('#code'), example['blink.asm']);
});

test('Share puts the files in the address, which opens them in a fresh browser and follows the edits', async () => {
  const files = { 'prog.asm': '\tinclude "io.inc"\n\torg $C000\n\tldaa #PORT\n\tfcb "ünïcode ✓"\n', 'io.inc': 'PORT\tequ 1\n' };
  const run = commandLine(files);
  const sharer = await freshPage();
  await sharer.click('#new-program');
  await sharer.dblclick('#tab-list .tab');
  await sharer.fill('#tab-list input', 'prog.asm');
  await sharer.press('#tab-list input', 'Enter');
  await sharer.fill('#code', files['prog.asm']);
  await sharer.click('#add-file');
  await sharer.fill('#tab-list input', 'io.inc');
  await sharer.press('#tab-list input', 'Enter');
  await sharer.fill('#code', files['io.inc']);
  await sharer.click('#share');
  await sharer.waitForFunction(() => !document.getElementById('share-box').hidden);
  const address = await sharer.inputValue('#share-url');
  assert.equal(address, sharer.url());
  assert.match(address, /#z=[A-Za-z0-9_-]+$/);

  const receiver = await freshPage(address);
  assert.deepEqual(await tabNames(receiver), ['prog.asm', 'io.inc']);
  assert.equal(await mainName(receiver), 'prog.asm');
  assert.equal(await receiver.inputValue('#code'), files['io.inc']);
  await expectShown('shared .s19', shownText('s19'), run.s19, 15000, receiver);

  // Typed on, without Share: the address holds the edit.
  await sharer.click('#tab-list .tab[data-file="prog.asm"]');
  const edited = files['prog.asm'] + '\tnop\n';
  await sharer.fill('#code', edited);
  await sharer.waitForFunction((old) => location.href !== old, address);
  const later = await freshPage(sharer.url());
  await later.click('#tab-list .tab[data-file="prog.asm"]');
  assert.equal(await later.inputValue('#code'), edited);

  // A damaged address says so and opens the example.
  const damaged = await freshPage('/index.html#z=AAAA');
  assert.deepEqual(await tabNames(damaged), ['blink.asm', 'regs.inc']);
  assert.match(await damaged.textContent('#share-note'), /damaged/);

  // Another's address, opened where edited files are kept, asks first.
  await damaged.waitForFunction(() => location.hash.startsWith('#z=') && location.hash !== '#z=AAAA');
  const before = damaged.url();
  await damaged.fill('#code', '\tnop\n');
  await damaged.waitForFunction((old) => location.href !== old, before);
  const foreign = damaged.url();
  for (const [answer, tabs, text] of [['dismiss', ['prog.asm', 'io.inc'], files['prog.asm'] + '\tnop\n'],
                                       ['accept', ['blink.asm', 'regs.inc'], '\tnop\n']]) {
    const again = await sharer.context().newPage();
    const asked = again.waitForEvent('dialog').then((dialog) => {
      const message = dialog.message();
      dialog[answer]();
      return message;
    });
    await again.goto(foreign);
    assert.match(await asked, /shared files/);
    await again.waitForFunction(() => /^(Clean|\d+ errors?)/.test(document.getElementById('status').textContent));
    assert.deepEqual(await tabNames(again), tabs);
    assert.equal(await again.inputValue('#code'), text);
    await again.close();
  }
});

test('the examples menu: each example assembles without a diagnostic, in under 60 lines', async () => {
  const chooser = await freshPage();
  const options = await chooser.$$eval('#example option', (list) => list.map((o) => [o.value, o.textContent]));
  assert.deepEqual(options.map(([value]) => value), ['', 'blink', 'delay', 'table', 'vectors', 's12x']);
  const examples = JSON.parse(await chooser.textContent('#example-files'));
  for (const { id, files } of examples) {
    const texts = Object.fromEntries(files.map((f) => [f.name, f.text]));
    for (const [name, text] of Object.entries(texts)) {
      if (id !== 'blink') assert.ok(text.split('\n').length <= 60, name + ' is over 60 lines');
    }
    const run = commandLine(texts);
    assert.equal(run.diagnostics, '', id);
    chooser.once('dialog', (dialog) => dialog.accept());
    await chooser.selectOption('#example', id);
    assert.deepEqual(await tabNames(chooser), Object.keys(texts));
    await expectShown(id + ' .s19', shownText('s19'), run.s19, 15000, chooser);
    assert.match(await chooser.textContent('#status'), /^Clean · /);
    assert.equal(await chooser.$$eval('#diagnostics li', (items) => items.length), 0);
  }
  assert.match(examples.find((e) => e.id === 's12x').files[0].text, /^\s*CPU\s+S12X/m);
});

test('dark colours when the system asks for them', async () => {
  const luminance = (on) => on.evaluate(() => ['body', '#code', '#highlight', 'section'].map((selector) => {
    const style = getComputedStyle(document.querySelector(selector));
    const colour = selector === '#highlight' ? style.color : selector === '#code' ? style.caretColor : style.backgroundColor;
    const [r, g, b] = colour.match(/\d+/g).map(Number);
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
  }));
  const [lightBody, lightCaret, lightText, lightPane] = await luminance(await freshPage('/index.html', { colorScheme: 'light' }));
  assert.ok(lightBody > 0.8 && lightPane > 0.8 && lightCaret < 0.3 && lightText < 0.3);
  const dark = await freshPage('/index.html', { colorScheme: 'dark' });
  const [darkBody, darkCaret, darkText, darkPane] = await luminance(dark);
  assert.ok(darkBody < 0.2 && darkPane < 0.2 && darkCaret > 0.7 && darkText > 0.7, String([darkBody, darkCaret, darkText, darkPane]));
});

test('on a 390-pixel phone the panes are stacked, the page does not scroll sideways, the header takes two rows', async () => {
  const phone = await freshPage('/index.html', { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const layout = await phone.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const header = document.querySelector('header');
    const rows = new Set();
    for (const child of header.querySelectorAll('h1, button, label, #status, #image, select')) {
      const r = child.getBoundingClientRect();
      if (r.width > 0) rows.add(Math.round(r.top / 10));
    }
    return {
      scrollWidth: document.documentElement.scrollWidth,
      panes: ['source-pane', 'diagnostics-pane', 'listing-pane', 's19-pane', 'sym-pane'].map((id) => [box(id).left, box(id).top, box(id).right]),
      headerRows: rows.size,
      headerRight: Math.max(...Array.from(header.querySelectorAll('*'), (e) => e.getBoundingClientRect().right)),
    };
  });
  assert.ok(layout.scrollWidth <= 390, 'page width ' + layout.scrollWidth);
  assert.ok(layout.headerRight <= 390, 'header to ' + layout.headerRight);
  assert.ok(layout.headerRows <= 2, layout.headerRows + ' header rows');
  for (let i = 1; i < layout.panes.length; i++) {
    assert.equal(layout.panes[i][0], layout.panes[0][0]);
    assert.ok(layout.panes[i][1] > layout.panes[i - 1][1], 'pane ' + i + ' below the one before');
    assert.ok(layout.panes[i][2] <= 390);
  }
});

test('highlighting: each kind of word coloured, a keystroke on 5,000 lines within a frame', async (t) => {
  const lit = await freshPage();
  await lit.fill('#code', 'start:\tldaa\t#$1F\t; a comment\n\tfcb\t"a;b",%101\n* a comment line\n\t$include regs.inc\n');
  await lit.waitForFunction(() => document.getElementById('highlight').textContent.startsWith('start:'));
  const kinds = await lit.$$eval('#highlight span', (spans) => spans.map((s) => s.className.slice(3) + ' ' + s.textContent));
  assert.deepEqual(kinds, ['label start:', 'mnemonic ldaa', 'number $1F', 'comment ; a comment', 'directive fcb',
                           'string "a;b"', 'number %101', 'comment * a comment line', 'directive $include']);

  const block = (i) => `l${i}\tldaa\t#$12\t\t; block ${i}\n\tstaa\t$1000,x\n\tldab\t#%0101\n\tfcb\t"text;",10\n` +
                       `\tbne\tl${i}\n\tfdb\tl${i},$FFFE\n\tleax\t2,x\n\tnop\n\tdbne\tb,l${i}\n\trts\n`;
  const long = Array.from({ length: 500 }, (_, i) => block(i)).join('');
  assert.equal(long.split('\n').length - 1, 5000);
  await lit.evaluate((text) => {
    const code = document.getElementById('code');
    code.value = text;
    code.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
  }, long);
  // Each keystroke: the input event's work, then that of the next frame up
  // to the layout of what it changed.
  const costs = await lit.evaluate(async () => {
    const code = document.getElementById('code');
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    code.focus();
    const middle = code.value.indexOf('l2500\t');
    code.setSelectionRange(middle, middle);
    code.scrollTop = 2490 * 18;
    const costs = [];
    for (let i = 0; i < 40; i++) {
      await frame();
      let frameStart = 0;
      requestAnimationFrame(() => { frameStart = performance.now(); });
      const typed = performance.now();
      document.execCommand('insertText', false, i % 10 === 9 ? '\n' : 'x');
      const handled = performance.now();
      const frameEnd = await new Promise((resolve) => requestAnimationFrame(() => {
        void document.body.offsetHeight;
        resolve(performance.now());
      }));
      costs.push([handled - typed, frameEnd - frameStart]);
    }
    return costs;
  });
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  const totals = costs.map(([edit, frame]) => edit + frame);
  const worst = Math.max(...totals);
  // The edit is mostly the browser's own work in the textarea; the frame is
  // the line numbers, marks and highlighting.
  t.diagnostic(`a keystroke on 5,000 lines: median ${median(totals).toFixed(1)} ms (the edit ` +
               `${median(costs.map((c) => c[0])).toFixed(1)} ms, the frame ${median(costs.map((c) => c[1])).toFixed(1)} ms), ` +
               `worst ${worst.toFixed(1)} ms`);
  assert.ok(median(totals) <= 16, `median ${median(totals)} ms`);
  assert.ok(await lit.$$eval('#highlight .hl-mnemonic', (spans) => spans.length) > 20);
});

test('from the file system the page works where the browser allows it, and says so where not', async () => {
  const url = 'file://' + path.join(dist, 'index.html');
  const blocked = await browser.newPage();
  await blocked.goto(url);
  await blocked.waitForFunction(() => document.getElementById('status').textContent === 'Not loaded');
  assert.match(await blocked.textContent('#diagnostics'), /could not be started here.*python3 -m http\.server -d web\/dist/);
  await blocked.close();

  const allowing = await chromium.launch({ executablePath: findChromium(), args: [...chromiumFlags, '--allow-file-access-from-files'] });
  try {
    const fromDisk = await allowing.newPage();
    await fromDisk.goto(url);
    await fromDisk.waitForFunction(() => document.getElementById('status').className === 'clean');
    assert.equal(await fromDisk.textContent('#s19'), commandLine(example).s19);
  } finally {
    await allowing.close();
  }
});

test('the page asked for nothing but its own files and raised no error', () => {
  const foreign = requests.filter((url) => !url.startsWith(origin + '/'));
  assert.deepEqual(foreign, []);
  const names = new Set(requests.map((url) => new URL(url).pathname));
  for (const name of ['/index.html', '/cpu12asm.js', '/cpu12asm.wasm']) assert.ok(names.has(name), name + ' not loaded');
  assert.deepEqual(pageErrors, []);
});
