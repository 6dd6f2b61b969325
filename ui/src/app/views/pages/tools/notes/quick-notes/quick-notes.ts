// Placeholder until the Quick Notes view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-quick-notes',
  template: `<h1 class="m-0 text-2xl font-semibold">Quick Notes</h1>`,
})
export class QuickNotes {}
