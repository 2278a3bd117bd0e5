// The playground page: files as tabs in a plain textarea over a highlighted
// copy of its visible lines, assembled by the WebAssembly assembler in a
// worker (cpu12asm.js), which is ended and started anew when a run takes
// longer than TIME_LIMIT_MS. The files are kept in the browser's local
// storage and, compressed, in the page address's fragment; nothing leaves
// the page.
'use strict';

(function () {
  const TIME_LIMIT_MS = 5000;
  const DEBOUNCE_MS = 400;
  // A listing or symbol text longer than this is cut in the page (the
  // download has all of it): a browser slows to a crawl on millions of lines.
  const SHOWN_LINES_MAX = 20000;
  const LINE_PX = 18;
  const PAD_PX = 6;
  // Lines highlighted above and below those in view, so that a short scroll
  // shows coloured text before the next frame.
  const HIGHLIGHT_MARGIN = 20;
  const STORE_KEY = 'cpu12asm-playground';
  const ADDRESS_KEY = 'cpu12asm-playground-addresses';
  const OWN_ADDRESSES = 8;
  const SHARE_VERSION = 1;

  const $ = (id) => document.getElementById(id);
  const code = $('code');
  const gutter = $('gutter');
  const marks = $('marks');
  const highlight = $('highlight');
  const lineMessage = $('line-message');

  const EXAMPLES = JSON.parse($('example-files').textContent);  // [{id, title, files, main}]
  let files = [];         // {name, text}
  let main = null;        // the file assembled, one of files
  let current = 0;        // the tab shown
  let pristine = '';      // the files as an example, New or a shared address gave them
  let diagnostics = [];   // {file, line, kind, head, message, extra} of the last run
  let diagnosticsVersion = 0;  // counts the changes of diagnostics
  let selected = null;    // the diagnostic clicked last
  let outputs = { s19: '', sym: '', lst: '' };
  let naming = false;     // a tab's name is being typed: the tabs stay as they are

  // ---- the files: as a snapshot, in storage and in the address -----------

  // The text of the tab shown is read from the editor when it is needed,
  // not at every keystroke.
  function sync() {
    if (files[current]) files[current].text = code.value;
  }

  function state() {
    sync();
    return { v: SHARE_VERSION, files: files.map((f) => [f.name, f.text]), main: files.indexOf(main), current };
  }

  function snapshot() {
    sync();
    return JSON.stringify({ files: files.map((f) => [f.name, f.text]), main: files.indexOf(main) });
  }

  function edited() {
    return snapshot() !== pristine;
  }

  // A state read back (from storage or an address), or null when it is not one.
  function checkedState(value) {
    if (!value || typeof value !== 'object' || !Array.isArray(value.files) || !value.files.length) return null;
    const names = new Set();
    for (const entry of value.files) {
      if (!Array.isArray(entry) || typeof entry[0] !== 'string' || typeof entry[1] !== 'string') return null;
      if (nameProblemIn(entry[0], names)) return null;
      names.add(entry[0]);
    }
    const count = value.files.length;
    const index = (n) => (Number.isInteger(n) && n >= 0 && n < count ? n : 0);
    return { files: value.files.map(([name, text]) => ({ name, text })), main: index(value.main),
             current: index(value.current) };
  }

  function useState(loaded, clean) {
    files = loaded.files;
    main = files[loaded.main];
    current = loaded.current;
    code.value = files[current].text;
    if (clean) pristine = snapshot();
    code.scrollTop = 0;
    diagnostics = [];
    diagnosticsVersion++;
    selected = null;
    renderTabs();
    renderLines();
  }

  let storageRefused = false;
  function store() {
    try {
      localStorage.setItem(STORE_KEY, JSON.stringify({ ...state(), edited: edited(), pristine }));
    } catch (error) {
      // Storage refused (full, or off in this browser): said once; the
      // address still holds the files.
      if (storageRefused) return;
      storageRefused = true;
      $('share-box').hidden = false;
      $('share-url').value = location.href;
      $('share-note').textContent = 'This browser keeps no files for this page (its storage is full or off): ' +
        'a reload keeps them only through this address. Bookmark it, or save the files.';
    }
  }

  function stored() {
    try {
      const value = JSON.parse(localStorage.getItem(STORE_KEY) || 'null');
      const loaded = checkedState(value);
      if (loaded) {
        loaded.edited = value.edited === true;
        loaded.pristine = typeof value.pristine === 'string' ? value.pristine : '';
        const written = JSON.parse(localStorage.getItem(ADDRESS_KEY) || '[]');
        loaded.addresses = Array.isArray(written) ? written : [];
      }
      return loaded;
    } catch (error) {
      return null;
    }
  }

  // A 32-bit FNV-1a digest of a text, in hexadecimal.
  function digest(text) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < text.length; i++) {
      hash ^= text.charCodeAt(i);
      hash = Math.imul(hash, 0x01000193) >>> 0;
    }
    return hash.toString(16);
  }

  function toBase64Url(bytes) {
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  async function throughStream(bytes, stream) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
  }

  // The fragment for the files: "z=" and the JSON state deflated, or "u="
  // and the JSON itself where the browser has no CompressionStream.
  async function fragment() {
    const json = new TextEncoder().encode(JSON.stringify(state()));
    if (typeof CompressionStream === 'function') {
      try {
        return 'z=' + toBase64Url(await throughStream(json, new CompressionStream('deflate-raw')));
      } catch (error) {
        // Falls through to the plain form.
      }
    }
    return 'u=' + toBase64Url(json);
  }

  // The state in an address's fragment; null without one; a string saying
  // what is wrong when it cannot be read.
  async function stateOfFragment(hash) {
    const match = /^#([zu])=([A-Za-z0-9_-]*)$/.exec(hash);
    if (!match) return hash.length > 1 ? 'The address holds no files this page can read.' : null;
    try {
      let bytes = fromBase64Url(match[2]);
      if (match[1] === 'z') {
        if (typeof DecompressionStream !== 'function') return 'This browser cannot unpack the shared files.';
        bytes = await throughStream(bytes, new DecompressionStream('deflate-raw'));
      }
      return checkedState(JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes))) ||
             'The address holds no files this page can read.';
    } catch (error) {
      return 'The shared files in the address are damaged.';
    }
  }

  // The address follows the files: the latest edit wins over one still
  // being packed.
  let addressSequence = 0;
  async function updateAddress() {
    const mine = ++addressSequence;
    const text = await fragment();
    if (mine !== addressSequence) return null;
    const url = location.href.replace(/#.*$/, '') + '#' + text;
    try {
      history.replaceState(null, '', url);
    } catch (error) {
      return null;  // an address too long for this browser: storage still keeps the files
    }
    // The last few addresses written are noted (as digests), apart from the
    // files: a reload finds its address among them and keeps the files
    // stored, which may be newer (the page can go before the address follows
    // its last edit, or after it, while the reload takes the earlier one).
    try {
      const written = JSON.parse(localStorage.getItem(ADDRESS_KEY) || '[]');
      const list = (Array.isArray(written) ? written : []).concat(digest('#' + text)).slice(-OWN_ADDRESSES);
      localStorage.setItem(ADDRESS_KEY, JSON.stringify(list));
    } catch (error) {
      // As in store().
    }
    return url;
  }

  let keepDue = 0;
  function keepSoon() {
    clearTimeout(keepDue);
    keepDue = setTimeout(keep, DEBOUNCE_MS);
  }

  function keep() {
    clearTimeout(keepDue);
    keepDue = 0;
    files[current].text = code.value;
    store();
    updateAddress();
  }

  // ---- files as tabs ----------------------------------------------------

  function outputName(extension) {
    const first = main.name;
    const slash = first.lastIndexOf('/');
    const dot = first.lastIndexOf('.');
    return (dot > slash ? first.slice(0, dot) : first) + extension;
  }

  function nameProblemIn(name, taken) {
    if (!name) return 'A file needs a name.';
    if (/[\0\n]/.test(name)) return 'A name holds no line break or NUL byte.';
    if (taken.has(name)) return 'There is a file of that name already.';
    return '';
  }

  function nameProblem(name, except) {
    return nameProblemIn(name, new Set(files.filter((f, i) => i !== except).map((f) => f.name)));
  }

  // An include rather than a source: by its name, or named by an include
  // line of another file.
  function looksIncluded(file) {
    if (/\.(inc|h|i|def|equ|mac)$/i.test(file.name)) return true;
    const name = file.name.toLowerCase();
    return files.some((other) => other !== file && other.text.split('\n').some((line) => {
      const lower = line.toLowerCase();
      const at = lower.indexOf('include');
      if (at < 0) return false;
      const comment = lower.indexOf(';');
      const found = lower.indexOf(name, at + 7);
      return found >= 0 && (comment < 0 || comment > found);
    }));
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
    const withErrors = new Set(diagnostics.filter((d) => d.kind === 'error' && d.file !== null).map((d) => d.file));
    const select = $('main-file');
    // The menu is made anew only when it changes: it may be open.
    const menuKey = JSON.stringify([files.map((f) => f.name), files.indexOf(main)]);
    const newMenu = select.dataset.key !== menuKey;
    if (newMenu) {
      select.textContent = '';
      select.dataset.key = menuKey;
    }
    files.forEach((file, i) => {
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.className = 'tab' + (i === current ? ' current' : '') + (file === main ? ' main' : '') +
                      (withErrors.has(file.name) ? ' has-errors' : '');
      tab.dataset.index = i;
      tab.dataset.file = file.name;
      tab.textContent = file.name;
      tab.title = file === main ? 'The source assembled (double-click to rename)'
                                : 'Included by its name (double-click to rename)';
      if (files.length > 1) {
        const close = document.createElement('span');
        close.className = 'close';
        close.textContent = '×';
        close.title = 'Close this file';
        tab.append(close);
      }
      list.append(tab);
      if (!newMenu) return;
      const option = document.createElement('option');
      option.value = i;
      option.textContent = file.name;
      option.selected = file === main;
      select.append(option);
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
    if (files.length < 2) return;
    if (files[i].text.trim() && !window.confirm('Close ' + files[i].name + '? Its text is lost.')) return;
    files[current].text = code.value;
    const [closed] = files.splice(i, 1);
    current = i < current ? current - 1 : i === current ? 0 : current;
    if (closed === main) main = files.find((f) => !looksIncluded(f)) || files[0];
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

  $('main-file').addEventListener('change', (event) => {
    main = files[Number(event.target.value)] || main;
    renderTabs();
    changed();
  });

  function showFile(i) {
    files[current].text = code.value;
    current = i;
    code.value = files[i].text;
    code.scrollTop = 0;
    renderTabs();
    renderLines();
  }

  // A file in a tab of its own (or the tab of its name); it is shown.
  function addFile(name, text) {
    files[current].text = code.value;
    let file = files.find((f) => f.name === name);
    if (file) file.text = text;
    else files.push(file = { name, text });
    showFile(files.indexOf(file));
    return file;
  }

  // ---- the editor: line numbers, marked lines, highlighting -------------

  // The kind of each line of the file shown that a diagnostic names, and
  // the messages of each.
  let lineInfo = { kinds: new Map(), messages: new Map() };
  function computeLineInfo() {
    const kinds = new Map();
    const messages = new Map();
    for (const d of diagnostics) {
      if (d.file !== files[current].name || !d.line || d.kind === 'note') continue;
      if (d.kind === 'error' || !kinds.has(d.line)) kinds.set(d.line, d.kind);
      if (!messages.has(d.line)) messages.set(d.line, []);
      messages.get(d.line).push(d);
    }
    lineInfo = { kinds, messages };
  }

  function renderLines() {
    computeLineInfo();
    const { kinds } = lineInfo;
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
    renderWindow();
    syncScroll();
    showLineMessage();
  }

  function lineCount(text) {
    let count = 1;
    for (let at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) count++;
    return count;
  }

  // The layers follow the textarea's scrolling; the window of lines they
  // hold starts at line first + 1.
  let windowFirst = 0;
  function syncScroll() {
    const layer = $('mark-layer');
    if (layer) layer.style.transform = 'translateY(' + -code.scrollTop + 'px)';
    const top = windowFirst * LINE_PX - code.scrollTop;
    highlight.style.transform = 'translate(' + -code.scrollLeft + 'px,' + top + 'px)';
    const numbers = gutter.firstElementChild;
    if (numbers) numbers.style.transform = 'translateY(' + top + 'px)';
  }

  // Words that are directives rather than instructions (a word with '$' or
  // '#' in front is one too).
  const DIRECTIVES = new Set(('org equ rmb fcb fdb fcc end db dc.b dw dc.w dc.l ds ds.b ds.w ds.l fail xdef xref ' +
    'xrefb absentry list nolist page title nol include ifdef ifndef if else endif elseif align even offset ' +
    'section macro endm mend mexit cpu set setnot').split(' '));

  function escapeHtml(text) {
    return text.replace(/&/g, '&amp;').replace(/[<]/g, '&lt;').replace(/>/g, '&gt;');
  }

  function span(kind, text) {
    return text ? '<span class="hl-' + kind + '">' + escapeHtml(text) + '</span>' : '';
  }

  const OPERAND_TOKEN = /("[^"]*"?|'[^']*'?)|(\$[0-9A-Fa-f]+|%[01]+\b|@[0-7]+\b|\b0[xX][0-9A-Fa-f]+\b|![0-9]+|\b[0-9][0-9A-Fa-f]*[hHtT]?\b)/g;

  function highlightOperands(text) {
    let out = '';
    let at = 0;
    OPERAND_TOKEN.lastIndex = 0;
    for (let m = OPERAND_TOKEN.exec(text); m; m = OPERAND_TOKEN.exec(text)) {
      out += escapeHtml(text.slice(at, m.index)) + span(m[1] ? 'string' : 'number', m[0]);
      at = m.index + m[0].length;
    }
    return out + escapeHtml(text.slice(at));
  }

  // One line as HTML: label, mnemonic or directive, operands with their
  // numbers and strings, comment.
  function highlightLine(line) {
    if (line.startsWith('*')) return span('comment', line);
    let comment = line.length;
    let quote = '';
    for (let i = 0; i < line.length; i++) {
      const c = line[i];
      if (quote) {
        if (c === quote) quote = '';
      } else if (c === '"' || c === "'") {
        if (line.indexOf(c, i + 1) >= 0) quote = c;
      } else if (c === ';') {
        comment = i;
        break;
      }
    }
    const body = line.slice(0, comment);
    let out = '';
    let rest = body;
    const label = /^[^\s:;]+:?|^\s+[A-Za-z_.][\w.]*:/.exec(body);
    if (label) {
      out += span('label', label[0]);
      rest = body.slice(label[0].length);
    }
    const word = /^(\s+)([^\s]+)/.exec(rest);
    if (word) {
      const lower = word[2].toLowerCase();
      const kind = /^[$#]/.test(lower) || DIRECTIVES.has(lower) ? 'directive' : 'mnemonic';
      out += word[1] + span(kind, word[2]);
      rest = rest.slice(word[0].length);
    }
    return out + highlightOperands(rest) + span('comment', line.slice(comment));
  }

  // Only the lines in view (and a margin) are numbered and highlighted: a
  // keystroke costs the same in a long file as in a short one.
  function renderWindow() {
    const text = code.value;
    const first = Math.max(0, Math.floor((code.scrollTop - PAD_PX) / LINE_PX) - HIGHLIGHT_MARGIN);
    const last = first + Math.ceil(code.clientHeight / LINE_PX) + 2 * HIGHLIGHT_MARGIN;
    let start = 0;
    for (let n = 0; n < first && start >= 0; n++) {
      start = text.indexOf('\n', start);
      if (start >= 0) start++;
    }
    if (start < 0) {
      // Past the end (the text got shorter): the window starts at its last line.
      windowFirst = 0;
      renderWindowFrom(text, 0, 0, last);
      return;
    }
    windowFirst = first;
    renderWindowFrom(text, start, first, last);
  }

  function renderWindowFrom(text, start, first, last) {
    const rows = [];
    const numbers = [];
    const { kinds } = lineInfo;
    for (let n = first; n <= last && start >= 0; n++) {
      const end = text.indexOf('\n', start);
      rows.push(highlightLine(end < 0 ? text.slice(start) : text.slice(start, end)));
      const kind = kinds.get(n + 1);
      numbers.push(kind ? '<span class="' + (kind === 'error' ? 'err' : 'warn') + '">' + (n + 1) + '</span>' : String(n + 1));
      start = end < 0 ? -1 : end + 1;
    }
    highlight.innerHTML = rows.join('\n') + '\n';
    gutter.innerHTML = '<div id="gutter-lines">' + numbers.join('\n') + '\n</div>';
  }

  function lineStart(text, line) {
    let start = 0;
    for (let n = 1; n < line; n++) {
      const next = text.indexOf('\n', start);
      if (next < 0) break;
      start = next + 1;
    }
    return start;
  }

  function goToLine(line) {
    const text = code.value;
    const n = Math.min(Math.max(line, 1), lineCount(text));
    const start = lineStart(text, n);
    const end = text.indexOf('\n', start);
    code.focus();
    code.setSelectionRange(start, end < 0 ? text.length : end);
    code.scrollTop = Math.max(0, PAD_PX + (n - 1) * LINE_PX - code.clientHeight / 2);
    renderWindow();
    syncScroll();
    showLineMessage();
  }

  // The messages of a marked line: of the line under the pointer, else of
  // the line the caret is on.
  let hoverLine = 0;
  function caretLine() {
    if (document.activeElement !== code) return 0;
    return lineCount(code.value.slice(0, code.selectionStart));
  }

  function showLineMessage() {
    if (!lineInfo.messages.size && lineMessage.hidden) return;
    const line = hoverLine && lineInfo.messages.has(hoverLine) ? hoverLine : caretLine();
    const shown = lineInfo.messages.get(line);
    if (!shown) {
      lineMessage.hidden = true;
      delete lineMessage.dataset.line;
      return;
    }
    lineMessage.textContent = shown.map((d) => d.message).join('\n');
    lineMessage.className = shown.some((d) => d.kind === 'error') ? 'error' : 'warning';
    lineMessage.dataset.line = line;
    lineMessage.hidden = false;
    // Below the line, or above it near the bottom of the editor.
    const editor = $('editor');
    const top = PAD_PX + line * LINE_PX - code.scrollTop;
    const height = lineMessage.offsetHeight;
    lineMessage.style.top = (top + height > editor.clientHeight ? top - LINE_PX - height : top) + 'px';
  }

  code.addEventListener('mousemove', (event) => {
    const box = code.getBoundingClientRect();
    const line = Math.floor((event.clientY - box.top + code.scrollTop - PAD_PX) / LINE_PX) + 1;
    const over = lineInfo.messages.has(line) ? line : 0;
    if (over !== hoverLine) {
      hoverLine = over;
      showLineMessage();
    }
  });
  code.addEventListener('mouseleave', () => {
    hoverLine = 0;
    showLineMessage();
  });
  for (const kind of ['keyup', 'click', 'focus', 'blur']) code.addEventListener(kind, showLineMessage);

  // ---- diagnostics ----------------------------------------------------

  // The program's diagnostic text as entries: each starts at a
  // "file:line: message" line (or a line of the program's own); the copy of
  // the source line and the caret row below it belong to it, whatever the
  // copy starts with.
  function parseDiagnostics(text) {
    const names = files.map((f) => f.name).sort((a, b) => b.length - a.length);
    const entries = [];
    const rows = text.split('\n');
    if (rows[rows.length - 1] === '') rows.pop();
    const caretRow = /^-*\^$/;
    for (let i = 0; i < rows.length; i++) {
      const row = rows[i];
      const last = entries[entries.length - 1];
      if (last && last.line && !last.extra.length && i + 1 < rows.length && caretRow.test(rows[i + 1])) {
        last.extra.push(row, rows[i + 1]);
        i++;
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
        entries.push({ file, line, kind: 'summary', errors: Number(count[1] || 0),
                       warnings: Number(count[2] || 0), head: row, message: row, extra: [] });
        continue;
      }
      const kind = message.startsWith('Warning:') ? 'warning' : file !== null && message.startsWith('(') ? 'note' : 'error';
      entries.push({ file, line, kind, head: row, message, extra: [] });
    }
    return entries;
  }

  // The errors and warnings of the last run: as the program counted them.
  function diagnosticCounts() {
    const summary = diagnostics.find((d) => d.kind === 'summary');
    if (summary) return { errors: summary.errors, warnings: summary.warnings };
    return { errors: diagnostics.filter((d) => d.kind === 'error').length,
             warnings: diagnostics.filter((d) => d.kind === 'warning').length };
  }

  function renderDiagnostics() {
    const list = $('diagnostics');
    list.textContent = '';
    diagnostics.forEach((d) => {
      const item = document.createElement('li');
      if (d.kind !== 'error') item.classList.add(d.kind);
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
    showPlace(d.file, d.line);
    renderDiagnostics();
  }

  // Shows a file's tab with the line selected.
  function showPlace(name, line) {
    const i = files.findIndex((f) => f.name === name);
    if (i < 0) return;
    if (i !== current) showFile(i);
    renderLines();
    goToLine(line);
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

  function cutNote(pre) {
    const note = document.createElement('span');
    note.className = 'note';
    note.textContent = '… the first ' + SHOWN_LINES_MAX + ' lines; the download has all of them.';
    pre.append(note);
  }

  function showText(id, text) {
    const pre = $(id);
    const [part, cut] = shown(text);
    pre.textContent = part;
    if (cut) cutNote(pre);
  }

  // The listing with its "**** error:" rows (and warnings, notes) coloured.
  function showListing(text) {
    const pre = $('listing');
    const [part, cut] = shown(text);
    pre.textContent = '';
    const marked = /^\*\*\*\* (error|warning|note): .*$/gm;
    let at = 0;
    for (let m = marked.exec(part); m; m = marked.exec(part)) {
      if (m.index > at) pre.append(part.slice(at, m.index));
      const row = document.createElement('span');
      row.className = 'listed-' + m[1];
      row.textContent = m[0];
      pre.append(row);
      at = m.index + m[0].length;
    }
    if (at < part.length) pre.append(part.slice(at));
    if (cut) cutNote(pre);
  }

  // The file and line a listing row stands for: a line's row, the rows of
  // its further bytes and its diagnostics below it; null for others.
  function listingPlace(row) {
    const rows = outputs.lst.split('\n', row + 1);
    if (row >= rows.length) return null;
    const plain = (name) => name.replace(/^(\.\/+)+/, '');
    const opened = [];
    let place = null;
    for (let i = 0; i <= row; i++) {
      const r = rows[i];
      const numbered = /^ {0,4}(\d+) [ +-] /.exec(r);
      if (numbered) {
        place = opened.length ? { file: opened[opened.length - 1], line: Number(numbered[1]) } : null;
        continue;
      }
      const header = /^ {28}; (back in )?(.*)$/.exec(r);
      if (header) {
        place = null;
        const name = plain(header[2]);
        if (header[1]) {
          while (opened.length && opened[opened.length - 1] !== name) opened.pop();
        } else {
          opened.push(name);
        }
        continue;
      }
      if (r === '' || r === 'Symbols:') place = null;
    }
    if (!place) return null;
    const file = files.find((f) => plain(f.name) === place.file);
    return file ? { file: file.name, line: place.line } : null;
  }

  // The row of the listing at a point of the page.
  function listingRowAt(x, y) {
    const pre = $('listing');
    let node = null;
    let offset = 0;
    if (document.caretPositionFromPoint) {
      const position = document.caretPositionFromPoint(x, y);
      if (position) [node, offset] = [position.offsetNode, position.offset];
    } else if (document.caretRangeFromPoint) {
      const range = document.caretRangeFromPoint(x, y);
      if (range) [node, offset] = [range.startContainer, range.startOffset];
    }
    if (!node || !pre.contains(node)) return -1;
    const before = document.createRange();
    before.setStart(pre, 0);
    before.setEnd(node, offset);
    return lineCount(before.toString()) - 1;
  }

  $('listing').addEventListener('click', (event) => {
    if (String(window.getSelection()).length) return;  // text being selected to copy
    const row = listingRowAt(event.clientX, event.clientY);
    const place = row >= 0 ? listingPlace(row) : null;
    if (place) showPlace(place.file, place.line);
  });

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
    showListing(result.listing);
    showText('s19', result.s19);
    showText('sym', result.sym);
    const image = result.image;
    $('image').textContent = image.bytes
      ? image.bytes + (image.bytes === 1 ? ' byte' : ' bytes') + ' in ' + hex(image.low) + '–' + hex(image.high)
      : 'no bytes placed';
    diagnostics = parseDiagnostics(result.diagnostics);
    diagnosticsVersion++;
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
    diagnostics = [{ file: null, line: 0, kind: 'stopped', head: message, message, extra: [] }];
    diagnosticsVersion++;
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

  // The main file goes first: the one the assembler assembles.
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
    const ordered = [main, ...files.filter((f) => f !== main)];
    pending = { id: ++sequence, files: ordered.map((f) => ({ name: f.name, text: f.text })) };
    pump();
  }

  let debounce = 0;
  function changed() {
    clearTimeout(debounce);
    if ($('live').checked) debounce = setTimeout(assemble, DEBOUNCE_MS);
    keepSoon();
  }

  // ---- programs: examples, New, Reset, Share --------------------------

  function exampleState(example) {
    const loaded = example.files.map((f) => ({ name: f.name, text: f.text }));
    return { files: loaded, main: 0, current: 0 };
  }

  // Replaces the files, after asking when that loses edits.
  function replaceFiles(loaded, what) {
    files[current].text = code.value;
    if (edited() && !window.confirm(what + ' replaces the files in the editor, and their edits are lost. Go on?')) {
      return false;
    }
    useState(loaded, true);
    assemble();
    keep();
    return true;
  }

  for (const example of EXAMPLES) {
    const option = document.createElement('option');
    option.value = example.id;
    option.textContent = example.title;
    $('example').append(option);
  }
  $('example').addEventListener('change', (event) => {
    const example = EXAMPLES.find((e) => e.id === event.target.value);
    event.target.value = '';
    if (example) replaceFiles(exampleState(example), 'The example');
  });
  $('new-program').addEventListener('click', () => {
    replaceFiles({ files: [{ name: 'program.asm', text: '' }], main: 0, current: 0 }, 'A new program');
    code.focus();
  });
  $('reset-example').addEventListener('click', () => replaceFiles(exampleState(EXAMPLES[0]), 'The example'));

  $('share').addEventListener('click', async () => {
    files[current].text = code.value;
    store();
    const url = await updateAddress();
    $('share-box').hidden = false;
    if (!url) {
      $('share-url').value = '';
      $('share-note').textContent = 'These files do not fit in an address in this browser: save them instead.';
      return;
    }
    const field = $('share-url');
    field.value = url;
    field.focus();
    field.select();
    let copied = false;
    try {
      if (navigator.clipboard) {
        await navigator.clipboard.writeText(url);
        copied = true;
      }
    } catch (error) {
      // Not allowed here: the address stands selected to copy by hand.
    }
    $('share-note').textContent = (copied ? 'Copied. ' : 'Copy it (Ctrl+C). ') +
      'Opened elsewhere, it shows these files; it follows your edits.';
  });
  $('share-close').addEventListener('click', () => { $('share-box').hidden = true; });

  // ---- wiring ---------------------------------------------------------

  // Line numbers and highlighting follow the text once a frame: some edits
  // (a typed-in block of lines) arrive as one input event per line.
  let linesDue = false;
  function renderSoon() {
    if (linesDue) return;
    linesDue = true;
    requestAnimationFrame(() => {
      linesDue = false;
      renderLines();
    });
  }
  code.addEventListener('input', () => {
    renderSoon();
    changed();
  });
  let scrollDue = false;
  code.addEventListener('scroll', () => {
    syncScroll();
    if (scrollDue) return;
    scrollDue = true;
    requestAnimationFrame(() => {
      scrollDue = false;
      renderWindow();
      syncScroll();
      showLineMessage();
    });
  });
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
  // Ctrl+S saves the file shown, wherever the focus is.
  document.addEventListener('keydown', (e) => {
    if ((e.ctrlKey || e.metaKey) && !e.altKey && !e.shiftKey && e.key.toLowerCase() === 's') {
      e.preventDefault();
      save(files[current].name, code.value);
    }
  });
  $('assemble').addEventListener('click', assemble);
  $('live').addEventListener('change', changed);
  $('add-file').addEventListener('click', () => nameInput('', -1, (name) => {
    addFile(name, '');
    changed();
  }));
  $('open-file').addEventListener('click', () => $('file-input').click());
  // Opened files join the tabs; the first that is a source (not an include)
  // becomes the one assembled.
  $('file-input').addEventListener('change', async (e) => {
    const opened = [];
    for (const file of e.target.files) opened.push(addFile(file.name, await file.text()));
    e.target.value = '';
    const source = opened.find((f) => !looksIncluded(f));
    if (source) {
      main = source;
      showFile(files.indexOf(source));
    }
    changed();
  });
  $('save-file').addEventListener('click', () => save(files[current].name, code.value));
  for (const button of document.querySelectorAll('button.download')) {
    button.addEventListener('click', () => download(button.dataset.output));
  }
  // Leaving the page keeps the latest edits, even within the debounce.
  window.addEventListener('pagehide', () => {
    files[current].text = code.value;
    store();
  });
  window.addEventListener('hashchange', async () => {
    const shared = await stateOfFragment(location.hash);
    files[current].text = code.value;
    if (shared && typeof shared === 'object' && JSON.stringify(shared.files) !== JSON.stringify(files)) {
      replaceFiles(shared, 'The address');
    }
  });

  // The files at the start: an address's, else those kept in this
  // browser, else the first example. An address with other files than the
  // edited ones kept here asks first. An address among the last few this
  // browser wrote is its own (a reload): what is kept here is as new or newer.
  async function start() {
    const kept = stored();
    const own = kept && location.hash.length > 1 && kept.addresses.includes(digest(location.hash));
    const shared = own ? null : await stateOfFragment(location.hash);
    let note = '';
    if (shared && typeof shared === 'object') {
      const same = kept && JSON.stringify(kept.files) === JSON.stringify(shared.files);
      if (!kept || same || !kept.edited ||
          window.confirm('This address holds shared files. Open them in place of the edited files kept in this browser?')) {
        useState(shared, true);
      } else {
        useState(kept, false);
        pristine = kept.pristine;
      }
    } else if (kept) {
      useState(kept, false);
      pristine = kept.pristine;
      if (typeof shared === 'string') note = shared;
    } else {
      useState(exampleState(EXAMPLES[0]), true);
      if (typeof shared === 'string') note = shared;
    }
    startWorker();
    assemble();
    keep();
    if (note) {
      $('share-box').hidden = false;
      $('share-note').textContent = note;
    }
  }

  start();
})();
