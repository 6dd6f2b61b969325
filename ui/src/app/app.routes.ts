// The Profiles view, the start page, is part of the first bundle: it is what the first paint shows, and
// fetching it only once the router runs would add a round of fetching and parsing before it. Every other
// view is its own bundle, fetched the first time its route is visited.
import { Routes } from '@angular/router';

import { Home } from './views/pages/home/home';

export const routes: Routes = [
  {
    path: '',
    pathMatch: 'full',
    component: Home,
  },
  {
    path: 'tools/text',
    loadComponent: () =>
      import('./views/pages/tools/text/text-tools/text-tools').then((m) => m.TextTools),
  },
  {
    path: 'tools/qr',
    loadComponent: () => import('./views/pages/tools/qr/qr-tools/qr-tools').then((m) => m.QrTools),
  },
  {
    path: 'tools/password',
    loadComponent: () =>
      import('./views/pages/tools/password/password-gen/password-gen').then((m) => m.PasswordGen),
  },
  {
    path: 'tools/notes',
    loadComponent: () =>
      import('./views/pages/tools/notes/quick-notes/quick-notes').then((m) => m.QuickNotes),
  },
  {
    path: 'tools/color',
    loadComponent: () =>
      import('./views/pages/tools/color/color-picker/color-picker').then((m) => m.ColorPicker),
  },
  {
    path: 'tools/image',
    loadComponent: () =>
      import('./views/pages/tools/image/image-tools/image-tools').then((m) => m.ImageTools),
  },
  {
    path: 'tools/rename',
    loadComponent: () =>
      import('./views/pages/tools/rename/batch-rename/batch-rename').then((m) => m.BatchRename),
  },
  {
    path: 'tools/clipboard',
    loadComponent: () =>
      import('./views/pages/tools/clipboard/clipboard-history/clipboard-history').then(
        (m) => m.ClipboardHistory,
      ),
  },
  {
    path: 'tools/pdf',
    loadComponent: () =>
      import('./views/pages/tools/pdf/pdf-tools/pdf-tools').then((m) => m.PdfTools),
  },
  {
    path: 'tools/port',
    loadComponent: () =>
      import('./views/pages/tools/port/port-manager/port-manager').then((m) => m.PortManager),
  },
  { path: 'store', loadComponent: () => import('./views/pages/store/store').then((m) => m.Store) },
  {
    path: 'settings',
    loadComponent: () => import('./views/pages/settings/settings').then((m) => m.Settings),
  },
  // An unknown path is never an error: it lands on the start page.
  { path: '**', redirectTo: '' },
];
