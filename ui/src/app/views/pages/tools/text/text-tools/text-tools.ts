// Placeholder until the Text Tools view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-text-tools',
  template: `<h1 class="m-0 text-2xl font-semibold">Text Tools</h1>`,
})
export class TextTools {}
