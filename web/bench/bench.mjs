// SPDX-License-Identifier: MIT
// node web/bench/bench.mjs --build <web build> --native <native render_time>
//                          [--runs 11] [--loads 11] [--rounds 3] [--known <known-figures.txt>]
//
// The web build's figures, measured in one run, with the date and the
// machine: the gzipped size of what the page loads, the render pass in
// headless Chromium against the same pass built natively, on the native
// baseline (SSE2 on amd64: lanes as wide as WebAssembly's) and on the
// program's own widest path, and the time from navigation to the first frame
// that shows the exact picture. A benchmark, not a test: it fails only when
// a figure cannot be measured or the picture is not the known one.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

import { knownPictureDigest, launch, openPage, serve, waitForFrame } from '../../tests/web/harness.mjs';

const { values } = parseArgs({
  options: {
    build: { type: 'string', default: 'build/web' },
    native: { type: 'string' },
    runs: { type: 'string', default: '11' },
    loads: { type: 'string', default: '11' },
    rounds: { type: 'string', default: '3' },
    known: { type: 'string' },
  },
});
const runs = Number(values.runs);
const loads = Number(values.loads);
const rounds = Number(values.rounds);
// The web build's known figures, which it writes beside its site.
const known = knownPictureDigest(values.known ?? path.join(values.build, 'known-figures.txt'));
const site = path.join(values.build, 'site');

const median = (numbers) => {
  const sorted = [...numbers].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (value) => `${value.toFixed(1)} ms`;
const ms2 = (value) => `${value.toFixed(2)} ms`;
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;

// The render_time report: one time a line, then the picture's digest.
function parseReport(text, where) {
  const times = [...text.matchAll(/^render_ms ([\d.]+)$/gm)].map((match) => Number(match[1]));
  const picture = text.match(/^picture ([0-9a-f]{64})$/m)?.[1];
  if (times.length !== runs || picture !== known) {
    throw new Error(`${where}: expected ${runs} times and the known picture, got:\n${text}`);
  }
  return times;
}

function machine() {
  const cpu = fs.readFileSync('/proc/cpuinfo', 'utf8').match(/^model name\s*:\s*(.*)$/m)?.[1] ?? os.arch();
  const system = fs.readFileSync('/etc/os-release', 'utf8').match(/^PRETTY_NAME="(.*)"$/m)?.[1] ?? os.type();
  return `${cpu}, ${os.cpus().length} logical cores, ${system}, node ${process.version}`;
}

async function renderInChromium(browser, origin) {
  const page = await browser.newPage();
  await page.goto(`${origin}/bench/render.html`);
  await page.waitForFunction(() => window.report && /^picture /m.test(window.report), { timeout: 120000 });
  const report = await page.evaluate(() => window.report);
  await page.close();
  return parseReport(report, 'Chromium');
}

async function main() {
  const sizes = {};
  for (const name of ['index.html', 'kolvane.css', 'kolvane-page.js', 'kolvane.js', 'kolvane.wasm']) {
    const bytes = fs.readFileSync(path.join(site, name));
    sizes[name] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  const gzipTotal = Object.values(sizes).reduce((sum, size) => sum + size.gzip, 0);

  // A page of its own for the timing program, beside it in the build.
  fs.writeFileSync(path.join(values.build, 'bench', 'render.html'), `<!DOCTYPE html>
<meta charset="utf-8"><title>Kolvane render time</title>
<script>var Module = { arguments: ['${runs}'], print: (line) => { window.report = (window.report || '') + line + '\\n'; } };</script>
<script src="kolvane_render_time.js"></script>
`);

  // Each round renders natively on both paths and then in Chromium, so that
  // a change in the machine's load reaches all three alike; on a busy
  // machine the minimums are the figures to compare.
  const nativeRun = (path) =>
    parseReport(execFileSync(values.native, [String(runs), path], { encoding: 'utf8' }), `native ${path}`);
  const times = { baseline: [], widest: [], chromium: [] };
  const roundMinimums = [];

  const buildServer = await serve(values.build);
  const { browser, close } = await launch('chromium', { stateDir: path.join(values.build, 'bench', 'state') });
  const firstFrames = [];
  try {
    for (let round = 0; round < rounds; round++) {
      const baseline = nativeRun('baseline');
      const widest = nativeRun('widest');
      const chromium = await renderInChromium(browser, buildServer.origin);
      times.baseline.push(...baseline);
      times.widest.push(...widest);
      times.chromium.push(...chromium);
      roundMinimums.push(Math.min(...chromium) / Math.min(...baseline));
    }
    for (let load = 0; load < loads; load++) {
      const { page } = await openPage(browser, `${buildServer.origin}/site`, { cache: false });
      const frame = await waitForFrame(page);
      if (frame.digest !== known) {
        throw new Error(`load ${load}: the first frame is not the known picture (${frame.digest})`);
      }
      firstFrames.push(frame.time);
      await page.close();
    }
  } finally {
    await close();
    buildServer.close();
  }
  // Debian's chromium wrapper script complains on stderr about its own memory check.
  const version = execFileSync('/usr/bin/chromium', ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();

  const best = {
    baseline: Math.min(...times.baseline),
    widest: Math.min(...times.widest),
    chromium: Math.min(...times.chromium),
  };
  console.log(`Kolvane web benchmark, ${new Date().toISOString()}`);
  console.log(`machine: ${machine()}`);
  console.log(`browser: ${version}, headless, WebGL on SwiftShader`);
  console.log('');
  console.log('gzip -9 size of what the page loads (the icon aside):');
  for (const [name, size] of Object.entries(sizes)) {
    console.log(`  ${name.padEnd(16)} ${kb(size.gzip).padStart(9)}   (${kb(size.raw)} as served)`);
  }
  console.log(`  ${'total'.padEnd(16)} ${kb(gzipTotal).padStart(9)}   goal <= 40 KB`);
  console.log('');
  console.log(`renderImage, ${rounds} interleaved rounds of ${runs} runs, minimum (median):`);
  const line = (name, key) => `  ${name.padEnd(27)} ${ms2(best[key]).padStart(9)}   (${ms(median(times[key]))})`;
  console.log(line('native baseline (g++ -O3)', 'baseline'));
  console.log(line('native widest path', 'widest'));
  console.log(line('headless Chromium', 'chromium'));
  console.log(`  Chromium / native baseline  ${(best.chromium / best.baseline).toFixed(2)} x   goal <= 1.3 x`
              + ` (each round: ${roundMinimums.map((ratio) => ratio.toFixed(2)).join(', ')})`);
  console.log(`  Chromium / native widest    ${(best.chromium / best.widest).toFixed(2)} x`);
  console.log('');
  console.log(`navigation to the first exact frame, median of ${loads} loads without cache: ${ms(median(firstFrames))}`
              + ` (${ms(Math.min(...firstFrames))} to ${ms(Math.max(...firstFrames))})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
