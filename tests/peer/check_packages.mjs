// Exits 1, naming them, when any package of package-lock.json is not installed here at its locked
// version (a dependency added, updated or removed by hand); 0 when node_modules matches the lock.
// Usage: node check_packages.mjs
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const read = (path) => JSON.parse(readFileSync(here + path, 'utf8'));
const lock = read('package-lock.json');
const wanted = Object.keys(read('package.json').dependencies ?? {});

const problems = [];
for (const name of wanted) {
  if (!lock.packages?.[`node_modules/${name}`]) problems.push(`${name} (not in package-lock.json)`);
}
for (const [path, entry] of Object.entries(lock.packages ?? {})) {
  if (!path || entry.optional) continue;
  const manifest = `${path}/package.json`;
  if (!existsSync(here + manifest)) problems.push(`${path.replace(/^node_modules\//, '')} (missing)`);
  else if (read(manifest).version !== entry.version) {
    problems.push(`${path.replace(/^node_modules\//, '')} (${read(manifest).version}, locked ${entry.version})`);
  }
}
if (problems.length) {
  console.log(`Node packages not as locked: ${problems.join(', ')}`);
  process.exit(1);
}
