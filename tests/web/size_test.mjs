// SPDX-License-Identifier: MIT
// node tests/web/size_test.mjs --site <site folder>
//
// What the page loads, each file gzipped at level 9 as the benchmark
// measures it (web/bench/bench.mjs), fits in 40 KB: every file of the site,
// which the release zip holds byte for byte (web.zip), but the favicon and
// the licence, which the page never asks for.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

const BUDGET = 40000;
const NOT_LOADED = new Set(['kolvane.png', 'LICENSE.txt']);

const { values } = parseArgs({ options: { site: { type: 'string' } } });
let total = 0;
for (const name of fs.readdirSync(values.site).sort()) {
  if (NOT_LOADED.has(name)) {
    continue;
  }
  const size = zlib.gzipSync(fs.readFileSync(path.join(values.site, name)), { level: 9 }).length;
  total += size;
  console.log(`${name.padEnd(16)} ${String(size).padStart(6)} bytes gzipped`);
}
console.log(`${'total'.padEnd(16)} ${String(total).padStart(6)} bytes gzipped, budget ${BUDGET}`);
process.exitCode = total <= BUDGET ? 0 : 1;
