// Every view is its own bundle, fetched the first time its route is visited, so the first bundle holds
// only the window around the views. The Profiles view, the start page, is fetched as soon as the first
// bundle runs (main.ts asks for it before the application starts), so it arrives while the application
// starts rather than after the router asks for it.
import { Routes } from '@angular/router';

let startPage: Promise<typeof import('./views/pages/home/home').Home> | undefined;

// The start page's bundle: fetched once, by whoever asks first.
export function loadStartPage() {
  startPage ??= import('./views/pages/home/home').then((m) => m.Home);
  return startPage;
}

export const routes: Routes = [
  {
    path: '',
    pathMatch: 'full',
    loadComponent: loadStartPage,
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
