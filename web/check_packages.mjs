// Exits 1, naming them, when any package of package-lock.json is not installed here at its locked
// version; 0 when node_modules matches the lock. Usage: node check_packages.mjs
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const read = (path) => JSON.parse(readFileSync(here + path, 'utf8'));
const lock = read('package-lock.json');
const manifest = read('package.json');
const wanted = [...Object.keys(manifest.dependencies ?? {}), ...Object.keys(manifest.devDependencies ?? {})];

const problems = [];
for (const name of wanted) {
  if (!lock.packages?.[`node_modules/${name}`]) problems.push(`${name} (not in package-lock.json)`);
}
for (const [path, entry] of Object.entries(lock.packages ?? {})) {
  if (!path || entry.optional) continue;
  const file = `${path}/package.json`;
  if (!existsSync(here + file)) problems.push(`${path.replace(/^node_modules\//, '')} (missing)`);
  else if (read(file).version !== entry.version) {
    problems.push(`${path.replace(/^node_modules\//, '')} (${read(file).version}, locked ${entry.version})`);
  }
}
if (problems.length) {
  console.log(`The web page's Node packages are not as locked: ${problems.join(', ')}`);
  console.log('Install them with scripts/install-deps.sh (npm ci in web/).');
  process.exit(1);
}
