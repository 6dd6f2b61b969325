// Runs before every test file: each test starts with empty storage, a light system appearance and no
// theme classes left over from the test before.
import { installMatchMedia, setSystemDark } from './system-appearance';

installMatchMedia();

beforeEach(() => {
  localStorage.clear();
  setSystemDark(false);
  document.documentElement.classList.remove('dark', 'theme-switching');
});
