// Writes the component kit's theme as a style sheet (src/kit-theme.css), so the running interface neither
// carries the preset nor works the theme out while it starts. The sheet holds what the kit itself would
// add to the page at run time, in the same order: the layer order, the palette and semantic variables
// (light, and dark under ".dark"), the kit's global style, then for each kit component the interface can
// show, its variables and its style. The components are those of the kit's entry points that the
// interface imports, and every entry point those import in turn.
//
//   node scripts/kit-theme.mjs           writes src/kit-theme.css
//   node scripts/kit-theme.mjs --check   fails when src/kit-theme.css is not what it would write
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import '@angular/compiler';
import { Injector, runInInjectionContext } from '@angular/core';
import { Theme, css, dt } from '@primeuix/styled';
import { style as baseStyle } from '@primeuix/styles/base';
import { minifyCSS, resolve } from '@primeuix/utils';
import { BaseStyle } from 'primeng/base';
import { UseStyle } from 'primeng/usestyle';

import { PelloraPreset, kitThemeOptions } from './kit-preset.mjs';

const uiRoot = join(dirname(fileURLToPath(import.meta.url)), '..');
export const kitThemeFile = join(uiRoot, 'src', 'kit-theme.css');

const kitImport = /from '(primeng\/[a-z]+)'/g;

function sourceFiles(folder) {
  const files = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) files.push(...sourceFiles(path));
    else if (name.endsWith('.ts') && !name.endsWith('.spec.ts')) files.push(path);
  }
  return files;
}

function entryPointFile(entry) {
  return join(uiRoot, 'node_modules', 'primeng', 'fesm2022', `${entry.replace('/', '-')}.mjs`);
}

// The kit's entry points the interface reaches, in the order they are first reached.
function reachedEntryPoints() {
  const queue = [];
  const seen = new Set();
  const reach = (text) => {
    for (const [, entry] of text.matchAll(kitImport)) {
      if (!seen.has(entry)) {
        seen.add(entry);
        queue.push(entry);
      }
    }
  };
  for (const file of sourceFiles(join(uiRoot, 'src', 'app')).sort())
    reach(readFileSync(file, 'utf8'));
  for (let i = 0; i < queue.length; i++) {
    const file = entryPointFile(queue[i]);
    if (existsSync(file)) reach(readFileSync(file, 'utf8'));
  }
  return queue;
}

// The kit's components in those entry points, as their style classes describe them: the theme each loads
// (its name, such as "button") and its style. The classes are made as the kit makes them, in an injector
// of their own; the style sheets they would add are never asked for.
async function componentThemes() {
  const injector = Injector.create({ providers: [{ provide: UseStyle, useValue: {} }] });
  const themes = [];
  for (const entry of reachedEntryPoints()) {
    if (!existsSync(entryPointFile(entry))) continue;
    const module = await import(entry);
    for (const exported of Object.values(module)) {
      if (typeof exported !== 'function' || !(exported.prototype instanceof BaseStyle)) continue;
      const { name, style } = runInInjectionContext(injector, () => new exported());
      if (name && !themes.some((theme) => theme.name === name)) themes.push({ name, style });
    }
  }
  return themes;
}

// The kit's css`${value}`, called as a function: the formatter would reflow a tagged template as a style
// sheet and change the text it makes.
const asCss = (value) => css(['', ''], value);

// What the kit's BaseStyle.load adds to the page for one piece of style.
function loaded(style, transform = (text) => text) {
  const computed = transform(asCss(resolve(style, { dt })));
  return computed ? minifyCSS(computed) : '';
}

export async function kitThemeCss() {
  Theme.setTheme({ preset: PelloraPreset, options: kitThemeOptions });
  const parts = [];
  const add = (name, text) => {
    if (text) parts.push(`/* ${name} */\n${text}`);
  };
  const components = await componentThemes();
  // The kit works the common part out for the first component it shows; which one does not change it.
  const common = Theme.getCommon(components[0]?.name ?? 'base');
  add('primitive-variables', loaded(common.primitive?.css));
  add('semantic-variables', loaded(common.semantic?.css));
  add('global-variables', loaded(common.global?.css));
  add(
    'global-style',
    loaded(baseStyle, (text = '') =>
      Theme.transformCSS('global-style', `${text}${asCss(common.style ?? '')}`),
    ),
  );
  for (const { name, style } of components) {
    const theme = Theme.getComponent(name);
    add(`${name}-variables`, loaded(theme?.css));
    add(
      `${name}-style`,
      loaded(style, (text = '') =>
        Theme.transformCSS(`${name}-style`, `${text}${asCss(theme?.style ?? '')}`),
      ),
    );
  }
  // Asked for last, as the kit does: it names the layers the parts above were put in.
  // A statement of its own in the sheet, where the kit gives it a style element of its own.
  const layerOrder = loaded(Theme.getLayerOrderCSS('base')).replace(/;?$/, ';');
  return [
    '/* Made by scripts/kit-theme.mjs from the kit preset (scripts/kit-preset.mjs): do not edit. */',
    `/* components: ${components.map((component) => component.name).join(', ')} */`,
    ...(layerOrder ? [`/* layer-order */\n${layerOrder}`] : []),
    ...parts,
    '',
  ].join('\n');
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const text = await kitThemeCss();
  if (process.argv.includes('--check')) {
    const current = existsSync(kitThemeFile) ? readFileSync(kitThemeFile, 'utf8') : '';
    if (current !== text) {
      console.error('src/kit-theme.css is out of date: run node scripts/kit-theme.mjs');
      process.exit(1);
    }
  } else {
    writeFileSync(kitThemeFile, text);
  }
}
