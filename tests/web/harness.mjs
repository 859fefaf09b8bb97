// SPDX-License-Identifier: MIT
// What the browser tests share: the site served by Python's static server
// on the loopback, Debian's Chromium (headless) or Firefox ESR (on its own
// Xvfb) through puppeteer-core, and a page that records what a user could
// not see by eye: every frame the program drew, read back in the frame that
// drew it, its console errors and warnings and every request it made.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

// Debian's, unless KOLVANE_TEST_CHROMIUM or KOLVANE_TEST_FIREFOX names
// another build of the same browser.
const BROWSERS = {
  chromium: process.env.KOLVANE_TEST_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.KOLVANE_TEST_FIREFOX || '/usr/bin/firefox-esr',
};

// How long a wait for something the page does may take before the test
// fails: a bound for a page that never does it, far beyond what a loaded
// machine needs, not a time that anything is expected to take. ctest's
// timeout for the whole case (tests/web/CMakeLists.txt) is longer still.
export const WAIT_MS = 180000;

// The picture's known digest, from the known figures as the digest tool
// prints them (kolvane_digest --known; the web build writes them to
// known-figures.txt in its folder).
export function knownPictureDigest(figuresPath) {
  const line = fs.readFileSync(figuresPath, 'utf8').split('\n').find((text) => /^picture\s/.test(text));
  const match = line && line.match(/^picture\s+([0-9a-f]{64})\b/);
  if (!match) {
    throw new Error(`${figuresPath} has no picture digest`);
  }
  return match[1];
}

// Starts a child process and resolves with the first match of `pattern` in
// what it writes, the way it says it is ready.
async function startAndWaitFor(command, args, pattern, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  let output = '';
  const ready = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${command} did not start within ${WAIT_MS} ms:\n${output}`)),
                             WAIT_MS);
    const listen = (chunk) => {
      output += chunk;
      const match = output.match(pattern);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    };
    child.stdout.on('data', listen);
    child.stderr.on('data', listen);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${command} ended with status ${code}:\n${output}`));
    });
  });
  return { child, match: await ready, output: () => output };
}

function stop(child) {
  if (child && child.exitCode === null && child.signalCode === null) {
    child.kill('SIGTERM');
  }
}

// A static server on a free loopback port: Python's, which sends no headers
// of its own, as the plainest static host does; or, with `release`,
// web/serve.py as web/serve.sh runs it, with the headers it adds. `paths()`
// resolves with the paths asked of it so far, as the server logged them.
const SERVE_PY = fileURLToPath(new URL('../../web/serve.py', import.meta.url));
export async function serve(siteDir, { release = false } = {}) {
  const args = release ? [SERVE_PY, '--bind', '127.0.0.1', '--directory', siteDir, '0']
                       : ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', siteDir, '0'];
  const { child, match, output } = await startAndWaitFor('python3', ['-u', ...args],
                                                         /Serving HTTP on \S+ port (\d+)/);
  const origin = `http://127.0.0.1:${match[1]}`;
  let marks = 0;
  // The server logs a request as it answers it, so every request answered
  // before a request of the test's own has been logged by the time that
  // one's line comes.
  const paths = async () => {
    const mark = `/.requests-so-far-${++marks}`;
    await (await fetch(`${origin}${mark}`)).arrayBuffer();
    while (!output().includes(`GET ${mark} `)) {
      await once(child.stderr, 'data');
    }
    return [...output().matchAll(/"[A-Z]+ (\S+) HTTP\/[\d.]+"/g)].map((found) => found[1])
      .filter((logged) => !logged.startsWith('/.requests-so-far-'));
  };
  return { origin, paths, close: () => stop(child) };
}

// Unpacks the release zip into `into` and returns its one folder, the site
// as a user who unpacked the download has it.
export function unpackZip(zip, into) {
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, into]);
  const folders = fs.readdirSync(into);
  if (folders.length !== 1) {
    throw new Error(`${zip} holds ${folders.join(', ')}, not one folder`);
  }
  return path.join(into, folders[0]);
}

// Xvfb picks a free display and writes its number once it takes clients.
async function startXvfb() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let number = '';
  const timer = setTimeout(() => child.kill(), WAIT_MS);
  child.stdio[3].on('data', (chunk) => { number += chunk; });
  await Promise.race([once(child.stdio[3], 'data'), once(child, 'exit').then(() => {
    throw new Error('Xvfb did not start');
  })]);
  clearTimeout(timer);
  return { display: `:${number.trim()}`, close: () => stop(child) };
}

// A fresh folder for one browser's state under `stateDir` (in the build
// tree), removed by the caller: its profile, and the home and XDG folders it
// runs with, since both browsers write beside the profile too (Chromium its
// crash reports in ~/.config/chromium, Firefox ~/.config/mozilla and
// ~/.cache/mozilla, GTK ~/.cache/dconf, ~/Downloads). Mesa, under Firefox,
// keeps its shader cache where XDG_CACHE_HOME says, or else in the home
// folder of the password database, whatever HOME says. So nothing reaches
// the user's home.
function browserState(stateDir, name) {
  fs.mkdirSync(stateDir, { recursive: true });
  const dir = fs.mkdtempSync(path.join(path.resolve(stateDir), `${name}-`));
  const folder = (sub) => {
    const made = path.join(dir, sub);
    fs.mkdirSync(made, { recursive: true });
    return made;
  };
  const env = {
    ...process.env,
    HOME: folder('home'),
    XDG_CONFIG_HOME: folder('config'),
    XDG_CACHE_HOME: folder('cache'),
    XDG_DATA_HOME: folder('data'),
    XDG_STATE_HOME: folder('state'),
    // Mesa's own setting, if the user has one, comes before XDG_CACHE_HOME.
    MESA_SHADER_CACHE_DIR: folder('cache'),
  };
  return { profile: folder('profile'), env, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

// Launches one browser, fresh profile and state in `stateDir`, no network
// of its own. `webgl: false` turns WebGL off as a user or an administrator
// can.
export async function launch(name, { webgl = true, stateDir } = {}) {
  const executablePath = BROWSERS[name];
  if (!executablePath) {
    throw new Error(`unknown browser ${name}`);
  }
  if (!stateDir) {
    throw new Error('launch needs a folder for the browser\'s state');
  }
  const state = browserState(stateDir, name);
  const { profile, env } = state;
  const cleanups = [state.remove];
  let browser;
  if (name === 'chromium') {
    const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--no-first-run', '--no-default-browser-check', `--user-data-dir=${profile}`,
                  // WebGL on SwiftShader, the software renderer; asked for, not
                  // fallen back to.
                  '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
    if (process.getuid?.() === 0) {
      args.push('--no-sandbox');
    }
    if (!webgl) {
      args.push('--disable-webgl', '--disable-3d-apis');
    }
    browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile, env, timeout: WAIT_MS });
  } else {
    // Headless Firefox has no WebGL; on an X server it has Mesa's.
    const xvfb = await startXvfb();
    cleanups.unshift(xvfb.close);
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath,
      headless: false,
      userDataDir: profile,
      timeout: WAIT_MS,
      env: { ...env, DISPLAY: xvfb.display },
      extraPrefsFirefox: {
        'webgl.force-enabled': webgl,
        'webgl.disabled': !webgl,
        'network.captive-portal-service.enabled': false,
        'app.update.enabled': false,
      },
    });
  }
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      for (const cleanup of cleanups) {
        cleanup();
      }
    },
  };
}

// Runs in the page before its own scripts. After each draw call the
// program's context is read back at once: the canvas is cleared after it is
// shown (no preserveDrawingBuffer), so only the frame that drew it can. Rows
// come bottom first, as glReadPixels gives them, with the alpha dropped:
// the packed rows the known picture digest is of; a frame's digest is
// filled in once the browser has computed it. Key events are kept to see
// afterwards whether the program took them (GLUT cancels the keys it hands
// to the program). Every breach of the page's Content-Security-Policy is
// kept as the browser reports it to the page.
function recordFrames() {
  window.kolvaneTest = { frames: [], keys: [], violations: [] };
  const record = window.kolvaneTest;
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) {
      const result = draw.apply(this, args);
      const width = this.drawingBufferWidth;
      const height = this.drawingBufferHeight;
      const rgba = new Uint8Array(width * height * 4);
      this.readPixels(0, 0, width, height, this.RGBA, this.UNSIGNED_BYTE, rgba);
      const rgb = new Uint8Array(width * height * 3);
      for (let from = 0, to = 0; from < rgba.length; from += 4) {
        rgb[to++] = rgba[from];
        rgb[to++] = rgba[from + 1];
        rgb[to++] = rgba[from + 2];
      }
      const frame = { width, height, time: performance.now(), digest: null };
      record.frames.push(frame);
      crypto.subtle.digest('SHA-256', rgb).then((digest) => {
        frame.digest = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
      });
      return result;
    };
  }
  window.addEventListener('keydown', (event) => record.keys.push(event), true);
  window.addEventListener('securitypolicyviolation', (event) => {
    record.violations.push(`${event.effectiveDirective} refused ${event.blockedURI || '(none)'}`
                           + `${event.sample ? ` (${event.sample})` : ''}`);
  }, true);
}

// The Content-Security-Policy violations the page has reported so far.
export function violations(page) {
  return page.evaluate(() => window.kolvaneTest.violations);
}

// Opens the site in a new tab that records its frames, console errors and
// warnings, uncaught exceptions and requests.
export async function openPage(browser, origin, { cache = true } = {}) {
  const page = await browser.newPage();
  await page.setCacheEnabled(cache);
  const log = { errors: [], warnings: [], requests: [] };
  page.on('console', (message) => {
    if (message.type() === 'error') {
      log.errors.push(`console: ${message.text()}`);
    } else if (message.type() === 'warn') {
      log.warnings.push(`console: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => log.errors.push(`uncaught: ${error.message ?? error}`));
  page.on('request', (request) => log.requests.push(request.url()));
  await setViewport(page, { width: 800, height: 600, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(recordFrames);
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await expectViewport(page, { width: 800, height: 600, deviceScaleFactor: 1 });
  return { page, log };
}

// Sets the page's viewport. puppeteer sets the screen's orientation with it,
// a command that Firefox ESR 140 does not know yet; the viewport itself is
// set all the same, which expectViewport checks once the page is there.
export async function setViewport(page, viewport) {
  await page.setViewport(viewport).catch((error) => {
    if (!String(error?.message).includes('unknown command emulation.setScreenOrientationOverride')) {
      throw error;
    }
  });
}

export async function expectViewport(page, { width, height, deviceScaleFactor }) {
  const got = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio].join(' '));
  if (got !== `${width} ${height} ${deviceScaleFactor}`) {
    throw new Error(`the page's viewport is ${got}, not ${width} ${height} ${deviceScaleFactor}`);
  }
}

// Waits until the page has drawn more than `count` frames, each with its
// digest known, and returns the newest with the number drawn so far, both
// from one reading of the page: a frame drawn just after it, its digest not
// yet known, cannot take its place.
export async function waitForFrame(page, count = 0) {
  return waitInPage(page, (after) => {
    const { frames } = window.kolvaneTest;
    return frames.length > after && frames.every((frame) => frame.digest) && { count: frames.length, ...frames.at(-1) };
  }, count);
}

// Waits until `predicate(...args)`, run in the page every 50 ms, returns
// something true, and returns that (as JSON). Puppeteer's own
// waitForFunction makes its predicate with Function() in the page, which
// the page's Content-Security-Policy refuses in Firefox ESR 140 ("call to
// Function() blocked by CSP"); here the whole wait is one function that the
// browser itself runs in the page, as page.evaluate does, which no policy
// of the page's governs.
export function waitInPage(page, predicate, ...args) {
  const wait = new Function('args', 'timeout', `
    const predicate = ${predicate};
    return new Promise((resolve, reject) => {
      const started = performance.now();
      const check = () => {
        const found = predicate(...args);
        if (found) {
          resolve(found);
        } else if (performance.now() - started > timeout) {
          reject(new Error('waited ' + timeout + ' ms in the page for ' + predicate));
        } else {
          setTimeout(check, 50);
        }
      };
      check();
    });`);
  return page.evaluate(wait, args, WAIT_MS);
}

// Waits until two animation frames in a row pass in which the program draws
// nothing, with the digests of all it drew before known, and returns every
// frame drawn so far. GLUT draws a redisplay in the first animation frame
// after it is asked for, so a redisplay asked for before this began has then
// been drawn: whatever the program draws later, something after this made it
// draw. The page's console messages and errors until then have also reached
// the test, since the browser sends them before this answer.
export async function settle(page) {
  return page.evaluate((timeout) => new Promise((resolve, reject) => {
    const { frames } = window.kolvaneTest;
    const timer = setTimeout(() => reject(new Error(`the page did not stop drawing within ${timeout} ms`)), timeout);
    const next = (drawn, quiet) => requestAnimationFrame(() => {
      const still = frames.length === drawn && frames.every((frame) => frame.digest);
      if (still && quiet === 1) {
        clearTimeout(timer);
        resolve(frames);
      } else {
        next(frames.length, still ? quiet + 1 : 0);
      }
    });
    next(frames.length, 0);
  }), WAIT_MS);
}

// Waits until the page has seen at least `count` keydown events.
export async function waitForKeys(page, count) {
  await waitInPage(page, (least) => window.kolvaneTest.keys.length >= least, count);
}

export function pageText(page) {
  return page.evaluate(() => document.body.innerText);
}
