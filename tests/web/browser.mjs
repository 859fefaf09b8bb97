// SPDX-License-Identifier: MIT
// node tests/web/browser.mjs --browser chromium|firefox --case <case>
//                            --zip <release zip> --known <known-figures.txt>
//                            --state <folder>
//
// One case of the browser tests against the web build's release zip,
// unpacked as a user would, in a fresh browser whose profile and state are
// kept in a folder of their own under --state; ctest runs each case of each
// browser as a test of its own. Every case also wants no Content-Security-
// Policy violation, no console error or warning, no uncaught exception and
// no request beyond the page's own server.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { PNG } from 'pngjs';

import {
  expectViewport, knownPictureDigest, launch, openPage, pageText, serve, settle, setViewport, unpackZip, violations,
  waitForFrame, waitForKeys, waitInPage,
} from './harness.mjs';

const ENDED = /Kolvane has ended \(exit status 0\)\. Reload the page to start it again\./;
const NO_WEBGL = /Kolvane needs WebGL/;
const WIDTH = 280;
const HEIGHT = 280;

async function canvasCount(page) {
  return page.evaluate(() => document.querySelectorAll('canvas').length);
}

// The canvas as the page shows it, decoded, turned into packed rows bottom
// row first: the same bytes as the readback when the screen shows exactly
// the picture.
async function screenshotDigest(page) {
  const canvas = await page.$('canvas');
  const png = PNG.sync.read(Buffer.from(await canvas.screenshot({ type: 'png' })));
  assert.equal(`${png.width}x${png.height}`, `${WIDTH}x${HEIGHT}`, 'the screenshot is of the 280 x 280 canvas');
  const rows = Buffer.alloc(WIDTH * HEIGHT * 3);
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      const from = ((HEIGHT - 1 - y) * WIDTH + x) * 4;
      const to = (y * WIDTH + x) * 3;
      rows[to] = png.data[from];
      rows[to + 1] = png.data[from + 1];
      rows[to + 2] = png.data[from + 2];
    }
  }
  return createHash('sha256').update(rows).digest('hex');
}

// Whether GLUT took each key pressed so far, in order: it cancels the keys
// it hands to the program's keyboard function.
function keysTaken(page) {
  return page.evaluate(() => window.kolvaneTest.keys.map((event) => event.defaultPrevented));
}

// A key as puppeteer names it, or Shift+<key> for it with Shift held, and
// how many keydown events each gives.
const keydowns = (key) => (key.startsWith('Shift+') ? 2 : 1);
async function press(page, key) {
  if (key.startsWith('Shift+')) {
    await page.keyboard.down('Shift');
    await page.keyboard.press(key.slice('Shift+'.length));
    await page.keyboard.up('Shift');
  } else {
    await page.keyboard.press(key);
  }
}

// Presses `key` once the program has stopped drawing, so that any frame
// after it is one drawn after the end.
async function expectEndedBy(page, key) {
  const framesAtEnd = (await settle(page)).length;
  await press(page, key);
  await waitInPage(page, (text) => document.body.innerText.includes(text), 'Kolvane has ended');
  assert.match(await pageText(page), ENDED);
  assert.equal(await canvasCount(page), 0, 'the canvas is gone');
  // The program takes no more keys: not the quit keys, not any other. The
  // page has handled them once it has seen their keydown events; a frame
  // they made the program draw would be there once it settles again.
  const keysAtEnd = (await keysTaken(page)).length;
  const after = ['q', 'Escape', 'a'];
  for (const other of after) {
    await page.keyboard.press(other);
  }
  await waitForKeys(page, keysAtEnd + after.length);
  const frames = await settle(page);
  const taken = await keysTaken(page);
  assert.deepEqual(taken.slice(-4), [true, false, false, false], `${key} was taken, the keys after it were not`);
  assert.equal(frames.length, framesAtEnd, 'nothing drawn after the end');
  assert.match(await pageText(page), ENDED);
}

const CASES = {
  // The exact picture: read back from the frame that drew it, and as the
  // page shows it.
  async picture({ page, known }) {
    const frame = await waitForFrame(page);
    assert.equal(`${frame.width}x${frame.height}`, `${WIDTH}x${HEIGHT}`);
    assert.equal(frame.digest, known, 'the readback is the known picture');
    assert.equal(await screenshotDigest(page), known, 'the screenshot is the known picture');
    assert.equal(await page.title(), 'Kolvane');
    const alternative = await page.$eval('canvas', (canvas) => canvas.getAttribute('aria-label'));
    assert.match(alternative, /four touching mirror spheres, red, green, blue and white/i);
    assert.equal(await page.$eval('link[rel=icon]', (link) => link.href.endsWith('/kolvane.png')), true);
    // What the picture is, in words on the page, with the licence beside it.
    assert.match(await pageText(page), /Kolvane draws four touching mirror spheres, red, green, blue and white/);
    const licence = await page.$eval('p.about a', (link) => link.href);
    assert.equal(new URL(licence).pathname, '/LICENSE.txt');
    const response = await fetch(licence);
    assert.equal(response.status, 200, licence);
    assert.match(await response.text(), /^MIT License/);
    // The style sheet, a file of its own, applies under the page's policy.
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 0)',
                 'the style sheet applies');
  },

  // Each quit key in a fresh page, pressed without clicking anywhere first.
  async 'quit-escape'({ page }) {
    await waitForFrame(page);
    await expectEndedBy(page, 'Escape');
  },
  async 'quit-Q'({ page }) {
    await waitForFrame(page);
    await expectEndedBy(page, 'Shift+KeyQ');
  },
  async 'quit-q'({ page }) {
    await waitForFrame(page);
    await expectEndedBy(page, 'q');
  },

  // Every other key reaches the program and changes nothing: still running,
  // still the picture; q then still ends it.
  async 'ignored-keys'({ page, known }) {
    await waitForFrame(page);
    const keys = ['a', 'Shift+KeyA', 'w', 'x', '1', ' ', 'Enter', 'Tab', 'Backspace', 'ArrowUp', 'F1', 'Shift',
                  'Control', 'Delete', '`'];
    for (const key of keys) {
      await press(page, key);
    }
    await waitForKeys(page, keys.reduce((sum, key) => sum + keydowns(key), 0));
    await settle(page);
    assert.equal(await canvasCount(page), 1, 'the canvas is still there');
    assert.doesNotMatch(await pageText(page), /ended/);
    // A is taken by the program (and ignored); so is x. The keys that are
    // not characters never reach its keyboard function.
    const taken = await keysTaken(page);
    assert.equal(taken[0], true, 'a reached the program');
    assert.equal(await screenshotDigest(page), known, 'still the picture');
    await expectEndedBy(page, 'q');
  },

  // Shown again after another tab was in front, and zoomed: each time new
  // frames, each the picture. The program has first stopped drawing, so
  // only what the test did can make it draw again.
  async redraw({ page, browser, known }) {
    await waitForFrame(page);
    let drawn = (await settle(page)).length;
    const other = await browser.newPage();
    await other.bringToFront();
    await waitInPage(page, () => document.visibilityState === 'hidden');
    await page.bringToFront();
    await waitInPage(page, () => document.visibilityState === 'visible');
    await waitForFrame(page, drawn);
    await other.close();
    let frames = await settle(page);
    for (const frame of frames.slice(drawn)) {
      assert.equal(frame.digest, known, 'redrawn when shown again');
    }
    drawn = frames.length;

    // Zoomed to 200 %, the same window has half as many CSS pixels across,
    // each two device pixels wide.
    const zoomed = { width: 400, height: 300, deviceScaleFactor: 2 };
    await setViewport(page, zoomed);
    await waitForFrame(page, drawn);
    frames = await settle(page);
    await expectViewport(page, zoomed);
    for (const frame of frames.slice(drawn)) {
      assert.equal(`${frame.width}x${frame.height}`, `${WIDTH}x${HEIGHT}`, 'still 280 x 280 pixels');
      assert.equal(frame.digest, known, 'redrawn when zoomed');
    }
  },
};

// With WebGL turned off (launched so), a message in place of the canvas.
CASES['no-webgl'] = async ({ page, log }) => {
  await waitInPage(page, (text) => document.body.innerText.includes(text), 'Kolvane needs WebGL');
  assert.match(await pageText(page), NO_WEBGL);
  assert.equal(await canvasCount(page), 0, 'the message stands in place of the canvas');
  // The page has loaded, so a script it added would have been fetched by
  // now, and would still be in the document.
  await settle(page);
  assert.equal(await page.evaluate(() => [...document.scripts].some((script) => script.src.endsWith('/kolvane.js'))),
               false, 'the program\'s script is not in the page');
  assert.equal(log.requests.some((url) => url.endsWith('/kolvane.js')), false, 'the program is not loaded');
};
const WITHOUT_WEBGL = new Set(['no-webgl']);

// What every case wants besides its own checks, as the problems found.
function problemsOf({ log, breaches, origin }) {
  const problems = [];
  if (breaches.length > 0) {
    problems.push(`Content-Security-Policy violations: ${breaches.join('; ')}`);
  }
  if (log.errors.length > 0) {
    problems.push(`console errors or uncaught exceptions: ${log.errors.join('; ')}`);
  }
  if (log.warnings.length > 0) {
    problems.push(`console warnings: ${log.warnings.join('; ')}`);
  }
  const foreign = log.requests.filter((url) => !url.startsWith(`${origin}/`));
  if (foreign.length > 0) {
    problems.push(`requests beyond the page's own server: ${foreign.join(', ')}`);
  }
  if (log.requests.length === 0) {
    problems.push('none of the page\'s requests were seen');
  }
  return problems;
}

// Opens the page at `origin` in a fresh browser, runs `check` on it and
// returns what every case wants of it, read once the page has settled.
async function visit(options, origin, check, { webgl = true } = {}) {
  const { browser, close } = await launch(options.browser, { webgl, stateDir: options.run });
  try {
    const { page, log } = await openPage(browser, origin);
    await check({ page, browser, log, known: options.known });
    await settle(page);
    const breaches = await violations(page);
    return { page, log, breaches, problems: problemsOf({ log, breaches, origin }) };
  } finally {
    await close();
  }
}

// The site as unpacked, with `html` put in the page just before its script.
function mutantSite(site, into, html) {
  fs.cpSync(site, into, { recursive: true });
  const index = path.join(into, 'index.html');
  const page = fs.readFileSync(index, 'utf8');
  const at = page.indexOf('<script src="kolvane-page.js">');
  assert.ok(at > 0, 'the page has its script');
  fs.writeFileSync(index, `${page.slice(0, at)}${html}\n${page.slice(at)}`);
  return into;
}

// The page changed as someone who can inject into it or write beside it
// would: an inline script, a script or an image from another origin (the
// same loopback on another port). Each must be refused by the page's own
// policy: the injected script never runs, nothing reaches the other origin,
// and the checks that every case makes fail on it. The program still draws
// the exact picture.
const MUTANTS = {
  'blocked-inline-script': {
    html: () => '<script>window.kolvaneInjected = "inline script";</script>',
    directive: 'script-src-elem',
  },
  'blocked-foreign-script': {
    html: (foreign) => `<script src="${foreign}/injected.js"></script>`,
    directive: 'script-src-elem',
  },
  'blocked-foreign-image': {
    html: (foreign) => `<img id="injected" src="${foreign}/injected.png" alt="">`,
    directive: 'img-src',
  },
};

async function runMutant(options, site, mutant) {
  const foreignDir = path.join(options.run, 'foreign');
  fs.mkdirSync(foreignDir);
  fs.writeFileSync(path.join(foreignDir, 'injected.js'), 'window.kolvaneInjected = "foreign script";\n');
  fs.copyFileSync(path.join(site, 'kolvane.png'), path.join(foreignDir, 'injected.png'));
  const foreign = await serve(foreignDir);
  const server = await serve(mutantSite(site, path.join(options.run, 'mutant'), mutant.html(foreign.origin)));
  try {
    let injected;
    let image;
    const seen = await visit(options, server.origin, async (opened) => {
      await CASES.picture(opened);
      injected = await opened.page.evaluate(() => window.kolvaneInjected ?? null);
      image = await opened.page.evaluate(() => document.getElementById('injected')?.naturalWidth ?? null);
    });
    assert.equal(injected, null, 'the injected script did not run');
    assert.ok(image === null || image === 0, `the foreign image did not load (${image} pixels wide)`);
    assert.deepEqual(await foreign.paths(), [], 'nothing was asked of the other origin');
    assert.ok(seen.breaches.some((breach) => breach.startsWith(`${mutant.directive} refused`)),
              `the page reported the ${mutant.directive} violation; it reported: ${seen.breaches.join('; ')}`);
    assert.ok(seen.problems.some((problem) => problem.startsWith('Content-Security-Policy violations')),
              'the checks every case makes fail on the mutant');
    return `refused: ${seen.breaches.join('; ')}`;
  } finally {
    server.close();
    foreign.close();
  }
}

// The site as web/serve.sh serves it, with the headers web/serve.py adds:
// each file carries them, the header's policy is the page's own with
// frame-ancestors added, the page still draws the exact picture with no
// violation, and a page of another origin cannot frame it.
const RELEASE_HEADERS = {
  'x-content-type-options': 'nosniff',
  'x-frame-options': 'DENY',
  'referrer-policy': 'no-referrer',
  'cross-origin-opener-policy': 'same-origin',
  'cross-origin-resource-policy': 'same-origin',
};

async function runHeaders(options, site) {
  const server = await serve(site, { release: true });
  try {
    const meta = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
      .match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)?.[1];
    assert.ok(meta, 'the page carries its own policy');
    for (const file of ['', 'kolvane.css', 'kolvane-page.js', 'kolvane.js', 'kolvane.wasm', 'kolvane.png']) {
      const response = await fetch(`${server.origin}/${file}`);
      assert.equal(response.status, 200, `/${file}`);
      await response.arrayBuffer();
      for (const [name, value] of Object.entries(RELEASE_HEADERS)) {
        assert.equal(response.headers.get(name), value, `/${file}: ${name}`);
      }
      assert.equal(response.headers.get('content-security-policy'), `${meta}; frame-ancestors 'none'`,
                   `/${file}: the page's policy and frame-ancestors`);
    }
    const seen = await visit(options, server.origin, CASES.picture);
    assert.deepEqual(seen.problems, []);
  } finally {
    server.close();
  }

  // Framed by a page of another origin: the frame's document is asked for
  // and refused, so nothing it loads is ever asked for. The other page's
  // load event comes after its frame's.
  const framed = await serve(site, { release: true });
  const framerDir = path.join(options.run, 'framer');
  fs.mkdirSync(framerDir);
  fs.writeFileSync(path.join(framerDir, 'index.html'),
                   `<!DOCTYPE html><title>framer</title><iframe src="${framed.origin}/"></iframe>\n`);
  const framer = await serve(framerDir);
  const { browser, close } = await launch(options.browser, { stateDir: options.run });
  try {
    const page = await browser.newPage();
    await page.goto(`${framer.origin}/`, { waitUntil: 'load' });
    assert.deepEqual(await framed.paths(), ['/'], 'the framed page was asked for, and nothing it loads');
  } finally {
    await close();
    framer.close();
    framed.close();
  }
  return 'headers as web/serve.py sends them; not framed by another origin';
}

async function runCase(options, site) {
  const mutant = MUTANTS[options.case];
  if (mutant) {
    return runMutant(options, site, mutant);
  }
  if (options.case === 'headers') {
    return runHeaders(options, site);
  }
  const check = CASES[options.case];
  if (!check) {
    throw new Error(`unknown case ${options.case}; the cases are ${
      [...Object.keys(CASES), ...Object.keys(MUTANTS), 'headers'].join(', ')}`);
  }
  const server = await serve(site);
  try {
    const seen = await visit(options, server.origin, check, { webgl: !WITHOUT_WEBGL.has(options.case) });
    assert.deepEqual(seen.problems, [], 'no violation, no console error or warning, no uncaught exception, no foreign request');
    return `${seen.log.requests.length} requests, all to ${server.origin}`;
  } finally {
    server.close();
  }
}

async function main() {
  const { values } = parseArgs({
    options: {
      browser: { type: 'string' },
      case: { type: 'string' },
      zip: { type: 'string' },
      known: { type: 'string' },
      state: { type: 'string' },
    },
  });
  fs.mkdirSync(values.state, { recursive: true });
  const run = fs.mkdtempSync(path.join(values.state, `${values.browser}-${values.case}-`));
  try {
    const options = { ...values, run, known: knownPictureDigest(values.known) };
    const site = unpackZip(values.zip, path.join(run, 'unpacked'));
    const outcome = await runCase(options, site);
    console.log(`${values.browser} ${values.case}: passed (${outcome})`);
  } finally {
    fs.rmSync(run, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
