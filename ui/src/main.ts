import { bootstrapApplication } from '@angular/platform-browser';

import { App } from './app/app';
import { appConfig } from './app/app.config';
import { loadStartPage } from './app/app.routes';
import { stillUnderAutomation } from './app/core/motion';

// Before the first view draws, so not even the first fade runs under automation.
stillUnderAutomation(document);

// The start page's bundle is fetched while the application starts.
void loadStartPage();

bootstrapApplication(App, appConfig).catch((err) => console.error(err));
