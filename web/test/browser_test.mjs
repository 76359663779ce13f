// Drives the converter page in headless Chromium, as a user would: chooses
// files through the file input, converts in both modes, downloads the
// results and compares them byte for byte with what the native programs
// write and print.  Checks that the page makes no network request and saves
// screenshots at desktop and phone sizes.
//
//   node web/test/browser_test.mjs          the tests
//   node web/test/browser_test.mjs --bench  the timings of 10 MB and 100 MB
//                                           GPX files against native Ralder
//
// Paths, from the top of the source tree (override by environment):
//   TRACKS_PAGE     build-web/tracksbin.html    the built page
//   TRACKS_BIN      build/bin                   the native programs
//   TRACKS_DATA     build/bench/data            the benchmark's inputs
//   TRACKS_SHOTS    build-web/screenshots       where screenshots go
//   CHROMIUM        /usr/bin/chromium
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

import puppeteer from 'puppeteer-core';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const fromTop = (name, fallback) => path.resolve(top, process.env[name] || fallback);
const PAGE = fromTop('TRACKS_PAGE', 'build-web/tracksbin.html');
const BIN = fromTop('TRACKS_BIN', 'build/bin');
const DATA = fromTop('TRACKS_DATA', 'build/bench/data');
const SHOTS = fromTop('TRACKS_SHOTS', 'build-web/screenshots');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const bench = process.argv.includes('--bench');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tracks-web-'));
const downloads = path.join(scratch, 'downloads');
const netLog = path.join(scratch, 'net-log.json');
fs.mkdirSync(downloads);

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// ---- The native programs -----------------------------------------------------

const hasTracksbin = fs.existsSync(path.join(BIN, 'tracksbin'));
// The browser runs in a zone of its own, not UTC and without summer time,
// so that the page's "browser's time zone" is seen to be the browser's.
const ZONE = 'Asia/Yekaterinburg';  // UTC+05:00
// Whether tracksbin make has the options that choose what goes on the
// device (--split-days, --leave-out and the others).
const hasChoices = hasTracksbin &&
    /--split-days/.test(spawnSync(path.join(BIN, 'tracksbin'), ['make', '--help']).stdout || '') &&
    /--leave-out/.test(spawnSync(path.join(BIN, 'tracksbin'), ['make', '--help']).stdout || '');
// The "Track N:" lines of a summary.
const trackLines = (out) => out.toString().split('\n').filter((l) => /^\s*Track \d+:/.test(l));

// Runs a native program in a folder of its own where the inputs lie under
// their own names, as the page shows them; returns its status, printed text
// and the files it wrote.
function runNative(program, args, inputs, outputs) {
  const dir = fs.mkdtempSync(path.join(scratch, 'native-'));
  for (const input of inputs) fs.symlinkSync(input, path.join(dir, path.basename(input)));
  const start = process.hrtime.bigint();
  // In the browser's time zone: the page's local time is the browser's.
  const run = spawnSync(path.join(BIN, program), args,
                        {cwd: dir, maxBuffer: 1 << 28, env: {...process.env, TZ: ZONE}});
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  const files = {};
  for (const name of outputs) {
    const file = path.join(dir, name);
    if (fs.existsSync(file)) files[name] = fs.readFileSync(file);
  }
  fs.rmSync(dir, {recursive: true});
  return {status: run.status, out: run.stdout, err: run.stderr, files, ms};
}

// ---- The browser ---------------------------------------------------------------

const browser = await puppeteer.launch({
  executablePath: CHROMIUM,
  headless: true,
  env: {...process.env, TZ: ZONE},
  userDataDir: path.join(scratch, 'profile'),
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic',
         '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync',
         `--log-net-log=${netLog}`, '--net-log-capture-mode=Default'],
});
const session = await browser.target().createCDPSession();
await session.send('Browser.setDownloadBehavior',
                   {behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true});
const started = new Map();   // guid -> suggested file name
const finished = new Map();  // guid -> state
session.on('Browser.downloadWillBegin', (event) => started.set(event.guid, event.suggestedFilename));
session.on('Browser.downloadProgress', (event) => {
  if (event.state !== 'inProgress') finished.set(event.guid, event.state);
});

const page = await browser.newPage();
let hostedUrl = null;  // the page's own address when a web server serves it
const requests = [];
await page.setRequestInterception(true);
page.on('request', (request) => {
  requests.push(request.url());
  if (/^(file|data|blob):/.test(request.url()) || request.url() === hostedUrl) {
    request.continue();
  }
  else request.abort();
});
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(error.message));
await page.setViewport({width: 1280, height: 900});
await page.goto(pathToFileURL(PAGE).href);

async function until(condition, what, seconds = 120) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Clicks a download button and gives the downloaded bytes and file name.
async function download(button) {
  const before = new Set(started.keys());
  await page.click(button);
  const guid = await until(() => [...started.keys()].find((g) => !before.has(g)),
                           `the download of ${button}`, 30);
  const state = await until(() => finished.get(guid), `${button} to finish`, 60);
  if (state !== 'completed') throw new Error(`download of ${button}: ${state}`);
  return {name: started.get(guid), bytes: fs.readFileSync(path.join(downloads, guid))};
}

// Empties the list of files, as a user would with "Remove all".
async function clearList() {
  if (await page.$eval('#clear-files', (b) => b.offsetParent !== null)) {
    await page.click('#clear-files');
  }
}

// Adds files to the list through the file input and waits until each is
// checked (its format and points known).
async function addFiles(files) {
  const input = await page.$('#files');
  await input.uploadFile(...files);
  await until(() => page.evaluate(() => document.body.dataset.checking === '0'),
              'the files to be checked', 300);
}

// The list of files as shown: name, detail, state and class of each.
const listed = () => page.$$eval('#file-list li', (items) => items.map((li) => ({
  name: li.querySelector('.name').textContent,
  detail: li.querySelector('.detail').textContent,
  state: li.dataset.state,
  bad: li.classList.contains('bad'),
})));

// Waits for the outcome of a conversion started by a click on `button`.
async function outcome(button = '#convert') {
  await page.evaluate(() => { document.body.dataset.state = 'idle'; });
  const start = Date.now();
  await page.click(button);
  const state = await until(() => page.evaluate(() => {
    const s = document.body.dataset.state;
    return s === 'done' || s === 'warned' || s === 'failed' ? s : null;
  }), 'the conversion', 600);
  const wall = Date.now() - start;
  return page.evaluate((state, wall) => {
    const shown = (id) => { const e = document.getElementById(id); return e.offsetParent !== null; };
    return {
      state, wall,
      ms: Number(document.body.dataset.ms),
      memory: Number(document.body.dataset.memory),
      exit: document.body.dataset.exit,
      status: document.getElementById('status-text').textContent,
      statusClass: document.getElementById('status').className,
      action: shown('status-action') ? document.getElementById('status-action').textContent : null,
      leftOut: shown('left-out') ? document.getElementById('left-out').textContent : null,
      warnings: shown('warnings') ? document.getElementById('warnings').innerText : null,
      next: shown('next') ? document.getElementById('next').textContent : null,
      messages: document.getElementById('messages').textContent,
      messagesOpen: document.getElementById('messages-box').open,
      summary: document.getElementById('summary').textContent,
      picture: !!document.querySelector('#picture img'),
      argv: JSON.parse(document.body.dataset.argv || '[]'),
      tracks: [...document.querySelectorAll('#track-list li')].map((li) => ({
        name: li.querySelector('.name').textContent,
        detail: li.querySelector('.detail').textContent,
        checked: li.querySelector('input').checked})),
      tracksShown: shown('tracks-box'),
      text: document.body.innerText,
    };
  }, state, wall);
}

// Chooses files (in a list emptied first), mode and distance, converts,
// and waits for the outcome.
async function convertInPage(files, mode, distance) {
  await clearList();
  await addFiles(files);
  await page.click(mode === 'exact' ? '#mode-exact' : '#mode-make');
  await page.click('#distance', {count: 3});
  await page.type('#distance', String(distance));
  return outcome();
}

const sample = (name) => path.join(top, 'examples', name);
const NATIVE_OF = {'.plt': 'Tarrow', '.mps': 'Keswin', '.gpx': 'Ralder'};

// Exact mode: each program on its own, with its messages.
async function exactCase(file, distance, expectOk = true) {
  const label = `exact ${path.basename(file)} /d${distance}`;
  const program = NATIVE_OF[path.extname(file)];
  const native = runNative(program, [path.basename(file), '/d' + distance], [file], ['Tracks.bin']);
  const result = await convertInPage([file], 'exact', distance);
  check(result.messages === native.out.toString(),
        `${label}: messages are ${program}'s, verbatim`);
  if (!expectOk) {
    check(native.status !== 0 && result.state === 'failed' &&
          result.exit === String(native.status) &&
          result.status.includes(path.basename(file)) && result.messagesOpen,
          `${label}: the failure (status ${native.status}) is said in words, ` +
          `the messages open: "${result.status}"`);
    return result;
  }
  check(native.status === 0 && result.state === 'done', `${label}: converted (${result.status})`);
  const got = await download('#get-bin');
  check(got.name === 'Tracks.bin' && got.bytes.equals(native.files['Tracks.bin']),
        `${label}: Tracks.bin is ${program}'s, byte for byte`);
  return {...result, native};
}

// The default mode: tracksbin make over all the files.
async function makeCase(files, distance) {
  const label = `make ${files.map((f) => path.basename(f)).join(' ')} -d ${distance}`;
  const native = runNative('tracksbin', ['make', '-o', 'Tracks.bin', '-d', String(distance),
                                         ...files.map((f) => path.basename(f))],
                           files, ['Tracks.bin']);
  const result = await convertInPage(files, 'make', distance);
  // Warnings on standard error make a run done with warnings.
  const expected = native.err.length > 0 ? 'warned' : 'done';
  check(native.status === 0 && result.state === expected,
        `${label}: converted, ${expected} (${result.status})`);
  const got = await download('#get-bin');
  check(got.bytes.equals(native.files['Tracks.bin']),
        `${label}: Tracks.bin is tracksbin make's, byte for byte`);
  check(result.picture, `${label}: the picture is shown`);
  check(result.tracks.length === trackLines(native.out).length &&
        result.tracks.every((t, i) => t.name === `Track ${i + 1}`),
        `${label}: the tracks listed are the summary's (${trackLines(native.out).length})`);
  for (const [button, format, name] of [['#get-gpx', 'gpx', 'Tracks.gpx'],
                                        ['#get-geojson', 'geojson', 'Tracks.geojson']]) {
    const fromPage = await download(button);
    const bin = path.join(scratch, 'make-result.bin');
    fs.writeFileSync(bin, got.bytes);
    const expected = runNative('tracksbin', [format, path.basename(bin), name], [bin], [name]);
    check(fromPage.bytes.equals(expected.files[name]), `${label}: ${name} is tracksbin ${format}'s`);
  }
  return result;
}

async function screenshots(prefix) {
  fs.mkdirSync(SHOTS, {recursive: true});
  await page.setViewport({width: 1280, height: 900});
  await page.screenshot({path: path.join(SHOTS, `${prefix}-desktop.png`), fullPage: true});
  // (isMobile would reload the page and lose the result.)
  await page.setViewport({width: 390, height: 844});
  await page.screenshot({path: path.join(SHOTS, `${prefix}-phone.png`), fullPage: true});
  await page.setViewport({width: 1280, height: 900});
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

try {
  if (bench) {
    // Native against the page on the same file, taken in turns so that
    // both meet the same load; medians.
    const RUNS = Number(process.env.TRACKS_BENCH_RUNS || 5);
    console.log(`GPX in headless Chromium against the native programs (median of ${RUNS} runs):`);
    const timeBoth = async (program, args, mode, file) => {
      const native = [];
      const runs = [];
      for (let i = 0; i < RUNS; ++i) {
        native.push(runNative(program, args, [file], []).ms);
        runs.push(await convertInPage([file], mode, 1000));
      }
      return {native: median(native), page: median(runs.map((r) => r.ms)),
              wall: median(runs.map((r) => r.wall)),
              memory: Math.max(...runs.map((r) => r.memory)) / 1048576,
              ok: runs.every((r) => r.state === 'done')};
    };
    const report = (label, t) => {
      console.log(`${label}: native ${t.native.toFixed(0)} ms, page ${t.page.toFixed(0)} ms` +
                  ` (${(t.page / t.native).toFixed(2)}x), click to result ${t.wall} ms,` +
                  ` module memory ${t.memory.toFixed(0)} MiB, ${t.ok ? 'converted' : 'FAILED'}`);
      if (!t.ok) failures += 1;
    };
    for (const points of [100000, 1000000]) {
      const file = path.join(DATA, `track-${points}-1.gpx`);
      if (!fs.existsSync(file)) {
        console.log(`${file} is missing: run bench/run first`);
        failures += 1;
        continue;
      }
      const name = `gpx-${points / 1000}k ${(fs.statSync(file).size / 1e6).toFixed(1)} MB`;
      report(`${name} Ralder`, await timeBoth('Ralder', [path.basename(file)], 'exact', file));
      if (hasTracksbin) {
        report(`${name} tracksbin make`,
               await timeBoth('tracksbin', ['make', '-o', 'Tracks.bin', path.basename(file)],
                              'make', file));
      }
    }
  } else {
    check(pageErrors.length === 0, `the page loads without script errors ${pageErrors}`);
    // The language follows the browser's.
    const russianPage = await browser.newPage();
    await russianPage.evaluateOnNewDocument(() => {
      localStorage.clear();
      Object.defineProperty(navigator, 'language', {get: () => 'ru-RU'});
    });
    await russianPage.setViewport({width: 390, height: 844});
    await russianPage.goto(pathToFileURL(PAGE).href);
    check(await russianPage.$eval('h1', (h) => h.textContent) === 'Конвертер Tracks.bin',
          'a Russian browser gets the Russian page');
    fs.mkdirSync(SHOTS, {recursive: true});
    await russianPage.screenshot({path: path.join(SHOTS, 'russian-phone.png'), fullPage: true});
    await russianPage.close();
    // The language follows the switch.
    await page.click('#lang-ru');
    const russian = await page.$eval('h1', (h) => h.textContent);
    await page.click('#lang-en');
    const english = await page.$eval('h1', (h) => h.textContent);
    check(russian === 'Конвертер Tracks.bin' && english === 'Tracks.bin converter',
          'the language switch changes the texts');

    // The keyboard reaches every control, in reading order.
    await page.evaluate(() => document.activeElement.blur());
    const order = [];
    for (let i = 0; i < 16; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id ||
                                           document.activeElement.tagName));
    }
    const wanted = ['lang-en', 'lang-ru', 'choose', 'mode-make', 'distance', 'open'];
    const round = order.slice(order.indexOf('lang-en'));
    check(wanted.every((id, i) => round.indexOf(id) >= 0 &&
                                  (i === 0 || round.indexOf(id) > round.indexOf(wanted[i - 1]))),
          `Tab goes through the controls: ${order.join(' ')}`);

    // Files dropped on the drop zone are taken like chosen ones.
    const dropped = await page.evaluate(() => {
      const file = new File(['OziExplorer Track Point File\r\n'], 'dropped.plt', {lastModified: 1});
      const dropFiles = (...files) => {
        const transfer = new DataTransfer();
        for (const f of files) transfer.items.add(f);
        document.getElementById('drop').dispatchEvent(
            new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
      };
      dropFiles(file);
      const first = document.getElementById('file-list').textContent;
      // A second drop adds to the list; the same file is not added twice.
      dropFiles(new File(['<gpx></gpx>'], 'second.gpx', {lastModified: 2}), file);
      const names = [...document.querySelectorAll('#file-list .name')].map((e) => e.textContent);
      return {first, names: names.join(' ')};
    });
    check(dropped.first.startsWith('dropped.plt'), `a dropped file is listed: "${dropped.first}"`);
    check(dropped.names === 'dropped.plt second.gpx',
          `a second drop adds to the list, the same file once: "${dropped.names}"`);

    // ---- The list of files ----
    const notes = path.join(scratch, 'notes.txt');
    fs.writeFileSync(notes, 'hello\n');
    // A GPX cut off in the middle of a tag: read up to the damage, with a warning.
    const damaged = path.join(scratch, 'damaged.gpx');
    const whole = fs.readFileSync(sample('sample.gpx'), 'utf8');
    fs.writeFileSync(damaged, whole.slice(0, whole.indexOf('<trkpt', Math.floor(whole.length * 0.6)) + 12));
    // A GPX with a route and no track.
    const routeOnly = path.join(scratch, 'route.gpx');
    fs.writeFileSync(routeOnly, '<?xml version="1.0"?>\n<gpx version="1.1" creator="test">\n<rte>\n' +
        '<rtept lat="55.75" lon="37.61"></rtept>\n<rtept lat="55.76" lon="37.63"></rtept>\n' +
        '<rtept lat="55.78" lon="37.66"></rtept>\n</rte>\n</gpx>\n');
    const kml = path.join(scratch, 'walk.kml');
    fs.writeFileSync(kml, '<?xml version="1.0"?>\n<kml xmlns="http://www.opengis.net/kml/2.2">' +
        '<Placemark><LineString><coordinates>37.61,55.75 37.63,55.76 37.66,55.78</coordinates>' +
        '</LineString></Placemark></kml>\n');
    // What tracksbin make says of each file alone: the list shows the same.
    const alone = (file, args = []) => {
      const native = runNative('tracksbin', ['make', '-o', 'probe.bin', ...args, path.basename(file)],
                               [file], []);
      const line = native.out.toString().split('\n').find((l) => l.startsWith(path.basename(file) + ': '));
      const m = line && /: (.*), (\d+) tracks?, (\d+) points?/.exec(line);
      return {native, format: m && m[1], tracks: m && Number(m[2]), points: m && Number(m[3])};
    };

    if (hasTracksbin) {
      await clearList();
      await addFiles([sample('sample.plt'), sample('sample.gpx'), notes]);
      await addFiles([sample('sample.mps'), sample('sample.gpx')]);
      let items = await listed();
      check(items.map((i) => i.name).join(' ') === 'sample.plt sample.gpx notes.txt sample.mps',
            `choosing again adds to the list, the same file once: ${items.map((i) => i.name).join(' ')}`);
      for (const name of ['sample.plt', 'sample.gpx', 'sample.mps']) {
        const want = alone(sample(name));
        const item = items.find((i) => i.name === name);
        const points = want.points.toLocaleString('en-US');
        check(item && item.state === 'ok' && item.detail.startsWith(want.format) &&
              item.detail.includes(`${want.tracks} track`) && item.detail.includes(`${points} point`),
              `${name} is listed with tracksbin make's format, tracks and points: "${item && item.detail}"`);
      }
      const bad = items.find((i) => i.name === 'notes.txt');
      check(bad.bad && /Cannot be read: not a track file/.test(bad.detail) && bad.detail.includes('left out'),
            `an unreadable file says why in the list: "${bad.detail}"`);
      check(await page.$eval('#mode-exact', (e) => e.disabled) &&
            /exactly one file/.test(await page.$eval('#exact-note', (e) => e.textContent)),
            'the exact mode is off for a list of several files, and the page says why');
      check(/4 files, .* in all\. 1 file cannot be read/.test(await page.$eval('#list-note', (e) => e.textContent)),
            `the list counts its files: "${await page.$eval('#list-note', (e) => e.textContent)}"`);
      await page.click('#lang-ru');
      items = await listed();
      check(items.find((i) => i.name === 'notes.txt').detail.startsWith('Не читается') &&
            /трек|трека|треков/.test(items.find((i) => i.name === 'sample.gpx').detail),
            `the list in Russian: "${items.map((i) => i.detail).join(' | ')}"`);
      await page.setViewport({width: 390, height: 844});
      await page.screenshot({path: path.join(SHOTS, 'list-ru-phone.png'), fullPage: true});
      await page.click('#lang-en');
      await page.screenshot({path: path.join(SHOTS, 'list-en-phone.png'), fullPage: true});
      await page.setViewport({width: 1280, height: 900});

      // Unreadable files are left out, with a note; the image is the others'.
      const made = await outcome();
      const others = [sample('sample.plt'), sample('sample.gpx'), sample('sample.mps')];
      const nativeOthers = runNative('tracksbin', ['make', '-o', 'Tracks.bin', '-d', '1000',
                                                   ...others.map((f) => path.basename(f))],
                                     others, ['Tracks.bin']);
      check(made.state === 'warned' && made.statusClass.includes('warn') &&
            made.leftOut && made.leftOut.includes('notes.txt (not a track file') &&
            made.leftOut.includes('other 3 files'),
            `an unreadable file is left out with a note: "${made.leftOut}"`);
      const leftOutBin = await download('#get-bin');
      check(leftOutBin.bytes.equals(nativeOthers.files['Tracks.bin']),
            'the image is made from the readable files, as tracksbin make makes it');
      check(!/\/work|Output: \//.test(made.text),
            'no folder of the page shows in it (the "Output:" line is hidden)');
      check(made.next && made.next.includes('Tracks.bin') && /depends on the device/.test(made.next) &&
            /replaces the tracks/.test(made.next),
            'the result says how to name the file, where it goes and that it replaces the tracks');

      // Removing a file, by keyboard: the focus stays in the list.
      const removeButton = await page.$('#file-list li:nth-child(3) button.remove');
      check(await removeButton.evaluate((b) => b.getAttribute('aria-label')) ===
            'Remove notes.txt from the list', 'each file has its own remove button');
      await removeButton.focus();
      await page.keyboard.press('Enter');
      items = await listed();
      const focused = await page.evaluate(() => document.activeElement.getAttribute('aria-label'));
      check(items.map((i) => i.name).join(' ') === 'sample.plt sample.gpx sample.mps' &&
            focused === 'Remove sample.mps from the list',
            `Enter on Remove takes the file off; the focus goes to the next one (${focused})`);

      // A damaged GPX: done, but with warnings, shown.
      const damagedNative = runNative('tracksbin', ['make', '-o', 'Tracks.bin', '-d', '1000', 'damaged.gpx'],
                                      [damaged], ['Tracks.bin']);
      check(damagedNative.status === 0 && damagedNative.err.length > 0,
            `the damaged GPX makes tracksbin warn: ${damagedNative.err}`);
      const warned = await convertInPage([damaged], 'make', 1000);
      const expectedWarnings = damagedNative.err.toString().trim().split('\n')
          .map((l) => l.replace(/^tracksbin make: /, '')).join('\n');
      const shownWarnings = () => page.$$eval('#warnings li', (items) => items.map((li) => ({
        plain: li.querySelector('span').textContent, line: li.querySelector('code').textContent})));
      let warningItems = await shownWarnings();
      check(warned.state === 'warned' && warned.statusClass.includes('warn') &&
            /^Done with warnings/.test(warned.status) &&
            warningItems.map((w) => w.line).join('\n') === expectedWarnings &&
            /^damaged\.gpx is damaged: the points before/.test(warningItems[0].plain),
            `a run with warnings is "done with warnings", the warnings shown in words and as ` +
            `the program wrote them: "${warningItems.map((w) => w.plain + ' / ' + w.line)}"`);
      check((await download('#get-bin')).bytes.equals(damagedNative.files['Tracks.bin']),
            'its image is tracksbin make\'s');
      check(warned.messages === damagedNative.out.toString().split('\n')
                .filter((l) => !l.startsWith('Output: ')).join('\n') + damagedNative.err.toString(),
            'the program\'s messages are kept, but for the line with the folder');
      await page.setViewport({width: 390, height: 844});
      await page.screenshot({path: path.join(SHOTS, 'warnings-en-phone.png'), fullPage: true});
      await page.click('#lang-ru');
      const ruStatus = await page.$eval('#status-text', (e) => e.textContent);
      const ruNext = await page.$eval('#next', (e) => e.textContent);
      warningItems = await shownWarnings();
      check(/^Готово, но с предупреждениями/.test(ruStatus) && ruNext.includes('Tracks.bin') &&
            /заменит/.test(ruNext) && /^Файл damaged\.gpx повреждён/.test(warningItems[0].plain),
            `the result in Russian: "${ruStatus}" "${warningItems[0].plain}"`);
      await page.screenshot({path: path.join(SHOTS, 'warnings-ru-phone.png'), fullPage: true});
      await page.click('#lang-en');
      await page.setViewport({width: 1280, height: 900});

      // A GPX with a route and no track: its route is taken as a track, and
      // the list says so.
      const routeNative = runNative('tracksbin', ['make', '-o', 'Tracks.bin', '-d', '1000', 'route.gpx'],
                                    [routeOnly], ['Tracks.bin']);
      const routed = await convertInPage([routeOnly], 'make', 1000);
      const routeItem = (await listed())[0];
      check(/routes are taken as tracks/.test(routeItem.detail),
            `a file of routes and no track says so in the list: "${routeItem.detail}"`);
      check(routeNative.status === 0 && routed.state === 'done' &&
            (await download('#get-bin')).bytes.equals(routeNative.files['Tracks.bin']),
            `its routes make tracksbin make's image: "${routed.status}"`);
      await page.setViewport({width: 390, height: 844});
      await page.screenshot({path: path.join(SHOTS, 'routes-en-phone.png'), fullPage: true});
      await page.setViewport({width: 1280, height: 900});

      // Only unreadable files: nothing runs, the page says why.
      const none = await convertInPage([notes], 'make', 1000);
      check(none.state === 'failed' && /None of the chosen files can be read/.test(none.status),
            `only unreadable files: "${none.status}"`);
      // The exact mode is for .plt, .mps and .gpx only.
      for (const file of [notes, kml]) {
        await clearList();
        await addFiles([file]);
        check(await page.$eval('#mode-exact', (e) => e.disabled) &&
              (await page.$eval('#exact-note', (e) => e.textContent)).includes(path.basename(file)),
              `the exact mode is not offered for ${path.basename(file)}`);
      }
      await clearList();
    }


    // ---- What goes on the device ----
    // A day's GPX in the browser's zone (UTC+05:00): a walk over local
    // midnight (19:00 UTC), a pause of two hours, a second walk with a
    // standstill and a spike in it, and a point without a time.
    const days = path.join(scratch, 'days.gpx');
    {
      const points = [];
      const at = (minute) => new Date(Date.UTC(2026, 6, 1, 17, 0) + minute * 60000)
          .toISOString().replace('.000', '');
      for (let m = 0; m <= 240; m += 2) points.push([55 + m * 0.0004, 60 + m * 0.0003, at(m)]);
      for (let m = 360; m <= 480; m += 2) {
        const still = m >= 400 && m < 430;  // standing still: the same fix again and again
        const step = still ? 400 : m;
        points.push([55.2 + step * 0.0004, 60.1 + step * 0.0002, at(m)]);
        if (m === 450) points.push([56.5, 61.5, at(m + 1)]);  // a spike 150 km off
      }
      points.splice(20, 0, [55.01, 60.01, null]);
      fs.writeFileSync(days, '<?xml version="1.0"?>\n<gpx version="1.1" creator="test"><trk><trkseg>\n' +
          points.map(([lat, lon, time]) => `<trkpt lat="${lat.toFixed(6)}" lon="${lon.toFixed(6)}">` +
                     (time ? `<time>${time}</time>` : '') + '</trkpt>\n').join('') +
          '</trkseg></trk></gpx>\n');
    }
    const setValue = (id, value) => page.$eval('#' + id, (e, v) => {
      e.value = v;
      e.dispatchEvent(new Event('input', {bubbles: true}));
      e.dispatchEvent(new Event('change', {bubbles: true}));
    }, value);
    const setTick = (id, on) => page.$eval('#' + id, (e, v) => {
      if (e.checked !== v) e.click();
    }, on);
    // Puts every choice back as it was, the section shut.
    const resetChoices = async () => {
      for (const id of ['split-days', 'gap-on', 'clean']) await setTick(id, false);
      for (const id of ['from-date', 'from-time', 'to-date', 'to-time']) await setValue(id, '');
      await setValue('gap', '30');
      await setValue('max-speed', '300');
      await setTick('gap-on', false);
      await setTick('clean', false);
      await page.$eval('#zone-browser', (e) => e.click());
      await page.$eval('#choose-box', (e) => { e.open = false; });
    };
    const chooseNow = () => page.$eval('#choose-now', (e) => e.textContent);
    {
      await clearList();
      await addFiles([days]);
      await page.click('#mode-make');
      check(await page.$eval('#choose-box', (e) => !e.open) && await chooseNow() ===
            'Now: every point, tracks as recorded.',
            `the choices are shut at first and say that all goes on the device: "${await chooseNow()}"`);
      // The keyboard opens the section.
      await page.focus('#choose-box summary');
      await page.keyboard.press('Enter');
      const zoneText = await page.$eval('#zone-browser-text', (e) => e.textContent);
      check(await page.$eval('#choose-box', (e) => e.open) &&
            zoneText === 'This browser’s: UTC+05:00 (Asia/Yekaterinburg)' &&
            await page.$eval('#zone-offset', (e) => e.value) === '+05:00',
            `Enter opens the choices; the browser's zone is shown: "${zoneText}"`);
      await page.click('#split-days');
      await setValue('gap', '45');
      check(await page.$eval('#gap-on', (e) => e.checked) &&
            await chooseNow() === 'Now: new track at midnight, new track after 45 min.',
            `typing a pause ticks its choice, and the summary line says what is chosen: "${await chooseNow()}"`);
      // Wrong choices: the page says what is wrong and runs nothing.
      for (const [fields, want, focus] of [
        [{'from-time': '10:00'}, /^A time of day needs a date/, 'from-date'],
        [{'from-date': '2026-07-02', 'to-date': '2026-07-01'}, /^The end of the dates comes before/, 'to-date'],
        [{'gap': '0'}, /^The pause must be a number of minutes above 0/, 'gap'],
        [{'max-speed': '-5'}, /^The speed for spikes must be a number/, 'max-speed'],
      ]) {
        for (const [id, value] of Object.entries(fields)) await setValue(id, value);
        await page.evaluate(() => { delete document.body.dataset.argv; });
        const refused = await outcome();
        const focused = await page.evaluate(() => document.activeElement.id);
        check(refused.state === 'failed' && want.test(refused.status) && refused.argv.length === 0 &&
              focused === focus && await page.$eval('#choose-problem', (e) => !e.hidden),
              `${JSON.stringify(fields)}: refused before running, the focus on #${focused}: "${refused.status}"`);
        for (const id of Object.keys(fields)) await setValue(id, '');
        await setValue('gap', '45');
        await setValue('max-speed', '300');
      }
      check(await page.$eval('#result', (e) => e.hidden) && await page.$eval('#choose-problem', (e) => e.hidden),
            'once the choices are right again, the refusal goes');
      await setTick('clean', false);
      // The exact mode takes none of them.
      await page.click('#mode-exact');
      check(await page.$eval('#choose-set', (e) => e.disabled) &&
            await page.$eval('#choose-exact', (e) => !e.hidden),
            'in the exact mode the choices are off, and the page says so');
      await page.click('#mode-make');
      // Every choice set, at phone size, in both languages.
      await page.click('#clean');
      await setValue('from-date', '2026-07-01');
      await setValue('to-date', '2026-07-02');
      await setValue('to-time', '06:30');
      await page.select('#zone-offset', '+03:00');
      check(await page.$eval('#zone-other', (e) => e.checked) &&
            await chooseNow() === 'Now: new track at midnight, new track after 45 min, from 2026-07-01, ' +
                                  'to 2026-07-02 06:30, cleaned, time UTC+03:00.',
            `choosing an offset takes it: "${await chooseNow()}"`);
      await page.setViewport({width: 390, height: 844});
      await page.screenshot({path: path.join(SHOTS, 'choices-en-phone.png'), fullPage: true});
      await page.click('#lang-ru');
      const ruNow = await chooseNow();
      check(await page.$eval('#choose-box summary', (e) => e.textContent).then((t) => t.includes('Что записать в навигатор')) &&
            ruNow.startsWith('Сейчас: новый трек в полночь') &&
            (await page.$eval('#zone-offset option[value="+03:00"]', (e) => e.textContent)) === 'UTC+03:00 Москва',
            `the choices in Russian: "${ruNow}"`);
      await page.screenshot({path: path.join(SHOTS, 'choices-ru-phone.png'), fullPage: true});
      await page.click('#lang-en');
      await page.setViewport({width: 1280, height: 900});
      // The page is no wider than a phone's screen with the section open.
      await page.setViewport({width: 390, height: 844});
      const wide = await page.evaluate(() => document.documentElement.scrollWidth);
      check(wide <= 390, `at 390 px wide the open choices fit (${wide} px)`);
      await page.setViewport({width: 1280, height: 900});
      await resetChoices();
    }

    // The list of tracks, from a summary's "Track N:" lines as the page
    // reads them (keyed on "Track N:" and the numbers), with tick boxes.
    {
      const summary = 'a.gpx: GPX, 1 track, 3000 points\n' +
          'Track 1: 1480 points, 212.4 km, 2026-07-01 08:12 to 2026-07-01 19:40\n' +
          'Track 2: 12 points, 0.3 km, 2026-07-01 23:50 to 2026-07-02 00:10\n' +
          '  Track 3: 1,020 points, 1234.5 km\n' +
          'Track 4: 5 points, 1.0 km, 2026-07-03 to 2026-07-03\nTrack 2: 3 points\n';
      const read = await page.evaluate((summary) => {
        const tracks = tracksOf(summary);
        made = {run: null, taken: [], tracks, stored: new Set([1, 2, 3, 4])};
        $('result').hidden = false;
        renderTracks();
        return {tracks, ranges: numberRanges([7, 2, 5, 6, 9, 1])};
      }, summary);
      const t = read.tracks;
      check(t.map((x) => x.n).join() === '1,2,3,4' && t.map((x) => x.points).join() === '1480,12,1020,5' &&
            t.map((x) => x.km).join() === '212.4,0.3,1234.5,1' && t[0].fromTime === '08:12' &&
            t[1].toDate === '2026-07-02' && t[2].fromDate === null && read.ranges === '1-2,5-7,9',
            `the summary's Track lines are read, each number once: ${JSON.stringify(t.map((x) => [x.n, x.points, x.km, x.fromDate, x.fromTime, x.toDate, x.toTime]))} ${read.ranges}`);
      const details = () => page.$$eval('#track-list li', (items) => items.map((li) => li.textContent));
      let shown = await details();
      check(shown[0] === 'Track 11 July 2026, 08:12–19:40 · 1,480 points · 212.4 km' &&
            shown[1] === 'Track 21 July 2026 23:50 – 2 July 2026 00:10 · 12 points · 0.3 km' &&
            shown[2] === 'Track 31,020 points · 1,234.5 km' && shown[3] === 'Track 43 July 2026 · 5 points · 1 km' &&
            await page.$eval('#remake', (e) => e.disabled),
            `each track with its dates, points and length, ticked; nothing to make again: ${shown.join(' | ')}`);
      const note = () => page.$eval('#tracks-note', (e) => e.textContent);
      // Unticking by keyboard.
      await page.focus('#track-2');
      await page.keyboard.press('Space');
      check(!(await page.$eval('#remake', (e) => e.disabled)) &&
            await page.$eval('#track-list li:nth-child(2)', (e) => e.classList.contains('off')) &&
            await note() === 'Tracks.bin holds all 4 tracks. You changed the ticks: press the button to make Tracks.bin again.',
            `Space unticks a track, and the button to make Tracks.bin again comes on: "${await note()}"`);
      await page.setViewport({width: 390, height: 844});
      await (await page.$('#tracks-box')).screenshot({path: path.join(SHOTS, 'tracks-list-en-phone.png')});
      await page.click('#lang-ru');
      shown = await details();
      check(/^Трек 11 июля 2026 г\., 08:12–19:40 · 1\s480 точек · 212,4 км$/.test(shown[0]) &&
            await page.$eval('#track-2', (e) => !e.checked) &&
            /^В Tracks\.bin записаны все треки \(4\)\. Отметки изменены/.test(await note()),
            `the tracks in Russian, the ticks kept: "${shown[0]}" "${await note()}"`);
      await (await page.$('#tracks-box')).screenshot({path: path.join(SHOTS, 'tracks-list-ru-phone.png')});
      await page.click('#lang-en');
      await page.setViewport({width: 1280, height: 900});
      await page.click('#untick-all');
      check(await page.$eval('#remake', (e) => e.disabled) && await note() === 'Tick at least one track.' &&
            await page.$$eval('#track-list input:checked', (e) => e.length) === 0,
            `"Untick all": with no track ticked there is nothing to make: "${await note()}"`);
      await page.click('#tick-all');
      check(await page.$$eval('#track-list input:checked', (e) => e.length) === 4 &&
            await page.$eval('#remake', (e) => e.disabled),
            '"Tick all" ticks them all again, as stored: nothing to make again');
      await page.evaluate(() => {
        made = null;
        renderTracks();
        $('result').hidden = true;
      });
    }

    if (!hasChoices) {
      console.log('skip: the choices against tracksbin make: `tracksbin make --help` lists no ' +
                  '--split-days or --leave-out yet (the options are being added to it)');
    } else {
      // Runs the page with choices set by `set` and native tracksbin make
      // with `args`; the images must be the same, byte for byte.
      const choiceCase = async (label, set, args) => {
        await clearList();
        await addFiles([days]);
        await page.click('#mode-make');
        await page.$eval('#choose-box', (e) => { e.open = true; });
        await resetChoices();
        await page.$eval('#choose-box', (e) => { e.open = true; });
        await set();
        const native = runNative('tracksbin', ['make', '-o', 'Tracks.bin', '-d', '1000', ...args, 'days.gpx'],
                                 [days], ['Tracks.bin']);
        const result = await outcome();
        check(native.status === 0 && result.state === 'done',
              `${label}: made (${result.status}; ${native.err})`);
        const got = await download('#get-bin');
        check(native.files['Tracks.bin'] && got.bytes.equals(native.files['Tracks.bin']),
              `${label}: Tracks.bin is tracksbin make ${args.join(' ')}'s, byte for byte ` +
              `(the page ran ${result.argv.slice(2).join(' ')})`);
        const lines = trackLines(native.out);
        check(lines.length > 0 && result.tracksShown && result.tracks.length === lines.length &&
              result.tracks.every((t, i) => t.checked && t.name === `Track ${i + 1}` &&
                  Number((t.detail.match(/([\d,]+) points?/) || ['', 'x'])[1].replace(/,/g, '')) ===
                  Number(lines[i].match(/(\d[\d,]*) points?/)[1].replace(/,/g, ''))),
              `${label}: the ${lines.length} tracks of the summary are listed, ticked, with their points: ` +
              result.tracks.map((t) => t.detail).join(' | '));
        return {native, result, lines};
      };
      const split = await choiceCase('midnight and a pause, in the browser\'s zone',
          async () => { await page.click('#split-days'); await setValue('gap', '30'); },
          ['--split-days', '--gap', '30']);
      check(split.lines.length >= 3 && split.result.tracks[0].detail.includes('1 July 2026') &&
            split.result.tracks[0].detail.includes('km'),
            `the tracks are split at midnight and at the pause (${split.lines.length}), ` +
            `shown with dates and lengths: "${split.result.tracks[0].detail}"`);
      // Leaving out a track: untick it and make the image again.
      const untick = split.lines.length >= 3 ? [2] : [1];
      check(await page.$eval('#remake', (e) => e.disabled), 'with every track ticked there is nothing to make again');
      for (const n of untick) await page.click(`#track-${n}`);
      check(!(await page.$eval('#remake', (e) => e.disabled)) &&
            /press the button/.test(await page.$eval('#tracks-note', (e) => e.textContent)),
            'unticking a track offers to make Tracks.bin again');
      await page.setViewport({width: 390, height: 844});
      await page.screenshot({path: path.join(SHOTS, 'tracks-en-phone.png'), fullPage: true});
      await page.click('#lang-ru');
      const ruTracks = await page.$$eval('#track-list li', (items) => items.map((li) => li.textContent));
      check(ruTracks[0].startsWith('Трек 1') && /июля 2026/.test(ruTracks[0]) && /км/.test(ruTracks[0]) &&
            await page.$eval('#remake', (e) => e.textContent) === 'Создать Tracks.bin с отмеченными треками',
            `the tracks in Russian: "${ruTracks[0]}"`);
      await page.screenshot({path: path.join(SHOTS, 'tracks-ru-phone.png'), fullPage: true});
      await page.click('#lang-en');
      await page.setViewport({width: 1280, height: 900});
      const leftOut = runNative('tracksbin', ['make', '-o', 'Tracks.bin', '-d', '1000', '--split-days',
                                              '--gap', '30', '--leave-out', untick.join(','), 'days.gpx'],
                                [days], ['Tracks.bin']);
      const remade = await outcome('#remake');
      const remadeBin = await download('#get-bin');
      check(remade.state === 'done' && remade.argv.includes('--leave-out') &&
            remadeBin.bytes.equals(leftOut.files['Tracks.bin']) &&
            !remadeBin.bytes.equals(split.native.files['Tracks.bin']),
            `made again without track ${untick}: tracksbin make --leave-out ${untick}'s image, byte for byte ` +
            `("${remade.status}")`);
      check(remade.tracks.length === split.lines.length &&
            remade.tracks.every((t, i) => t.checked !== untick.includes(i + 1)) &&
            /holds \d+ of \d+ tracks; left out: \d/.test(await page.$eval('#tracks-note', (e) => e.textContent)) &&
            remade.picture,
            `the list keeps every track, the left out one unticked: ` +
            `"${await page.$eval('#tracks-note', (e) => e.textContent)}"`);
      // Dates, cleaning and another zone.
      await choiceCase('dates, cleaning and UTC+03:00',
          async () => {
            await setValue('from-date', '2026-07-01');
            await setValue('from-time', '21:30');
            await setValue('to-date', '2026-07-02');
            await page.click('#clean');
            await setValue('max-speed', '200');
            await page.select('#zone-offset', '+03:00');
          },
          ['--from', '2026-07-01T21:30', '--to', '2026-07-02', '--clean', '--max-speed', '200',
           '--utc-offset', '+03:00']);
      // Dates that take no point: said in plain words.  (A point without a
      // time is kept whatever the dates, so a file timed throughout.)
      await clearList();
      await addFiles([sample('sample.gpx')]);
      await resetChoices();
      await setValue('from-date', '2030-01-01');
      const nothing = await outcome();
      check(nothing.state === 'failed' && /No track point is left after your choices/.test(nothing.status),
            `dates with no point in them: "${nothing.status}"`);
      await resetChoices();
    }

    // Numbers that the quick decimal path does not take (more than 2^53 in
    // the digits, powers of ten beyond 22, exponents, overflow): the
    // WebAssembly build converts them with its own C library.
    const hard = ['55.7512345678901234567', '37.61999999999999999999999', '5.575e1',
                  '3762e-2', '0.0000000000000000000000000551e24', '1e400',
                  '55.7500000000000000000000000000000000000001', '-0.000', '37.625E+0'];
    const pairs = hard.flatMap((a, i) => hard.map((b, j) => [a, b, i, j]))
        .filter(([, , i, j]) => (i + j) % 2 === 0);
    const hardGpx = path.join(scratch, 'digits.gpx');
    fs.writeFileSync(hardGpx, '<gpx><trk><trkseg>\n' + pairs.map(([a, b]) =>
        `<trkpt lat="${a}" lon="${b}"></trkpt>\n`).join('') + '</trkseg></trk></gpx>\n');
    const hardPlt = path.join(scratch, 'digits.plt');
    fs.writeFileSync(hardPlt, 'OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n' +
        'Altitude is in Feet\r\nReserved 3\r\n0,2,255,x,0,0,2,8421376\r\n0\r\n' +
        pairs.map(([a, b]) => `${a},${b},0,1.0,45452.25,06-Jun-24, 06:00:00\r\n`).join(''));

    // A Russian file name reaches the program and its messages unchanged.
    const russianName = path.join(scratch, 'прогулка по парку.gpx');
    fs.copyFileSync(sample('sample.gpx'), russianName);

    const broken = path.join(scratch, 'broken.plt');
    fs.writeFileSync(broken, 'OziExplorer? no\r\n');
    for (const [file, distance, ok] of [
      [sample('sample.plt'), 1000, true],
      [sample('sample.mps'), 1000, true],
      [sample('sample.gpx'), 1000, true],
      [sample('sample.gpx'), 5, true],
      [broken, 1000, false],
      [russianName, 1000, true],
      [hardGpx, 1000, true],
      [hardPlt, 1000, true],
      [path.join(DATA, 'track-100000-1.plt'), 1000, true],
      [path.join(DATA, 'track-100000-1.mps'), 1000, true],
      [path.join(DATA, 'track-100000-1.gpx'), 1000, true],
    ]) {
      if (!fs.existsSync(file)) {
        check(false, `${file} is missing (bench/run generates it)`);
        continue;
      }
      await exactCase(file, distance, ok);
    }
    await screenshots('exact');

    if (hasTracksbin) {
      await makeCase([sample('sample.plt'), sample('sample.mps'), sample('sample.gpx')], 1000);
      await makeCase([hardGpx, hardPlt], 250);
      for (const suffix of ['plt', 'mps', 'gpx']) {
        await makeCase([path.join(DATA, `track-100000-1.${suffix}`)], 1000);
      }
      // The formats that only tracksbin make reads, from the fuzz seeds.
      const seed = (name) => path.join(top, 'fuzz', 'seeds', name);
      await makeCase([seed('fit/records.fit'), seed('tcx/activity-course.tcx'),
                      seed('kmz/lines.kmz'), seed('nmea/rmc-gga.nmea'),
                      seed('igc/flight.igc'), seed('geojson/collection.geojson')], 1000);
      const formats = await page.evaluate(() => document.getElementById('formats').textContent);
      check(['FIT', 'TCX', 'KMZ', 'NMEA 0183', 'IGC', 'GeoJSON', 'Tracks.bin']
              .every((name) => formats.includes(name)),
            `the page names every format read (${formats})`);
      await screenshots('make');
      // An existing Tracks.bin: summary, picture and GPX.
      const made = runNative('Tarrow', ['sample.plt'], [sample('sample.plt')], ['Tracks.bin']);
      const bin = path.join(scratch, 'Tracks.bin');
      fs.writeFileSync(bin, made.files['Tracks.bin']);
      await page.evaluate(() => { document.body.dataset.state = 'idle'; });
      await (await page.$('#open-input')).uploadFile(bin);
      const state = await until(() => page.evaluate(() => {
        const s = document.body.dataset.state;
        return s === 'done' || s === 'failed' ? s : null;
      }), 'opening Tracks.bin');
      const info = runNative('tracksbin', ['info', 'Tracks.bin'], [bin], []);
      const summary = await page.$eval('#summary', (e) => e.textContent);
      check(state === 'done' && summary === info.out.toString(),
            'an opened Tracks.bin shows tracksbin info');
      const gpx = await download('#get-gpx');
      const expected = runNative('tracksbin', ['gpx', 'Tracks.bin', 'Tracks.gpx'], [bin], ['Tracks.gpx']);
      check(gpx.bytes.equals(expected.files['Tracks.gpx']), 'its GPX is tracksbin gpx\'s');
      await screenshots('open');
      // A file that is no Tracks.bin: the page says what a Tracks.bin is.
      await page.evaluate(() => { document.body.dataset.state = 'idle'; });
      await (await page.$('#open-input')).uploadFile(notes);
      await until(() => page.evaluate(() => document.body.dataset.state === 'failed'),
                  'opening notes.txt');
      const notImage = await page.$eval('#status-text', (e) => e.textContent);
      check(/notes\.txt cannot be opened: it is not a Tracks\.bin file/.test(notImage),
            `opening a file that is no Tracks.bin: "${notImage}"`);
    }

    // The same file served by a web server, as a static host serves it.
    const served = [];
    const server = http.createServer((request, response) => {
      served.push(request.url);
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(fs.readFileSync(PAGE));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    hostedUrl = `http://127.0.0.1:${server.address().port}/tracksbin.html`;
    await page.goto(hostedUrl);
    const hosted = await exactCase(sample('sample.gpx'), 1000);
    server.close();
    check(hosted.state === 'done' && served.join(' ') === '/tracksbin.html',
          `served from ${hostedUrl}, the page converts; the host saw: ${served.join(' ')}`);

    if (!hasTracksbin) {
      // The page must say so in plain words rather than fail silently.
      const result = await convertInPage([sample('sample.gpx')], 'make', 1000);
      check(result.state === 'failed' && /tracksbin/.test(result.status),
            `without tracksbin the make mode says so: "${result.status}"`);
      console.log('note: no native tracksbin in ' + BIN + '; the make mode is not compared');
    }
  }
} catch (error) {
  check(false, `the run stopped: ${error.stack || error}`);
} finally {
  await browser.close();
}

// Every request the page and its worker made.  The net log holds every
// request of the browser; those of web content carry an initiator, the
// browser's own (update checks and the like) "not an origin".
function contentRequests(log) {
  if (!fs.existsSync(log)) return ['(no net log was written)'];
  let text = fs.readFileSync(log, 'utf8').trimEnd();
  if (!text.endsWith('}')) text = text.replace(/,?$/, ']}');
  const {constants, events} = JSON.parse(text);
  const start = constants.logEventTypes.URL_REQUEST_START_JOB;
  return events
      .filter((e) => e.type === start && e.params && e.params.url &&
              e.params.initiator !== 'not an origin')
      .map((e) => e.params.url)
      .filter((url) => !/^(file|data|blob):/.test(url));
}
const remote = [...requests, ...contentRequests(netLog)]
    .filter((url) => !/^(file|data|blob):/.test(url) && url !== hostedUrl);
check(remote.length === 0,
      `no network request (${requests.length} local ones; remote: ${remote.join(' ')})`);
check(pageErrors.length === 0, `no script errors ${pageErrors.join('; ')}`);
if (!process.env.TRACKS_KEEP) fs.rmSync(scratch, {recursive: true, force: true});
console.log(failures ? `${failures} FAILED` : 'all passed');
process.exit(failures ? 1 : 0);
