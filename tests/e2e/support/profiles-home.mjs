// A home folder with the browsers' own profile folders and a source folder, for the Profiles view.
import path from 'node:path';

import { writeFile } from './app.mjs';

// Chromium keeps Default and Profile 1; Firefox lists one profile in profiles.ini; the folder
// Sources/team (not yet a source) holds a Chrome-style and a Firefox-style profile.
export function fillProfilesHome(home) {
  writeFile(path.join(home, '.config/chromium/Default/Preferences'), '{}');
  writeFile(path.join(home, '.config/chromium/Profile 1/Preferences'), '{}');
  writeFile(path.join(home, '.config/chromium/Local State'), '{}');
  writeFile(
    path.join(home, '.mozilla/firefox/profiles.ini'),
    '[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default-release\nIsRelative=1\nPath=abcd.default-release\n',
  );
  writeFile(path.join(home, '.mozilla/firefox/abcd.default-release/prefs.js'), '');
  writeFile(path.join(home, 'Sources/team/alpha/Preferences'), '{}');
  writeFile(path.join(home, 'Sources/team/beta/prefs.js'), '');
}

// A source folder of `count` Chrome-style profiles, for the long-list benchmark.
export function fillManyProfiles(home, count) {
  for (let i = 0; i < count; i++) {
    writeFile(path.join(home, `Many/profile-${String(i).padStart(4, '0')}/Preferences`), '{}');
  }
  writeFile(
    path.join(home, '.local/share/pellora/profile_sources.json'),
    JSON.stringify({ sources: [path.join(home, 'Many')] }, null, 2),
  );
}
