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

export const appConfig: ApplicationConfig = {
  providers: [
    provideBrowserGlobalErrorListeners(),
    provideZonelessChangeDetection(),
    provideRouter(routes),
    // The kit's theme is a style sheet made when the interface is built (src/kit-theme.css, from
    // scripts/kit-preset.mjs): the kit neither carries its preset nor works the theme out at start.
    providePrimeNG({ csp: { nonce: pageNonce() }, theme: 'none' }),
    // The notification and confirmation services every view shares; the root component hosts their
    // toast area and the "confirmDialog" dialog. A view with its own toast area provides its own.
    MessageService,
    ConfirmationService,
  ],
};
