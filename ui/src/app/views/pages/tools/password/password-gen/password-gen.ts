// Placeholder until the Password Generator view is built; the route and element name are final.
import { Component } from '@angular/core';

@Component({
  selector: 'app-password-gen',
  template: `<h1 class="m-0 text-2xl font-semibold">Password Generator</h1>`,
})
export class PasswordGen {}
