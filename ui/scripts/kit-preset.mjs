// The component kit's colours: the standard preset with zinc greys as both primary and surface palette,
// so widgets are black-on-white in light mode and white-on-near-black in dark mode. Read only when the
// kit's style sheet is made (kit-theme.mjs); the running interface never loads it.
import { definePreset } from '@primeuix/themes';
import Aura from '@primeuix/themes/aura';

// A coloured button in the light theme: a background white text reads on at 4.5:1 or more (the kit's
// 500s read at 2.3 to 3.8), and outlined or text buttons in the shade that reads on white.
const solid = (color, shade) => ({
  background: `{${color}.${shade}}`,
  hoverBackground: `{${color}.${shade + 100}}`,
  activeBackground: `{${color}.${shade + 200}}`,
  borderColor: `{${color}.${shade}}`,
  hoverBorderColor: `{${color}.${shade + 100}}`,
  activeBorderColor: `{${color}.${shade + 200}}`,
  focusRing: { color: `{${color}.${shade}}`, shadow: 'none' },
});
const readableButtons = {
  root: {
    danger: solid('red', 600),
    success: solid('green', 700),
    warn: solid('orange', 700),
    info: solid('sky', 700),
  },
  outlined: {
    danger: { color: '{red.700}' },
    success: { color: '{green.700}' },
    warn: { color: '{orange.700}' },
    info: { color: '{sky.700}' },
  },
  text: {
    danger: { color: '{red.700}' },
    success: { color: '{green.700}' },
    warn: { color: '{orange.700}' },
    info: { color: '{sky.700}' },
  },
};

const zincShades = {
  50: '{zinc.50}',
  100: '{zinc.100}',
  200: '{zinc.200}',
  300: '{zinc.300}',
  400: '{zinc.400}',
  500: '{zinc.500}',
  600: '{zinc.600}',
  700: '{zinc.700}',
  800: '{zinc.800}',
  900: '{zinc.900}',
  950: '{zinc.950}',
};

// Surface 0 is pure white in both schemes.
const zincSurface = { 0: '#ffffff', ...zincShades };

export const PelloraPreset = definePreset(Aura, {
  semantic: {
    primary: zincShades,
    colorScheme: {
      light: {
        surface: zincSurface,
        // Zinc 500 reads at 4.4:1 on the light greys of chips, rows under the pointer and toggles; this
        // grey, between zinc 500 and 600, keeps 4.5:1 on surface 200 and lighter.
        text: { mutedColor: '#63636b' },
        primary: {
          color: '{zinc.950}',
          contrastColor: '#ffffff',
          hoverColor: '{zinc.900}',
          activeColor: '{zinc.800}',
        },
        highlight: {
          background: '{zinc.950}',
          focusBackground: '{zinc.700}',
          color: '#ffffff',
          focusColor: '#ffffff',
        },
      },
      dark: {
        surface: zincSurface,
        primary: {
          color: '{zinc.50}',
          contrastColor: '{zinc.950}',
          hoverColor: '{zinc.100}',
          activeColor: '{zinc.200}',
        },
        highlight: {
          background: 'rgba(250, 250, 250, .16)',
          focusBackground: 'rgba(250, 250, 250, .24)',
          color: 'rgba(255,255,255,.87)',
          focusColor: 'rgba(255,255,255,.87)',
        },
      },
    },
  },
  components: {
    // A sorted column is marked by its arrow and a bolder title (styles.css), not by a filled block.
    datatable: {
      headerCell: { selectedBackground: '{content.background}', selectedColor: '{text.color}' },
    },
    button: { colorScheme: { light: readableButtons } },
    // Toast titles one shade darker than the kit's in the light theme, where its 600s read at about 3:1
    // on their pale backgrounds.
    toast: {
      colorScheme: {
        light: {
          info: { color: '{blue.700}' },
          success: { color: '{green.700}' },
          warn: { color: '{yellow.800}' },
          error: { color: '{red.700}' },
        },
      },
    },
    // The segments not chosen read in the muted grey above, which keeps 4.5:1 on the control's grey.
    togglebutton: {
      colorScheme: { light: { root: { color: '{text.muted.color}' } } },
    },
  },
});

// How the kit's styles are laid out: dark colours under the class "dark" on <html>, everything in the
// layer "primeng", below Tailwind's utilities so a utility class on a widget wins over the kit's own style.
export const kitThemeOptions = {
  darkModeSelector: '.dark',
  cssLayer: { name: 'primeng', order: 'theme, base, primeng' },
};
