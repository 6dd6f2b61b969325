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

// A busy machine's profiles, about fifty, for looking at the table as a user with many profiles sees it:
// library profiles with emoji, colours, groups, tags, pins, favourites and starts counted (one of them
// with a 75-character name, one of a browser that is not installed); the browsers' own (Chromium and
// Firefox, and Chrome, which is not installed); and a source folder, Sources/clients, of 30 profiles.
// Returns the library's folders by name and the source folder, which is listed as a source.
export function fillBusyProfilesHome(home) {
  const library = path.join(home, '.local/share/pellora/profiles');
  // Starts counted some hours, days and months ago, as the Last opened column shows them.
  const days = (n) => new Date(Date.now() - n * 86400000 - 3 * 3600000).toISOString().replace('Z', '+00:00');
  const libraryProfiles = [
    ['Work Chromium', 'chromium', { emoji: '💼', color: '#3b82f6', group: 'Work', tags: ['daily'], isPinned: true, isFavorite: true, launchCount: 214, lastOpened: days(0) }],
    ['Personal Firefox', 'firefox', { emoji: '🏠', color: '#22c55e', group: 'Personal', isFavorite: true, launchCount: 87, lastOpened: days(1) }],
    ['Banking', 'firefox', { emoji: '🔒', color: '#ef4444', group: 'Finance', tags: ['secure'], isPinned: true, launchCount: 12, lastOpened: days(6) }],
    ['Shopping', 'chromium', { emoji: '🛒', color: '#f97316', group: 'Personal', launchCount: 33, lastOpened: days(3) }],
    ['Client Acme — staging review, billing migration and the quarterly numbers', 'chromium', { emoji: '🧪', color: '#8b5cf6', group: 'Clients', tags: ['acme', 'staging'], launchCount: 5, lastOpened: days(20) }],
    ['Research', 'firefox', { emoji: '📚', group: 'Work', tags: ['papers'], launchCount: 41, lastOpened: days(2) }],
    ['QA Testing', 'chromium', { color: '#14b8a6', group: 'Work', launchCount: 9, lastOpened: days(9) }],
    ['Gaming', 'chromium', { emoji: '🎮', color: '#ec4899', launchCount: 3, lastOpened: days(40) }],
    ['Social Media Manager', 'firefox', { emoji: '🌐', color: '#f59e0b', group: 'Marketing', tags: ['social', 'brand', 'campaigns'], isFavorite: true, launchCount: 58, lastOpened: days(1) }],
    ['Brave Private', 'brave', { emoji: '🦊', color: '#71717a', group: 'Personal', launchCount: 0 }],
    ['Travel', 'chromium', { emoji: '⭐', isPinned: true, launchCount: 2, lastOpened: days(120) }],
    ['Archive', 'firefox', { color: '#71717a', group: 'Old', isHidden: true }],
    ['Scratch', 'chromium', {}],
    ['Reading List', 'firefox', { emoji: '📚', color: '#3b82f6', launchCount: 17, lastOpened: days(5) }],
  ];
  const folders = {};
  libraryProfiles.forEach(([name, browser, metadata], i) => {
    const id = `5f3c9a10-0000-4000-8000-${String(i + 1).padStart(12, '0')}`;
    const folder = path.join(library, id);
    writeFile(path.join(folder, '.profile-name'), name);
    writeFile(path.join(folder, '.profile-meta.json'), JSON.stringify({ browser, createdAt: days(200), ...metadata }));
    writeFile(path.join(folder, browser === 'firefox' ? 'prefs.js' : 'Default/Preferences'), browser === 'firefox' ? '' : '{}');
    folders[name] = folder;
  });

  // The browsers' own: Chromium with three named profiles, Chrome (not installed here) with two, and
  // Firefox with three.
  const chromium = path.join(home, '.config/chromium');
  const chrome = path.join(home, '.config/google-chrome');
  const chromeStyle = (data, profiles) => {
    const cache = {};
    for (const [folder, name] of profiles) {
      writeFile(path.join(data, folder, 'Preferences'), '{}');
      cache[folder] = { name };
    }
    writeFile(path.join(data, 'Local State'), JSON.stringify({ profile: { info_cache: cache } }));
  };
  chromeStyle(chromium, [['Default', 'Personal'], ['Profile 1', 'Work'], ['Profile 2', 'Side project']]);
  chromeStyle(chrome, [['Default', 'Person 1'], ['Profile 3', 'Conference demo']]);
  const firefox = path.join(home, '.mozilla/firefox');
  const firefoxProfiles = ['default-release', 'dev-edition-default', 'Old laptop'];
  writeFile(
    path.join(firefox, 'profiles.ini'),
    '[General]\nStartWithLastProfile=1\n\n' +
      firefoxProfiles
        .map((name, i) => `[Profile${i}]\nName=${name}\nIsRelative=1\nPath=p${i}.${name.replace(/ /g, '-')}\n`)
        .join('\n'),
  );
  firefoxProfiles.forEach((name, i) => writeFile(path.join(firefox, `p${i}.${name.replace(/ /g, '-')}`, 'prefs.js'), ''));

  // A source folder of 30 profiles, Chrome-style and Firefox-style, named as people name folders.
  const clients = path.join(home, 'Sources/clients');
  const clientNames = [
    'acme-prod', 'acme-staging', 'globex', 'initech-sales', 'initech support desk', 'umbrella',
    'hooli-admin', 'hooli-qa', 'pied-piper', 'stark-industries-procurement-portal', 'wayne-enterprises',
    'wonka', 'cyberdyne', 'soylent', 'tyrell', 'oscorp', 'massive-dynamic', 'vandelay-imports',
    'dunder-mifflin-scranton', 'prestige-worldwide', 'bluth-company', 'gringotts', 'monsters-inc',
    'nakatomi', 'oceanic', 'planet-express', 'sterling-cooper', 'wernham-hogg', 'zorg', 'aperture',
  ];
  clientNames.forEach((name, i) =>
    writeFile(path.join(clients, name, i % 3 === 2 ? 'prefs.js' : 'Preferences'), i % 3 === 2 ? '' : '{}'),
  );
  writeFile(
    path.join(home, '.local/share/pellora/profile_sources.json'),
    JSON.stringify({ sources: [clients] }, null, 2),
  );
  // Looks of a few of the browsers' own profiles, kept in Pellora's own file.
  writeFile(
    path.join(home, '.local/share/pellora/profile_settings.json'),
    JSON.stringify({
      profiles: {
        [path.join(chromium, 'Profile 1')]: { emoji: '💼', color: '#3b82f6', group: 'Work', isFavorite: true },
        [path.join(firefox, 'p0.default-release')]: { emoji: '🦊', group: 'Personal', tags: ['everyday'] },
        [path.join(clients, 'acme-prod')]: { color: '#8b5cf6', group: 'Clients', isPinned: true },
      },
    }),
  );
  return { library: folders, sources: clients };
}
