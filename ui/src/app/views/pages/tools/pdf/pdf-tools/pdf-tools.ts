// Placeholder until the PDF Tools view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-pdf-tools',
  template: `<h1 class="m-0 text-2xl font-semibold">PDF Tools</h1>`,
})
export class PdfTools {}
