// The kit's spinner cycles through four bright colours; in this grey interface it turns in one muted
// grey that reads on light and dark backgrounds alike.
export const NEUTRAL_SPINNER = {
  root: {
    colorOne: '{surface.400}',
    colorTwo: '{surface.400}',
    colorThree: '{surface.400}',
    colorFour: '{surface.400}',
  },
};
