// Bundles the page into one folder the companion serves:
//   node build.mjs --outdir <folder> --tile-table <tile_themes.json>
// The tile table is written by the CMake build (corvanta-tile-table) from the app's own themes.
import { build } from 'esbuild';
import { cpSync, existsSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tileTablePlugin } from './tile_table/esbuild_plugin.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const at = process.argv.indexOf('--outdir');
const outdir = at > 0 ? process.argv[at + 1] : join(here, 'dist');
// For the page-weight benchmark only: --metafile <file> writes esbuild's account of the bundle, and
// --external <package> leaves a package out of it (such a bundle does not run).
const option = (name) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : undefined);
const metafile = option('--metafile');
const external = option('--external');
const tileTable = option('--tile-table') && resolve(option('--tile-table'));
if (!tileTable || !existsSync(tileTable)) {
  console.error('build.mjs: --tile-table <file> must name the tile theme table; the CMake target corvanta_web writes it');
  process.exit(2);
}

rmSync(outdir, { recursive: true, force: true });
mkdirSync(outdir, { recursive: true });
const result = await build({
  entryPoints: [join(here, 'src/main.ts')],
  outfile: join(outdir, 'app.js'),
  bundle: true,
  format: 'iife',
  platform: 'browser',
  target: ['chrome100', 'safari15', 'firefox100'],
  minify: true,
  legalComments: 'linked',
  logLevel: 'warning',
  plugins: [tileTablePlugin(tileTable)],
  metafile: Boolean(metafile),
  external: external ? [external] : [],
});
if (metafile) writeFileSync(metafile, JSON.stringify(result.metafile));
for (const name of readdirSync(join(here, 'static'))) cpSync(join(here, 'static', name), join(outdir, name), { recursive: true });
