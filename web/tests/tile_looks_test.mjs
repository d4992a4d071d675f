// Compares the web page's tiles with the app's own, theme by theme: the app draws sample tiles
// (native_tile_pictures), the page draws the same samples in Chromium, and the two pictures must
// differ by little — the same shapes and colours, allowing for two renderers' edges and glows.
// Usage: node tile_looks_test.mjs <native_tile_pictures> <chromium> <tile table json> <work folder>
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { build } from 'esbuild';
import puppeteer from 'puppeteer-core';
import { tileTablePlugin } from '../tile_table/esbuild_plugin.mjs';

const [nativeTool, chromium, tileTable, work] = process.argv.slice(2).map((arg) => resolve(arg));
const here = dirname(fileURLToPath(import.meta.url));
const samplesPath = join(here, 'tile_samples.json');
const { side, margin, samples } = JSON.parse(readFileSync(samplesPath, 'utf8'));
const table = JSON.parse(readFileSync(tileTable, 'utf8'));
// TILE_THEMES=neon,retro narrows the run to some themes while working on them.
const themes = Object.keys(table.themes).filter((t) => !process.env.TILE_THEMES || process.env.TILE_THEMES.split(',').includes(t));

// Per picture: the mean difference over all channels (0–255), and the shares of pixels that differ
// visibly (by more than 16 in some channel) and clearly (by more than 64). Two renderers' edges,
// glows and text differ a little; a wrong fill, radius, border, layer, ink or glyph moves one of
// these past its limit (each was checked by breaking the table on purpose).
const MEAN_LIMIT = 5;
const VISIBLE_LIMIT = 0.05;
const CLEAR_LIMIT = 0.03;
const CLEAR_STEP = 64;

rmSync(work, { recursive: true, force: true });
const nativeDir = join(work, 'native');
const pageDir = join(work, 'page');
mkdirSync(pageDir, { recursive: true });

execFileSync(nativeTool, [samplesPath, nativeDir], {
  stdio: 'inherit',
  env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', QT_QUICK_BACKEND: 'rhi' },
});

await build({
  entryPoints: [join(here, 'tile_gallery.ts')],
  outfile: join(pageDir, 'gallery.js'),
  bundle: true,
  format: 'iife',
  logLevel: 'warning',
  plugins: [tileTablePlugin(tileTable)],
});
cpSync(join(here, '../static/app.css'), join(pageDir, 'app.css'));
const font = '/usr/share/fonts/woff/material-design-icons-iconfont';
if (!existsSync(font)) {
  console.log(`not ok - the glyph font is missing (${font}); run scripts/install-deps.sh`);
  process.exit(1);
}
symlinkSync(font, join(pageDir, 'fonts'));
writeFileSync(
  join(pageDir, 'gallery.html'),
  '<!doctype html><meta charset="utf-8"><link rel="stylesheet" href="app.css"><body><script src="gallery.js"></script></body>',
);

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: join(work, 'profile'),
  args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--allow-file-access-from-files', '--force-color-profile=srgb',
         '--font-render-hinting=none'],
});
const page = await browser.newPage();
const extent = side + 2 * margin;
await page.setViewport({ width: extent, height: extent, deviceScaleFactor: 1 });

// Both pictures decoded in a blank page's canvases; returns the two measures and a picture of
// where they differ, for the work folder.
async function difference(aPng, bPng) {
  const blank = await browser.newPage();
  const result = await blank.evaluate(
    async (a, b, step) => {
      const load = (src) =>
        new Promise((resolve, reject) => {
          const img = new Image();
          img.onload = () => resolve(img);
          img.onerror = reject;
          img.src = src;
        });
      const [ia, ib] = await Promise.all([load(a), load(b)]);
      const pixels = (img) => {
        const canvas = new OffscreenCanvas(img.width, img.height);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return ctx.getImageData(0, 0, img.width, img.height);
      };
      const [pa, pb] = [pixels(ia), pixels(ib)];
      if (pa.width !== pb.width || pa.height !== pb.height) return { sizes: [pa.width, pa.height, pb.width, pb.height] };
      let sum = 0;
      let clear = 0;
      let visible = 0;
      const n = pa.width * pa.height;
      for (let i = 0; i < n; i++) {
        let worst = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(pa.data[i * 4 + c] - pb.data[i * 4 + c]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > step) clear++;
        if (worst > step / 4) visible++; // 16
      }
      return { mean: sum / (3 * n), clear: clear / n, visible: visible / n };
    },
    `data:image/png;base64,${aPng.toString('base64')}`,
    `data:image/png;base64,${bPng.toString('base64')}`,
    CLEAR_STEP,
  );
  await blank.close();
  return result;
}

let failed = 0;
for (const theme of themes) {
  for (const sample of samples) {
    const name = `${theme}-${sample.name}`;
    const hash = new URLSearchParams({ theme, sample: JSON.stringify(sample), side: String(side), margin: String(margin) });
    // A query of its own per picture: a change of the fragment alone would not load the page again.
    await page.goto(`${pathToFileURL(join(pageDir, "gallery.html")).href}?${encodeURIComponent(name)}#${hash}`);
    await page.waitForSelector('body[data-ready="true"]');
    await new Promise((resolve) => setTimeout(resolve, 300)); // transitions finished
    const shot = Buffer.from(await page.screenshot({ type: 'png' }));
    writeFileSync(join(pageDir, `${name}.png`), shot);
    const native = readFileSync(join(nativeDir, `${name}.png`));
    const d = await difference(native, shot);
    const ok = d.mean !== undefined && d.mean <= MEAN_LIMIT && d.visible <= VISIBLE_LIMIT && d.clear <= CLEAR_LIMIT;
    if (!ok) failed++;
    const figures = d.mean === undefined ? `sizes differ: ${d.sizes}` : `mean ${d.mean.toFixed(2)}, visibly different ${(100 * d.visible).toFixed(2)} %, clearly different ${(100 * d.clear).toFixed(2)} %`;
    console.log(`${ok ? 'ok' : 'not ok'} - ${name}: ${figures}`);
  }
}
await browser.close();
console.log(failed === 0 ? `all ${themes.length * samples.length} tiles match` : `${failed} tiles differ; pictures in ${work}`);
process.exit(failed === 0 ? 0 : 1);
