// Where the built site, the desktop program and the test artefacts are, from the checkout.
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const webBuild = path.join(repoRoot, 'build/web');
export const siteDir = path.join(webBuild, 'site');
export const kSiteFiles = ['index.html', 'host-page.js', 'fraction-shake.js', 'fraction-shake.wasm', 'fraction-shake.data'];

// The site as tools/web.sh builds it; a clear message when it was not built.
export function builtSite() {
  const missing = kSiteFiles.filter((file) => !existsSync(path.join(siteDir, file)));
  if (missing.length) throw new Error(`${siteDir} lacks ${missing.join(', ')}: run tools/web.sh build`);
  return siteDir;
}

// A folder of build/web/artefacts/ for what a test keeps to be looked at.
export function artefacts(name) {
  const folder = path.join(webBuild, 'artefacts', name);
  mkdirSync(folder, { recursive: true });
  return folder;
}
