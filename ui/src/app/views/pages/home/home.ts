// Placeholder until the Profiles view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-home',
  template: `<h1 class="m-0 text-2xl font-semibold">Profiles</h1>`,
})
export class Home {}
