// The page's worker: runs the programs of the WebAssembly module on the
// files the page hands over.  It follows the emscripten module's script.
//
// The chosen files are mounted read-only with WORKERFS, which reads a File
// in slices as the program reads: a 100 MB track is never held in memory.
// Each file shows in the working folder /work under its own name (a link),
// so that a program prints the names the user knows, as on the command line.
// What the programs write stays in /work (in memory) until the next files.
//
// Messages from the page:
//   {id, op: 'mount', files: [File], keep: [name]}
//       -> {names: [name in /work]}; a file is shown under another name
//          when its own is in `keep`, the names of outputs to come
//   {id, op: 'run', argv: [...], read: [name]}
//       -> {status, out, err, files: {name: bytes}, ms}
//   {id, op: 'formats'}
//       -> {formats: 'OziExplorer .plt, ...'}, the formats tracksbin make reads
//   {id, op: 'probe', file: File, args: [...]}
//       -> {status, out, err}: `tracksbin make ARGS NAME` on that one file,
//          in a folder of its own, its image thrown away; /work and the
//          files mounted there stay as they are
// A reply is {id, result} or, when the module itself failed, {id, error}.
'use strict';

const WORK = '/work';
const RUN = '/run';

let loading = null;  // the promise of the module
let mounts = [];

// WORKERFS reads a File slice for each read call, and each costs about a
// millisecond whatever its size: far more than the bytes themselves at the
// programs' 64 KiB reads.  So a read takes a slice of SLICE bytes and keeps
// it with the open file for the reads that follow.  One slice per open file
// is all that is held of it.
const SLICE = 16 << 20;
let sliceReader = null;

function readInSlices(stream, buffer, offset, length, position) {
  const size = stream.node.size;
  if (length <= 0 || position >= size) return 0;
  let slice = stream.slice;
  if (!slice || position < slice.start ||
      position >= slice.start + slice.bytes.length) {
    const blob = stream.node.contents.slice(position, Math.min(size, position + SLICE));
    slice = stream.slice = {
      start: position,
      bytes: new Uint8Array(sliceReader.readAsArrayBuffer(blob)),
    };
  }
  const from = position - slice.start;
  const count = Math.min(length, slice.bytes.length - from);
  buffer.set(slice.bytes.subarray(from, from + count), offset);
  return count;
}

// The module, made once (again after a failure inside it).
function load() {
  if (!loading) {
    loading = createTracksModule({print() {}, printErr() {}}).then((M) => {
      M.FS.mkdir(WORK);
      M.FS.mkdir(RUN);
      M.FS.chdir(WORK);
      sliceReader = new FileReaderSync();
      M.FS.filesystems.WORKERFS.stream_ops.read = readInSlices;
      return M;
    });
    loading.catch(() => { loading = null; });
  }
  return loading;
}

function exists(FS, path) {
  return FS.analyzePath(path).exists;
}

function mount(M, files, keep) {
  const FS = M.FS;
  for (const name of FS.readdir(WORK)) {
    if (name !== '.' && name !== '..') FS.unlink(WORK + '/' + name);
  }
  for (const point of mounts) {
    FS.unmount(point);
    FS.rmdir(point);
  }
  mounts = [];
  const names = [];
  const taken = new Set(keep);
  files.forEach((file, i) => {
    const point = '/in' + i;
    FS.mkdir(point);
    FS.mount(FS.filesystems.WORKERFS, {files: [file]}, point);
    mounts.push(point);
    let name = file.name;
    for (let n = 2; taken.has(name); ++n) name = n + '-' + file.name;
    taken.add(name);
    FS.symlink(point + '/' + file.name, WORK + '/' + name);
    names.push(name);
  });
  return {names};
}

// Copies a JavaScript string into the module's memory as UTF-8.
function cString(M, text) {
  const size = M.lengthBytesUTF8(text) + 1;
  const pointer = M._malloc(size);
  M.stringToUTF8(text, pointer, size);
  return pointer;
}

function run(M, argv, read) {
  const FS = M.FS;
  for (const name of read) {
    if (exists(FS, WORK + '/' + name)) FS.unlink(WORK + '/' + name);
  }
  const outName = RUN + '/out';
  const errName = RUN + '/err';
  const strings = argv.map((arg) => cString(M, arg));
  const outPointer = cString(M, outName);
  const errPointer = cString(M, errName);
  const array = M._malloc(4 * (argv.length + 1));
  strings.forEach((pointer, i) => { M.HEAPU32[(array >> 2) + i] = pointer; });
  M.HEAPU32[(array >> 2) + argv.length] = 0;
  const start = performance.now();
  let status;
  try {
    status = M._web_run(outPointer, errPointer, argv.length, array);
  } catch (error) {
    // A module that failed inside (out of memory, say) is not used again.
    loading = null;
    mounts = [];
    throw error;
  }
  const ms = performance.now() - start;
  for (const pointer of strings) M._free(pointer);
  M._free(outPointer);
  M._free(errPointer);
  M._free(array);
  const files = {};
  for (const name of read) {
    if (exists(FS, WORK + '/' + name)) files[name] = FS.readFile(WORK + '/' + name);
  }
  const take = (path) => exists(FS, path) ? FS.readFile(path) : new Uint8Array(0);
  // memory: the module's whole memory after the run, in bytes.
  return {status, out: take(outName), err: take(errName), files, ms,
          memory: M.HEAPU8.length};
}

// Runs tracksbin make on one file alone, to learn its format, tracks and
// points from the summary line (or its problem), without touching /work.
const PROBE = '/probe';
function probe(M, file, args) {
  const FS = M.FS;
  if (!exists(FS, PROBE)) FS.mkdir(PROBE);
  const point = '/probe-in';
  FS.mkdir(point);
  FS.mount(FS.filesystems.WORKERFS, {files: [file]}, point);
  FS.symlink(point + '/' + file.name, PROBE + '/' + file.name);
  FS.chdir(PROBE);
  try {
    const image = RUN + '/probe.bin';
    const result = run(M, ['tracksbin', 'make', '-o', image, ...args, '--', file.name], []);
    if (exists(FS, image)) FS.unlink(image);
    return {status: result.status, out: result.out, err: result.err};
  } finally {
    // After a failure inside the module the next request makes a new one.
    if (loading) {
      FS.chdir(WORK);
      FS.unlink(PROBE + '/' + file.name);
      FS.unmount(point);
      FS.rmdir(point);
    }
  }
}

self.onmessage = async (event) => {
  const {id, op} = event.data;
  try {
    const M = await load();
    let result;
    if (op === 'mount') result = mount(M, event.data.files, event.data.keep || []);
    else if (op === 'run') result = run(M, event.data.argv, event.data.read || []);
    else if (op === 'formats') result = {formats: M.UTF8ToString(M._web_track_formats())};
    else if (op === 'probe') result = probe(M, event.data.file, event.data.args || []);
    else throw new Error('unknown request ' + op);
    const transfer = [];
    if (result.out) {
      transfer.push(result.out.buffer, result.err.buffer);
      for (const bytes of Object.values(result.files || {})) transfer.push(bytes.buffer);
    }
    self.postMessage({id, result}, transfer);
  } catch (error) {
    self.postMessage({id, error: String(error && error.message || error)});
  }
};
