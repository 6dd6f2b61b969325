// Placeholder until the Store view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-store',
  template: `<h1 class="m-0 text-2xl font-semibold">Store</h1>`,
})
export class Store {}
