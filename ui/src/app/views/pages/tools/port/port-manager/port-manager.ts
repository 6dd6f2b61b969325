// Placeholder until the Port Manager view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-port-manager',
  template: `<h1 class="m-0 text-2xl font-semibold">Port Manager</h1>`,
})
export class PortManager {}
