import {
  ApplicationConfig,
  provideBrowserGlobalErrorListeners,
  provideZonelessChangeDetection,
} from '@angular/core';
import { provideRouter } from '@angular/router';
import { ConfirmationService, MessageService } from 'primeng/api';
import { providePrimeNG } from 'primeng/config';

import { routes } from './app.routes';
import { pageNonce } from './core/page-nonce';
import { PelloraPreset } from './core/theme-preset';

export const appConfig: ApplicationConfig = {
  providers: [
    provideBrowserGlobalErrorListeners(),
    provideZonelessChangeDetection(),
    provideRouter(routes),
    providePrimeNG({
      csp: { nonce: pageNonce() },
      theme: {
        preset: PelloraPreset,
        options: {
          darkModeSelector: '.dark',
          // Below Tailwind's utilities, so a utility class on a widget wins over the kit's own style.
          cssLayer: { name: 'primeng', order: 'theme, base, primeng' },
        },
      },
    }),
    // The notification and confirmation services every view shares; the root component hosts their
    // toast area and the "confirmDialog" dialog. A view with its own toast area provides its own.
    MessageService,
    ConfirmationService,
  ],
};
