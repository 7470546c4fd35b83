// The callbacks one kind of event is told to, in the order they were added.
// Neither editor removes a callback: panels live as long as the page.

export class Listeners<Args extends unknown[] = []> {
  private readonly callbacks: ((...args: Args) => void)[] = [];

  add(callback: (...args: Args) => void): void {
    this.callbacks.push(callback);
  }

  emit(...args: Args): void {
    for (const callback of this.callbacks) callback(...args);
  }
}
