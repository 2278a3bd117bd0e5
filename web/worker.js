// Appended to the WebAssembly loader (emcc --post-js): the loader is the
// page's worker. It answers each request {id, files: [{name, text}]} with the
// outputs of one run of cpu12asm_assemble; the page ends the worker when a run
// takes too long.
//
// The structs of web_api.h as laid out in 32-bit WebAssembly, 4 bytes a field:
//   Cpu12asmFile   { name, text, size }
//   Cpu12asmResult { status, s19{data,size}, sym{...}, listing{...},
//                    diagnostics{...}, image_bytes, image_low, image_high }

var playgroundReady = new Promise(function (resolve) {
  Module.onRuntimeInitialized = resolve;
});

function playgroundAssemble(files) {
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();
  var owned = [];
  function place(bytes, terminated) {
    var at = Module._malloc(bytes.length + (terminated ? 1 : 0) || 1);
    if (!at) throw new Error('out of memory');
    owned.push(at);
    Module.HEAPU8.set(bytes, at);
    if (terminated) Module.HEAPU8[at + bytes.length] = 0;
    return at;
  }
  try {
    var list = place(new Uint8Array(12 * files.length), false);
    files.forEach(function (file, i) {
      var text = encoder.encode(file.text);
      var fields = [place(encoder.encode(file.name), true), place(text, false), text.length];
      Module.HEAPU32.set(fields, list / 4 + 3 * i);
    });
    var result = place(new Uint8Array(4 * 12), false);
    var started = performance.now();
    Module._cpu12asm_assemble(list, files.length, result);
    var ms = performance.now() - started;
    // Read after the run: memory may have grown and the views been replaced.
    var field = Module.HEAPU32.subarray(result / 4, result / 4 + 12);
    function text(i) {
      return field[i] ? decoder.decode(Module.HEAPU8.subarray(field[i], field[i] + field[i + 1])) : '';
    }
    var answer = {
      status: field[0],
      s19: text(1),
      sym: text(3),
      listing: text(5),
      diagnostics: text(7),
      image: { bytes: field[9], low: field[10], high: field[11] },
      ms: ms,
    };
    Module._cpu12asm_result_free(result);
    return answer;
  } finally {
    owned.forEach(function (at) { Module._free(at); });
  }
}

self.onmessage = function (event) {
  var request = event.data;
  playgroundReady.then(function () {
    var answer;
    try {
      answer = playgroundAssemble(request.files);
    } catch (error) {
      answer = { failed: String(error && error.message || error) };
    }
    answer.id = request.id;
    self.postMessage(answer);
  });
};

playgroundReady.then(function () { self.postMessage({ ready: true }); });
