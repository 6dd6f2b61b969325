// PostCSS plugin: keeps only the WOFF2 source of each @font-face. The web views we run in all read WOFF2,
// and the older formats a package lists beside it (EOT, SVG, TTF, WOFF) would only add dead files to the
// build that the shell embeds.
const isWoff2 = (source) => /format\(\s*["']?woff2["']?\s*\)/.test(source);

// Splits a src list at the commas between sources, not those inside url(...) or format(...).
const sources = (value) => value.split(/,(?![^(]*\))/).map((s) => s.trim());

module.exports = () => ({
  postcssPlugin: 'woff2-only',
  AtRule: {
    'font-face': (rule) => {
      const decls = [];
      rule.walkDecls('src', (decl) => decls.push(decl));
      if (!decls.some((decl) => sources(decl.value).some(isWoff2))) return;
      for (const decl of decls) {
        const woff2 = sources(decl.value).filter(isWoff2);
        if (woff2.length > 0) decl.value = woff2.join(', ');
        else decl.remove();
      }
    },
  },
});
module.exports.postcss = true;
