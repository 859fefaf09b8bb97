// SPDX-License-Identifier: MIT
// node tests/web/browser.mjs --browser chromium|firefox --case <case>
//                            --site <site folder> --known <known-figures.txt>
//
// One case of the browser tests against the web build's site, in a fresh
// browser; ctest runs each case of each browser as a test of its own. Every
// case also wants no console error, no uncaught exception and no request
// beyond the page's own server.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { parseArgs } from 'node:util';

import { PNG } from 'pngjs';

import {
  expectViewport, knownPictureDigest, launch, openPage, pageText, serve, settle, setViewport, waitForFrame, waitForKeys,
  WAIT_MS,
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
  await page.waitForFunction((text) => document.body.innerText.includes(text), { timeout: WAIT_MS, polling: 50 },
                             'Kolvane has ended');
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
    await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: WAIT_MS, polling: 50 });
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: WAIT_MS, polling: 50 });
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

async function runNoWebgl(browserName, origin) {
  const { browser, close } = await launch(browserName, { webgl: false });
  try {
    const { page, log } = await openPage(browser, origin);
    await page.waitForFunction((text) => document.body.innerText.includes(text), { timeout: WAIT_MS, polling: 50 },
                               'Kolvane needs WebGL');
    assert.match(await pageText(page), NO_WEBGL);
    assert.equal(await canvasCount(page), 0, 'the message stands in place of the canvas');
    // The page has loaded, so a script it added would have been fetched by
    // now, and would still be in the document.
    await settle(page);
    assert.equal(await page.evaluate(() => [...document.scripts].some((script) => script.src.endsWith('/kolvane.js'))),
                 false, 'the program\'s script is not in the page');
    assert.equal(log.requests.some((url) => url.endsWith('/kolvane.js')), false, 'the program is not loaded');
    return log;
  } finally {
    await close();
  }
}

async function main() {
  const { values } = parseArgs({
    options: {
      browser: { type: 'string' },
      case: { type: 'string' },
      site: { type: 'string' },
      known: { type: 'string' },
    },
  });
  const known = knownPictureDigest(values.known);
  const server = await serve(values.site);
  let log;
  try {
    if (values.case === 'no-webgl') {
      log = await runNoWebgl(values.browser, server.origin);
    } else {
      const check = CASES[values.case];
      if (!check) {
        throw new Error(`unknown case ${values.case}; the cases are ${Object.keys(CASES).join(', ')}, no-webgl`);
      }
      const { browser, close } = await launch(values.browser);
      try {
        const opened = await openPage(browser, server.origin);
        log = opened.log;
        await check({ page: opened.page, browser, known });
        await settle(opened.page);
      } finally {
        await close();
      }
    }
  } finally {
    server.close();
  }
  assert.deepEqual(log.errors, [], 'no console error and no uncaught exception');
  const foreign = log.requests.filter((url) => !url.startsWith(`${server.origin}/`));
  assert.deepEqual(foreign, [], 'no request beyond the page\'s own server');
  assert.ok(log.requests.length > 0, 'the page\'s requests were seen');
  console.log(`${values.browser} ${values.case}: passed (${log.requests.length} requests, all to ${server.origin})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
