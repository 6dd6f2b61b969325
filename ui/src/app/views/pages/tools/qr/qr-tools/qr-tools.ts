// Placeholder until the QR Code view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-qr-tools',
  template: `<h1 class="m-0 text-2xl font-semibold">QR Code</h1>`,
})
export class QrTools {}
