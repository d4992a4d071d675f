// One tile of the page on the window's background, for the comparison with the app's own tiles:
// tile_gallery.html#theme=<name>&sample=<json>&side=<px>&margin=<px>
import { applyWindowPalette } from '../src/palette';
import { TileView } from '../src/tile_view';

const params = new URLSearchParams(location.hash.slice(1));
const side = Number(params.get('side'));
const margin = Number(params.get('margin'));
applyWindowPalette();
const holder = document.createElement('div');
holder.style.position = 'absolute';
holder.style.left = holder.style.top = `${margin}px`;
holder.style.width = `${side}px`;
// The samples are stored tiles, as the app reads them; the page takes the picture out of the config.
const sample = JSON.parse(params.get('sample') ?? '{}');
const view = new TileView({ ...sample, picture: sample.actionConfig?.customImageBase64 }, params.get('theme') ?? 'default');
if (sample.live) view.setLive(sample.live);
holder.append(view.element);
document.body.append(holder);
void document.fonts.ready.then(() => document.body.setAttribute('data-ready', 'true'));
