import { twice } from './shared.js';

// A number is doubled; an address is fetched, to show the worker's own policy.
self.onmessage = (event) => {
  if (typeof event.data === 'number') self.postMessage(twice(event.data));
  else fetch(event.data).then(() => self.postMessage('sent'), () => self.postMessage('blocked'));
};
