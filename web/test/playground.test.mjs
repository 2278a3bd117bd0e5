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
  if (browser) await browser.close();
  if (server) server.kill();
});

// Waits until the page shows the expected text, then compares, so that a
// difference is shown in full.
async function expectShown(what, reader, expected, timeout = 15000) {
  const deadline = Date.now() + timeout;
  let actual = await page.evaluate(reader);
  while (actual !== expected && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    actual = await page.evaluate(reader);
  }
  assert.equal(actual, expected, what);
}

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
  const selectedLine = () => {
    const code = document.getElementById('code');
    return [code.value.slice(0, code.selectionStart).split('\n').length, code.value.slice(code.selectionStart, code.selectionEnd)];
  };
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
