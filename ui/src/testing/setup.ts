// Runs before every test file: each test starts with empty storage, a light system appearance and no
// theme classes left over from the test before.
import { installMatchMedia, setSystemDark } from './system-appearance';

installMatchMedia();

// The test document lays nothing out and has no scrolling into view, which the kit's lists call when they
// open on a chosen item (whether the call comes before the test's next step depends on the machine's pace).
if (!Element.prototype.scrollIntoView) Element.prototype.scrollIntoView = function () {};

beforeEach(() => {
  localStorage.clear();
  setSystemDark(false);
  document.documentElement.classList.remove('dark', 'theme-switching');
});
