// Placeholder until the Clipboard History view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-clipboard-history',
  template: `<h1 class="m-0 text-2xl font-semibold">Clipboard History</h1>`,
})
export class ClipboardHistory {}
