// The playground page: files as tabs in a plain textarea, assembled by the
// WebAssembly assembler in a worker (cpu12asm.js), which is ended and started
// anew when a run takes longer than TIME_LIMIT_MS. Nothing leaves the page.
'use strict';

(function () {
  const TIME_LIMIT_MS = 5000;
  const DEBOUNCE_MS = 400;
  // A listing or symbol text longer than this is cut in the page (the
  // download has all of it): a browser slows to a crawl on millions of lines.
  const SHOWN_LINES_MAX = 20000;
  const LINE_PX = 18;
  const PAD_PX = 6;

  const $ = (id) => document.getElementById(id);
  const code = $('code');
  const gutter = $('gutter');
  const marks = $('marks');

  const files = JSON.parse($('example-files').textContent);
  let current = 0;
  let diagnostics = [];   // {file, line, warning, head, extra} of the last run
  let selected = null;    // the diagnostic clicked last
  let outputs = { s19: '', sym: '', lst: '' };
  let naming = false;     // a tab's name is being typed: the tabs stay as they are

  // ---- files as tabs ----------------------------------------------------

  function outputName(extension) {
    const first = files[0].name;
    const slash = first.lastIndexOf('/');
    const dot = first.lastIndexOf('.');
    return (dot > slash ? first.slice(0, dot) : first) + extension;
  }

  function nameProblem(name, except) {
    if (!name) return 'A file needs a name.';
    if (/[\0\n]/.test(name)) return 'A name holds no line break or NUL byte.';
    if (files.some((f, i) => i !== except && f.name === name)) return 'There is a file of that name already.';
    return '';
  }

  // An input in the tab bar that calls done(name) on Enter, nothing on Escape.
  function nameInput(initial, except, done, replaced) {
    const input = document.createElement('input');
    input.value = initial;
    input.setAttribute('aria-label', 'File name');
    let finished = false;
    const finish = (accept) => {
      if (finished) return;
      const name = input.value.trim();
      const problem = accept ? nameProblem(name, except) : '';
      if (problem) {
        input.setCustomValidity(problem);
        input.reportValidity();
        return;
      }
      finished = true;
      naming = false;
      input.remove();
      if (accept) done(name);
      else renderTabs();
    };
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') finish(true);
      else if (e.key === 'Escape') finish(false);
      else input.setCustomValidity('');
    });
    input.addEventListener('blur', () => finish(input.value.trim() !== '' && input.value.trim() !== initial));
    naming = true;
    if (replaced) replaced.replaceWith(input);
    else $('tab-list').append(input);
    input.focus();
    input.select();
  }

  function renderTabs() {
    if (naming) return;
    const list = $('tab-list');
    list.textContent = '';
    const withErrors = new Set(diagnostics.filter((d) => !d.warning && d.file !== null).map((d) => d.file));
    files.forEach((file, i) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.className = 'tab' + (i === current ? ' current' : '') + (withErrors.has(file.name) ? ' has-errors' : '');
      tab.dataset.index = i;
      tab.dataset.file = file.name;
      tab.textContent = file.name;
      tab.title = i === 0 ? 'The source assembled (double-click to rename)'
                          : 'Included by its name (double-click to rename)';
      if (i > 0) {
        const close = document.createElement('span');
        close.className = 'close';
        close.textContent = '×';
        close.title = 'Close this file';
        tab.append(close);
      }
      list.append(tab);
    });
    $('s19-name').textContent = outputName('.s19');
    $('sym-name').textContent = outputName('.sym');
  }

  // The tabs are made anew on every change: their events are taken here.
  function tabAt(event) {
    const tab = event.target.closest('.tab');
    return tab ? Number(tab.dataset.index) : -1;
  }

  $('tab-list').addEventListener('click', (event) => {
    const i = tabAt(event);
    if (i < 0) return;
    if (!event.target.closest('.close')) {
      if (i !== current) showFile(i);
      return;
    }
    if (files[i].text.trim() && !window.confirm('Close ' + files[i].name + '? Its text is lost.')) return;
    files[current].text = code.value;
    files.splice(i, 1);
    current = i < current ? current - 1 : i === current ? 0 : current;
    code.value = files[current].text;
    renderTabs();
    renderLines();
    changed();
  });

  $('tab-list').addEventListener('dblclick', (event) => {
    const i = tabAt(event);
    if (i < 0 || event.target.closest('.close')) return;
    nameInput(files[i].name, i, (name) => {
      files[i].name = name;
      renderTabs();
      changed();
    }, event.target.closest('.tab'));
  });

  function showFile(i) {
    files[current].text = code.value;
    current = i;
    code.value = files[i].text;
    code.scrollTop = 0;
    renderTabs();
    renderLines();
  }

  function addFile(name, text) {
    files[current].text = code.value;
    const at = files.findIndex((f) => f.name === name);
    if (at >= 0) files[at].text = text;
    else files.push({ name, text });
    showFile(at >= 0 ? at : files.length - 1);
    changed();
  }

  // ---- the editor: line numbers and marked lines ----------------------

  function lineKinds() {
    const kinds = new Map();
    for (const d of diagnostics) {
      if (d.file !== files[current].name || !d.line) continue;
      if (!d.warning || !kinds.has(d.line)) kinds.set(d.line, d.warning ? 'warning' : 'error');
    }
    return kinds;
  }

  function renderLines() {
    const count = code.value.split('\n').length;
    const kinds = lineKinds();
    const numbers = [];
    for (let n = 1; n <= count; n++) {
      const kind = kinds.get(n);
      numbers.push(kind ? '<span class="' + (kind === 'error' ? 'err' : 'warn') + '">' + n + '</span>' : String(n));
    }
    gutter.innerHTML = numbers.join('\n') + '\n';
    marks.textContent = '';
    const layer = document.createElement('div');
    layer.id = 'mark-layer';
    for (const [line, kind] of kinds) {
      const mark = document.createElement('div');
      const isCurrent = selected && selected.file === files[current].name && selected.line === line;
      mark.className = 'mark' + (kind === 'warning' ? ' warning' : '') + (isCurrent ? ' current' : '');
      mark.dataset.line = line;
      mark.style.top = PAD_PX + (line - 1) * LINE_PX + 'px';
      layer.append(mark);
    }
    marks.append(layer);
    syncScroll();
  }

  function syncScroll() {
    gutter.scrollTop = code.scrollTop;
    const layer = $('mark-layer');
    if (layer) layer.style.transform = 'translateY(' + -code.scrollTop + 'px)';
  }

  function goToLine(line) {
    const lines = code.value.split('\n');
    const n = Math.min(Math.max(line, 1), lines.length);
    let start = 0;
    for (let i = 0; i < n - 1; i++) start += lines[i].length + 1;
    code.focus();
    code.setSelectionRange(start, start + lines[n - 1].length);
    code.scrollTop = Math.max(0, PAD_PX + (n - 1) * LINE_PX - code.clientHeight / 2);
    syncScroll();
  }

  // ---- diagnostics ----------------------------------------------------

  // The program's diagnostic text as entries: a "file:line: message" line
  // with the line copy and caret below it, or a line of its own.
  function parseDiagnostics(text) {
    const names = files.map((f) => f.name).sort((a, b) => b.length - a.length);
    const entries = [];
    for (const row of text.split('\n')) {
      if (row === '') continue;
      const last = entries[entries.length - 1];
      if (last && last.line && (row.startsWith('\t') || /^-*\^$/.test(row))) {
        last.extra.push(row);
        continue;
      }
      let file = null;
      let line = 0;
      let message = row;
      const name = names.find((n) => row.startsWith(n + ':') && /^\d+: /.test(row.slice(n.length + 1)));
      const match = name !== undefined ? /^(\d+): (.*)$/.exec(row.slice(name.length + 1))
                                       : /^(.+?):(\d+): (.*)$/.exec(row);
      if (match) {
        file = name !== undefined ? name : match[1];
        line = Number(name !== undefined ? match[1] : match[2]);
        message = name !== undefined ? match[2] : match[3];
      }
      // The program's closing count: shown, but no diagnostic of its own.
      const count = file === null ? /^cpu12asm: (?:(\d+) errors?)?(?:, )?(?:(\d+) warnings?)?$/.exec(row) : null;
      if (count && (count[1] || count[2])) {
        entries.push({ file, line, warning: false, summary: true, errors: Number(count[1] || 0),
                       warnings: Number(count[2] || 0), head: row, extra: [] });
        continue;
      }
      entries.push({ file, line, warning: message.startsWith('Warning:'), head: row, extra: [] });
    }
    return entries;
  }

  // The errors and warnings of the last run: as the program counted them.
  function diagnosticCounts() {
    const summary = diagnostics.find((d) => d.summary);
    if (summary) return { errors: summary.errors, warnings: summary.warnings };
    return { errors: diagnostics.filter((d) => !d.warning && !d.stopped).length,
             warnings: diagnostics.filter((d) => d.warning).length };
  }

  function renderDiagnostics() {
    const list = $('diagnostics');
    list.textContent = '';
    diagnostics.forEach((d) => {
      const item = document.createElement('li');
      if (d.warning) item.classList.add('warning');
      if (d.stopped) item.classList.add('stopped');
      if (d === selected) item.classList.add('current');
      const head = document.createElement('span');
      head.className = 'head';
      head.textContent = d.head;
      item.append(head);
      if (d.extra.length) {
        const extra = document.createElement('span');
        extra.className = 'extra';
        extra.textContent = '\n' + d.extra.join('\n');
        item.append(extra);
      }
      if (d.line && files.some((f) => f.name === d.file)) {
        item.dataset.file = d.file;
        item.dataset.line = d.line;
        item.title = 'Show ' + d.file + ' line ' + d.line;
        item.addEventListener('click', () => selectDiagnostic(d));
      }
      list.append(item);
    });
    const { errors, warnings } = diagnosticCounts();
    $('diagnostic-count').textContent = errors + warnings
      ? '(' + plural(errors, 'error') + (warnings ? ', ' + plural(warnings, 'warning') : '') + ')' : '';
  }

  function selectDiagnostic(d) {
    selected = d;
    const i = files.findIndex((f) => f.name === d.file);
    if (i !== current) showFile(i);
    renderDiagnostics();
    renderLines();
    goToLine(d.line);
  }

  function plural(n, word) {
    return n + ' ' + word + (n === 1 ? '' : 's');
  }

  // ---- outputs --------------------------------------------------------

  function shown(text) {
    let at = -1;
    for (let n = 0; n < SHOWN_LINES_MAX; n++) {
      at = text.indexOf('\n', at + 1);
      if (at < 0) return [text, false];
    }
    return [text.slice(0, at + 1), true];
  }

  function showText(id, text) {
    const pre = $(id);
    const [part, cut] = shown(text);
    pre.textContent = part;
    if (cut) {
      const note = document.createElement('span');
      note.className = 'note';
      note.textContent = '… the first ' + SHOWN_LINES_MAX + ' lines; the download has all of them.';
      pre.append(note);
    }
  }

  function hex(value) {
    return '$' + value.toString(16).toUpperCase().padStart(4, '0');
  }

  function setStatus(text, kind) {
    const status = $('status');
    status.textContent = text;
    status.className = kind || '';
  }

  function showResult(result) {
    outputs = { s19: result.s19, sym: result.sym, lst: result.listing };
    showText('listing', result.listing);
    showText('s19', result.s19);
    showText('sym', result.sym);
    const image = result.image;
    $('image').textContent = image.bytes
      ? image.bytes + (image.bytes === 1 ? ' byte' : ' bytes') + ' in ' + hex(image.low) + '–' + hex(image.high)
      : 'no bytes placed';
    diagnostics = parseDiagnostics(result.diagnostics);
    selected = null;
    const { errors, warnings } = diagnosticCounts();
    if (result.status === 0) {
      setStatus((warnings ? 'Clean, ' + plural(warnings, 'warning') : 'Clean') + ' · ' + Math.round(result.ms) + ' ms', 'clean');
    } else {
      setStatus(plural(Math.max(errors, 1), 'error') + (warnings ? ', ' + plural(warnings, 'warning') : '') +
                ' · ' + Math.round(result.ms) + ' ms', 'errors');
    }
    renderDiagnostics();
    renderTabs();
    renderLines();
  }

  function showStopped(message) {
    outputs = { s19: '', sym: '', lst: '' };
    for (const id of ['listing', 's19', 'sym']) $(id).textContent = '';
    $('image').textContent = '';
    diagnostics = [{ file: null, line: 0, warning: false, stopped: true, head: message, extra: [] }];
    selected = null;
    setStatus('Stopped', 'stopped');
    renderDiagnostics();
    renderTabs();
    renderLines();
  }

  function download(kind) {
    const names = { s19: outputName('.s19'), sym: outputName('.sym'), lst: outputName('.lst') };
    save(names[kind], outputs[kind]);
  }

  function save(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name.slice(name.lastIndexOf('/') + 1);
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // ---- the worker -----------------------------------------------------

  let worker = null;
  let ready = false;
  let running = null;  // {id, timer}
  let pending = null;  // the latest request not yet sent
  let sequence = 0;

  function startWorker() {
    ready = false;
    try {
      worker = new Worker('cpu12asm.js');
    } catch (error) {
      worker = null;
      showStopped('The assembler could not be started here (' + error.message + '). ' +
                  'Serve the folder instead: python3 -m http.server -d web/dist');
      setStatus('Not loaded', 'errors');
      return;
    }
    worker.onmessage = (event) => {
      const answer = event.data;
      if (answer.ready) {
        ready = true;
        pump();
        return;
      }
      if (!running || answer.id !== running.id) return;
      clearTimeout(running.timer);
      running = null;
      if (answer.failed) {
        restartWorker();
        showStopped('Assembly stopped: the assembler failed (' + answer.failed + ').');
      } else {
        showResult(answer);
      }
      pump();
    };
    worker.onerror = (event) => {
      event.preventDefault();
      const wasReady = ready;
      const reason = event.message || 'the assembler could not be loaded';
      if (running) clearTimeout(running.timer);
      running = null;
      stopWorker();
      if (wasReady) {
        startWorker();
        showStopped('Assembly stopped: the assembler failed (' + reason + ').');
      } else {
        showStopped('The assembler could not be loaded (' + reason + ').');
        setStatus('Not loaded', 'errors');
      }
    };
  }

  function stopWorker() {
    if (worker) worker.terminate();
    worker = null;
    ready = false;
  }

  function restartWorker() {
    stopWorker();
    startWorker();
  }

  function pump() {
    if (!worker || !ready || running || !pending) return;
    const request = pending;
    pending = null;
    worker.postMessage(request);
    running = {
      id: request.id,
      timer: setTimeout(() => {
        running = null;
        restartWorker();
        showStopped('Assembly stopped: it ran longer than ' + TIME_LIMIT_MS / 1000 + ' seconds.');
      }, TIME_LIMIT_MS),
    };
    setStatus('Assembling…');
  }

  function assemble() {
    files[current].text = code.value;
    clearTimeout(debounce);
    // A run still going is of text that changed since: it is not waited for.
    if (running) {
      clearTimeout(running.timer);
      running = null;
      restartWorker();
    }
    if (!worker) startWorker();
    pending = { id: ++sequence, files: files.map((f) => ({ name: f.name, text: f.text })) };
    pump();
  }

  let debounce = 0;
  function changed() {
    clearTimeout(debounce);
    if ($('live').checked) debounce = setTimeout(assemble, DEBOUNCE_MS);
  }

  // ---- wiring ---------------------------------------------------------

  // Line numbers follow the text once a frame: some edits (a typed-in block
  // of lines) arrive as one input event per line.
  let linesDue = false;
  code.addEventListener('input', () => {
    files[current].text = code.value;
    if (!linesDue) {
      linesDue = true;
      requestAnimationFrame(() => {
        linesDue = false;
        renderLines();
      });
    }
    changed();
  });
  code.addEventListener('scroll', syncScroll);
  code.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      assemble();
    } else if (e.key === 'Tab' && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey) {
      // Sources are indented with tabs; Tab types one rather than leaving.
      e.preventDefault();
      if (!document.execCommand('insertText', false, '\t')) code.setRangeText('\t', code.selectionStart, code.selectionEnd, 'end');
    }
  });
  $('assemble').addEventListener('click', assemble);
  $('live').addEventListener('change', changed);
  $('add-file').addEventListener('click', () => nameInput('', -1, (name) => addFile(name, '')));
  $('open-file').addEventListener('click', () => $('file-input').click());
  $('file-input').addEventListener('change', async (e) => {
    for (const file of e.target.files) addFile(file.name, await file.text());
    e.target.value = '';
  });
  $('save-file').addEventListener('click', () => save(files[current].name, code.value));
  for (const button of document.querySelectorAll('button.download')) {
    button.addEventListener('click', () => download(button.dataset.output));
  }

  code.value = files[0].text;
  renderTabs();
  renderLines();
  startWorker();
  assemble();
})();
