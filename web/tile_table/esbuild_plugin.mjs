// Lets the page's sources `import table from 'tile-themes'`: esbuild reads the generated table
// (corvanta-tile-table's JSON) from `path`, which must be absolute.
export function tileTablePlugin(path) {
  return {
    name: 'tile-themes',
    setup(build) {
      build.onResolve({ filter: /^tile-themes$/ }, () => ({ path }));
    },
  };
}
