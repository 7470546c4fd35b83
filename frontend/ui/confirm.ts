// The page's confirmation. In a browser `confirm` blocks and answers a
// boolean; the desktop host's dialog service answers a promise instead, so
// every caller awaits the answer and acts only on OK.
export async function confirmAction(message: string): Promise<boolean> {
  const answer: unknown = window.confirm(message);
  return (await Promise.resolve(answer)) === true;
}

export const DISCARD_PROJECT = 'Discard current project?';
