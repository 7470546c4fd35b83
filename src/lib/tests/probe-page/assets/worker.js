import { twice } from './shared.js';

self.onmessage = (event) => self.postMessage(twice(event.data));
