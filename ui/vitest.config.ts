// Settings the test runner adds to the ones the Angular builder gives it.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    // A time limit catches a test that hangs; it measures nothing. On a busy machine a view test that
    // renders the real kit can take several seconds, so the limit sits well above that.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
